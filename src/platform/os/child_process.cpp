#include "platform/os/child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/dos_path.h"

extern char** environ;

namespace kalmo::platform {

KindErgebnis ProgrammAusfuehren(const char* dos_programm,
                                const std::vector<std::string>& argumente) {
  const KindErgebnis nicht_gestartet{KindErgebnis::Art::NichtGestartet, -1};
  std::string pfad = DosPfad(dos_programm, PfadZweck::Vorhanden);
  // An empty name or the printer is no program.
  if (pfad.empty() || pfad == "PRN") return nicht_gestartet;

  std::vector<char*> argv;
  argv.reserve(argumente.size() + 1);
  for (const std::string& a : argumente) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  // The child starts with every signal at its default action and none
  // blocked, whatever this program has set up for itself.
  posix_spawnattr_t attr;
  if (posix_spawnattr_init(&attr) != 0) return nicht_gestartet;
  sigset_t alle, keine;
  sigfillset(&alle);
  sigemptyset(&keine);
  posix_spawnattr_setsigdefault(&attr, &alle);
  posix_spawnattr_setsigmask(&attr, &keine);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  // posix_spawn (not posix_spawnp): the path is used as it is, relative to
  // the working directory; a failed exec is reported here, not as a code.
  pid_t pid = 0;
  int fehler = ::posix_spawn(&pid, pfad.c_str(), nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (fehler != 0) return nicht_gestartet;

  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid, &status, 0);
  } while (r < 0 && errno == EINTR);
  if (r < 0) return nicht_gestartet;
  if (WIFSIGNALED(status)) return {KindErgebnis::Art::Signal, WTERMSIG(status)};
  return {KindErgebnis::Art::Beendet, WEXITSTATUS(status)};
}

}  // namespace kalmo::platform
