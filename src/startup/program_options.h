// The questions every Linux program answers before it does anything: --help
// (or -h) and --version. They are looked for before the start-up, which
// creates the configuration, error and archive files in the working
// directory; the DOS-style switches (-?, -??, /...) keep their meaning.
#pragma once

namespace kalmo {

enum class ProgrammFrage { Keine, Hilfe, Version };

// The first of --help, -h and --version among the words after the program's
// path (each must be the whole word, in small letters).
ProgrammFrage ProgrammFrageErkennen(int argc, const char* const* argv);

void ProgrammHilfeAusgeben();
void ProgrammVersionAusgeben();

// When the command line asks one of them: the answer on standard output in
// the locale's character set, and the process ends with exit code 0.
void ProgrammFragenBeantworten(int argc, const char* const* argv);

}  // namespace kalmo
