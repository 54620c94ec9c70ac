// The toolkit's display options (mouse speed, colour scheme, beep) and the
// 29-byte record they are kept in: a 19-byte tag, then five 16-bit
// little-endian words. The record lives in a file of its own in the user's
// configuration directory, $XDG_CONFIG_HOME/kalmo/ or else ~/.config/kalmo/,
// because a running program cannot safely write into its own executable.
#pragma once
#include <cstdint>
#include <string>

namespace kalmo {

struct DLG_OPTIONEN {
  uint16_t maus_tempo;
  uint16_t farbschema;
  uint16_t ton_frequenz;  // Hz
  uint16_t ton_dauer;     // ms
  uint16_t ton_an;        // 1 on, 0 off
};

inline constexpr int DLG_OPTIONEN_GROESSE = 29;
inline constexpr int DLG_OPTIONEN_KENNUNG_GROESSE = 19;

// The options in force; the palette dialog and the mouse and beep read them.
DLG_OPTIONEN& DlgOptionen();
// The options every run starts with when no valid record is stored.
DLG_OPTIONEN DlgStandardOptionen();

// Takes the options from the stored record of the program. A missing or
// damaged record gives the defaults, and a record of the defaults is
// appended to the file (the file created when missing). Returns true when a
// valid record was found.
bool DlgGetOptionen(const char* programm);
// Writes the options in force into the program's record (the existing record
// replaced, else one appended). Returns false when the file cannot be written.
bool DlgPutOptionen(const char* programm);

namespace platform {

// The file that holds the record of the program (its name without the
// directory, plus ".opt"); empty when neither XDG_CONFIG_HOME nor HOME is usable.
std::string OptionenDatei(const char* programm);

// The record in its stored form, and back; false for a record without the tag.
void OptionenKodieren(const DLG_OPTIONEN& o, uint8_t* satz);
bool OptionenDekodieren(const uint8_t* satz, DLG_OPTIONEN* o);

}  // namespace platform
}  // namespace kalmo
