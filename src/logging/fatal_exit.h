// The single way the program ends, the normal end included.
#pragma once

namespace kalmo {

inline constexpr int PPEXIT_NORMAL = 0;
inline constexpr int PPEXIT_ALLGEMEIN = 1;
inline constexpr int PPEXIT_SPEICHER = 2;
inline constexpr int PPEXIT_FILE = 3;

[[noreturn]] void ppexit(const char* modul, int zeile, int art, const char* text);

// True while ppexit runs (log write errors then do not start it again).
bool PpexitLaeuft();

}  // namespace kalmo
