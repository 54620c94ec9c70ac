// The single way the program ends, the normal end included.
#pragma once
#include <string>
#include <vector>

namespace kalmo {

inline constexpr int PPEXIT_NORMAL = 0;
inline constexpr int PPEXIT_ALLGEMEIN = 1;
inline constexpr int PPEXIT_SPEICHER = 2;
inline constexpr int PPEXIT_FILE = 3;

[[noreturn]] void ppexit(const char* modul, int zeile, int art, const char* text);

// True while ppexit runs (log write errors then do not start it again).
bool PpexitLaeuft();

// The close steps of the subsystems that own what ppexit must put back or
// close. Each is registered once at start-up and runs at its stage:
enum class EndeStufe {
  Bildschirm,  // first of all: graphics mode back to text mode
  Geraete,     // after the message: devices with threads of their own
  Dateien,     // after the printer, before the error file's end line
};
// A step registered again (the same function) keeps its first place.
void EndeSchrittAnmelden(EndeStufe stufe, const char* name, void (*schritt)());
// The names of the registered steps in the order ppexit runs them.
std::vector<std::string> EndeSchritte();

}  // namespace kalmo
