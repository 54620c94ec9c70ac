#include "platform/os/child_process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>

#include "platform/os/dos_path.h"
#include "platform/os/signals.h"

extern char** environ;

namespace kalmo::platform {
namespace {

const KindErgebnis kNichtGestartet{KindErgebnis::Art::NichtGestartet, -1};
// The slice of a wait: the window is kept alive and an end request is seen.
constexpr int kScheibeMs = 20;
constexpr int kTermFristMs = 2000;

KindWarteHaken kind_warte_haken = nullptr;

int64_t JetztMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

KindErgebnis Ergebnis(int status) {
  if (WIFSIGNALED(status)) return {KindErgebnis::Art::Signal, WTERMSIG(status)};
  return {KindErgebnis::Art::Beendet, WEXITSTATUS(status)};
}

// The child's end without waiting: true when it has ended (or is gone).
bool Abgeholt(pid_t pid, KindErgebnis* e) {
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid, &status, WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == 0) return false;
  *e = r == pid ? Ergebnis(status) : kNichtGestartet;
  return true;
}

// A descriptor that becomes readable when the child ends; -1 where the
// kernel has none (then the wait sleeps in slices).
int EndeDeskriptor(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

// Waits up to ms for the child's end; a signal cuts the wait short.
void Schlafen(int pidfd, int ms) {
  if (ms <= 0) return;
  if (pidfd >= 0) {
    pollfd p{pidfd, POLLIN, 0};
    ::poll(&p, 1, ms);
    return;
  }
  timespec t{ms / 1000, (ms % 1000) * 1000000L};
  ::nanosleep(&t, nullptr);
}

// Waits until the child has ended or until the time (ms on the monotonic
// clock, -1 none) has come; false at that time. With ende_beachten an end
// request also stops the wait (false).
bool WartenBis(pid_t pid, int pidfd, int64_t bis, bool ende_beachten, KindErgebnis* e) {
  for (;;) {
    if (Abgeholt(pid, e)) return true;
    if (ende_beachten && EndeAngefordert()) return false;
    int scheibe = kScheibeMs;
    if (bis >= 0) {
      int64_t rest = bis - JetztMs();
      if (rest <= 0) return false;
      if (rest < scheibe) scheibe = static_cast<int>(rest);
    }
    Schlafen(pidfd, scheibe);
    if (ende_beachten && kind_warte_haken) kind_warte_haken();
  }
}

KindErgebnis Beenden(pid_t pid, int pidfd, int frist_ms) {
  KindErgebnis e = kNichtGestartet;
  if (frist_ms > 0 && WartenBis(pid, pidfd, JetztMs() + frist_ms, false, &e)) return e;
  ::kill(-pid, SIGTERM);
  if (WartenBis(pid, pidfd, JetztMs() + kTermFristMs, false, &e)) return e;
  ::kill(-pid, SIGKILL);
  WartenBis(pid, pidfd, -1, false, &e);
  return e;
}

// Starts the child in a group of its own, with every signal at its default
// action and none blocked, whatever this program has set up for itself.
pid_t Starten(const std::string& pfad, const std::vector<std::string>& argumente, bool suchen,
              int eingabe_fd) {
  std::vector<char*> argv;
  argv.reserve(argumente.size() + 1);
  for (const std::string& a : argumente) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawnattr_t attr;
  if (posix_spawnattr_init(&attr) != 0) return -1;
  sigset_t alle, keine;
  sigfillset(&alle);
  sigemptyset(&keine);
  posix_spawnattr_setsigdefault(&attr, &alle);
  posix_spawnattr_setsigmask(&attr, &keine);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  posix_spawn_file_actions_t aktionen;
  posix_spawn_file_actions_init(&aktionen);
  if (eingabe_fd >= 0) posix_spawn_file_actions_adddup2(&aktionen, eingabe_fd, 0);

  // A failed exec is reported here, not as an exit code.
  pid_t pid = 0;
  int fehler = suchen ? ::posix_spawnp(&pid, pfad.c_str(), &aktionen, &attr, argv.data(), environ)
                      : ::posix_spawn(&pid, pfad.c_str(), &aktionen, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&aktionen);
  posix_spawnattr_destroy(&attr);
  return fehler == 0 ? pid : -1;
}

}  // namespace

void SetzeKindWarteHaken(KindWarteHaken haken) {
  kind_warte_haken = haken;
}

KindErgebnis ProgrammAusfuehren(const char* dos_programm,
                                const std::vector<std::string>& argumente) {
  std::string pfad = DosPfad(dos_programm, PfadZweck::Vorhanden);
  // An empty name or the printer is no program.
  if (pfad.empty() || pfad == "PRN") return kNichtGestartet;
  // posix_spawn (not posix_spawnp): the path is used as it is, relative to
  // the working directory.
  pid_t pid = Starten(pfad, argumente, false, -1);
  if (pid < 0) return kNichtGestartet;
  int pidfd = EndeDeskriptor(pid);
  KindErgebnis e = kNichtGestartet;
  if (!WartenBis(pid, pidfd, -1, true, &e)) e = Beenden(pid, pidfd, 0);
  if (pidfd >= 0) ::close(pidfd);
  return e;
}

pid_t KommandoStarten(const std::vector<std::string>& argumente, int eingabe_fd) {
  if (argumente.empty() || argumente[0].empty()) return -1;
  return Starten(argumente[0], argumente, true, eingabe_fd);
}

KindErgebnis KindBeenden(pid_t pid, int frist_ms) {
  int pidfd = EndeDeskriptor(pid);
  KindErgebnis e = Beenden(pid, pidfd, frist_ms);
  if (pidfd >= 0) ::close(pidfd);
  return e;
}

}  // namespace kalmo::platform
