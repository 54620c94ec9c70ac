// The external-program source: an acquisition program started every cycle
// that leaves its values in the values file.
#pragma once

namespace kalmo {

// The program's exit codes.
inline constexpr int SIM_OK = 0;
inline constexpr int SIM_DATEN_KORREKT = 22;    // values written (logged under -sim)
inline constexpr int SIM_SCHREIBFEHLER = 33;    // error while writing the values
inline constexpr int SIM_STARTFEHLER = 44;      // file error while starting
inline constexpr int SIM_NICHT_GESTARTET = -1;  // the program could not be started

// Starts the program (argument 0 its path as given, argument 1 the values
// file name), waits for it and judges its exit code. Codes 0 and 22: all
// values are cleared and the file is read, result 1. Codes 33 and 44 and a
// failed start: a log line, nothing read or cleared, result -1. A missing
// program is a fatal exit of kind 3; any other code, or the end through a
// signal (logged with the signal number as its code), one of kind 1.
int WerteAusProgLaden(const char* programm, const char* file_name);

}  // namespace kalmo
