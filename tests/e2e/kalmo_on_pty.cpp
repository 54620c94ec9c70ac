/*
 * Forks a program onto a new pseudo-terminal and plays the user at its master side. Warten
 * collects the output in ausgabe_ and moves gelesen_ past each match, so successive calls follow
 * the output in order; EndeStatus reuses it to keep the pty empty while it polls for the child's
 * end. A herr_ of -1 means there is no master side, and a pid_ above 0 means a child not yet
 * reaped.
 */
#include "kalmo_on_pty.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace kalmo::testhilfe {

KalmoAmPty::KalmoAmPty(const TempVerzeichnis& dir, const Umgebung& umgebung, bool steuerterminal,
                       int spalten, int zeilen, const std::vector<std::string>& worte) {
  // The pointers lead into the strings of worte, which stay alive until execv; the closing nullptr
  // marks the end of the list.
  std::vector<const char*> argv{KALMO_BINARY};
  for (const std::string& w : worte) argv.push_back(w.c_str());
  argv.push_back(nullptr);
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(zeilen);
  ws.ws_col = static_cast<unsigned short>(spalten);
  int diener = -1;
  if (::openpty(&herr_, &diener, nullptr, nullptr, &ws) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(herr_);
    // A session of its own; only with steuerterminal does the pty become its
    // controlling terminal.
    ::setsid();
    // TIOCSCTTY works only for a session leader without a controlling terminal, hence after
    // setsid.
    if (steuerterminal) ::ioctl(diener, TIOCSCTTY, 0);
    ::dup2(diener, 0);
    ::dup2(diener, 1);
    ::dup2(diener, 2);
    // If diener were itself 0, 1 or 2, closing it would take away a standard stream.
    if (diener > 2) ::close(diener);
    if (::chdir(dir.Pfad().c_str()) != 0) ::_exit(126);
    ::setenv("KALMO_DISPLAY", "tty", 1);
    ::setenv("TERM", "xterm", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("KALMO_PRN", "", 1);
    ::setenv("XDG_CONFIG_HOME", dir.Datei("konfig").c_str(), 1);
    ::unsetenv("KALMO_SCRIPT");
    ::unsetenv("KALMO_TTY_GRAFIK");
    // Applied after the defaults above, so that a test can override them.
    for (const auto& [name, wert] : umgebung) {
      if (wert.empty()) {
        ::unsetenv(name.c_str());
      } else {
        ::setenv(name.c_str(), wert.c_str(), 1);
      }
    }
    ::execv(KALMO_BINARY, const_cast<char* const*>(argv.data()));
    ::_exit(127);
  }
  ::close(diener);
}

KalmoAmPty::~KalmoAmPty() {
  // Once EndeStatus has reaped the child pid_ is 0, and after a failed start it is -1; kill with
  // either value would signal a whole group of processes.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (herr_ >= 0) ::close(herr_);
}

bool KalmoAmPty::Warten(const std::string& text, int grenze_ms) {
  auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(grenze_ms);
  for (;;) {
    // Searches what is already collected before reading, so text that came with an earlier match
    // is found without waiting.
    size_t p = ausgabe_.find(text, gelesen_);
    if (p != std::string::npos) {
      gelesen_ = p + text.size();
      return true;
    }
    auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
                    ende - std::chrono::steady_clock::now())
                    .count();
    if (rest <= 0 || herr_ < 0) return false;
    pollfd fd{herr_, POLLIN, 0};
    // A time-out or an interrupted poll goes round again, where rest decides.
    if (::poll(&fd, 1, static_cast<int>(rest)) <= 0) continue;
    char puffer[4096];
    ssize_t n = ::read(herr_, puffer, sizeof puffer);
    if (n <= 0) return false;
    ausgabe_.append(puffer, static_cast<size_t>(n));
  }
}

void KalmoAmPty::Groesse(int spalten, int zeilen) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(zeilen);
  ws.ws_col = static_cast<unsigned short>(spalten);
  ::ioctl(herr_, TIOCSWINSZ, &ws);
}

void KalmoAmPty::Tippen(const std::string& bytes) {
  if (::write(herr_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return;
}

void KalmoAmPty::Schliessen() {
  if (herr_ >= 0) ::close(herr_);
  herr_ = -1;
}

int KalmoAmPty::EndeStatus(int grenze_ms) {
  auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(grenze_ms);
  while (std::chrono::steady_clock::now() < ende) {
    if (herr_ >= 0) {
      // A child blocked on a full pty could not end.
      Warten("\x01\x02", 50);  // keeps the pty drained
    } else {
      ::usleep(20000);
    }
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = 0;
      if (herr_ >= 0) Warten("\x01\x02", 200);  // what it wrote last
      return status;
    }
  }
  return -1;
}

int KalmoAmPty::Ende(int grenze_ms) {
  int status = EndeStatus(grenze_ms);
  // An end by signal also gives -1, since only a normal exit carries a code.
  return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace kalmo::testhilfe
