// Text files from DOS installations often end with the end-of-file byte
// 0x1A (Ctrl+Z); what follows it is no part of the text.
#pragma once
#include <cstdio>

namespace kalmo::platform {

inline constexpr int DOS_DATEIENDE = 0x1A;

// DateiOeffnen for reading, as a stream that ends at the first 0x1A (or at
// the file's real end). Read errors of the file are the stream's errors;
// seeking back (rewind) reads from the file again.
FILE* DosTextOeffnen(const char* dos_name, const char* modus);

}  // namespace kalmo::platform
