// The binary and the ASCII archive and the listing of the binary archive.
#pragma once
#include <cstdio>

namespace kalmo {

inline constexpr int MAX_ARCHIV_ZYK = 10;

extern FILE* ArchivFile1;  // ASCII archive, open while mark 301 is set
extern FILE* ArchivFile2;  // binary archive, open for the whole run
extern FILE* ArchivFile3;  // listing of the binary archive

}  // namespace kalmo
