// Child processes: a program started with an argument vector and waited for.
#pragma once
#include <string>
#include <vector>

namespace kalmo::platform {

struct KindErgebnis {
  enum class Art {
    Beendet,         // ended by itself; code is its exit code (0..255)
    Signal,          // killed by a signal; code is the signal number
    NichtGestartet,  // could not be started; code is -1
  };
  Art art;
  int code;
};

// Starts the program named by the DOS path (found through the DOS-name
// resolver, never searched on PATH and never run through a shell) with
// exactly the given argument vector, argv[0] included, and waits for it.
KindErgebnis ProgrammAusfuehren(const char* dos_programm,
                                const std::vector<std::string>& argumente);

}  // namespace kalmo::platform
