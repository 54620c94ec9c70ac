// Child processes: a program started with an argument vector and waited for.
// Every child runs in a process group of its own, so that the terminal's
// signals (Ctrl+C) reach this program only; it ends its children itself.
#pragma once
#include <sys/types.h>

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
// On an end request (a signal, a closed window) the child is ended as
// KindBeenden does and its result returned; the caller then ends in order.
KindErgebnis ProgrammAusfuehren(const char* dos_programm,
                                const std::vector<std::string>& argumente);

// Starts argumente[0], searched on PATH, with its standard input read from
// eingabe_fd, and does not wait. Returns the process id, -1 when it cannot
// be started.
pid_t KommandoStarten(const std::vector<std::string>& argumente, int eingabe_fd);

// Gives the child frist_ms to end by itself, then sends SIGTERM to its
// group and after 2 s SIGKILL; returns how it ended.
KindErgebnis KindBeenden(pid_t pid, int frist_ms);

// Called every few milliseconds while ProgrammAusfuehren waits, so that a
// window stays alive and its closing is seen (the presenter sets it).
using KindWarteHaken = void (*)();
void SetzeKindWarteHaken(KindWarteHaken haken);

}  // namespace kalmo::platform
