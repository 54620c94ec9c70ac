// The main menu in a terminal (the tty presenter on a pty) that is made
// smaller than 80x25 and then large enough again.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "../support/run_kalmo.h"

namespace kalmo {
namespace {

using testhilfe::TempVerzeichnis;

class KalmoImTerminal {
 public:
  explicit KalmoImTerminal(const TempVerzeichnis& dir) {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    pid_ = ::forkpty(&herr_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      if (::chdir(dir.Pfad().c_str()) != 0) ::_exit(126);
      ::setenv("KALMO_DISPLAY", "tty", 1);
      ::setenv("TERM", "xterm", 1);
      ::setenv("LC_ALL", "C.UTF-8", 1);
      ::setenv("KALMO_PRN", "", 1);
      ::setenv("XDG_CONFIG_HOME", dir.Datei("konfig").c_str(), 1);
      ::unsetenv("KALMO_SCRIPT");
      ::execl(KALMO_BINARY, KALMO_BINARY, static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~KalmoImTerminal() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (herr_ >= 0) ::close(herr_);
  }
  bool Laeuft() const { return pid_ > 0; }

  // Reads the terminal's output until it holds text after what was read
  // before; false after the time limit.
  bool Warten(const std::string& text, int grenze_ms = 10000) {
    auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(grenze_ms);
    size_t ab = gelesen_;
    for (;;) {
      size_t p = ausgabe_.find(text, ab);
      if (p != std::string::npos) {
        gelesen_ = p + text.size();
        return true;
      }
      auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
                      ende - std::chrono::steady_clock::now())
                      .count();
      if (rest <= 0) return false;
      pollfd fd{herr_, POLLIN, 0};
      if (::poll(&fd, 1, static_cast<int>(rest)) <= 0) continue;
      char puffer[4096];
      ssize_t n = ::read(herr_, puffer, sizeof puffer);
      if (n <= 0) return false;
      ausgabe_.append(puffer, static_cast<size_t>(n));
    }
  }
  void Groesse(int spalten, int zeilen) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(zeilen);
    ws.ws_col = static_cast<unsigned short>(spalten);
    ::ioctl(herr_, TIOCSWINSZ, &ws);
  }
  void Tippen(const std::string& bytes) {
    ASSERT_EQ(::write(herr_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // The exit code, -1 when the program did not end in time by itself.
  int Ende(int grenze_ms = 10000) {
    auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(grenze_ms);
    while (std::chrono::steady_clock::now() < ende) {
      Warten("\x01\x02", 50);  // keeps the pty drained
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
    }
    return -1;
  }
  const std::string& Ausgabe() const { return ausgabe_; }

 private:
  int herr_ = -1;
  pid_t pid_ = -1;
  std::string ausgabe_;
  size_t gelesen_ = 0;
};

TEST(TerminalSizeE2e, TooSmallATerminalShowsAMessageAndTheMenuComesBack) {
  TempVerzeichnis dir;
  dir.Schreiben("VGA.GTR", "Treiber");
  dir.Schreiben("DefKKS.kal", "LAB10_CP001 bar Druck 2 4 8 10 0.5 0 12 1 EIN AUS %6.2f\n");
  dir.Schreiben("DefKoo.kal", "");
  dir.Schreiben("DefBild.kal", "Kesselhaus KESSEL.PCX 49 \n");
  KalmoImTerminal t(dir);
  ASSERT_TRUE(t.Laeuft());
  ASSERT_TRUE(t.Warten("F10] ins Men")) << t.Ausgabe();

  t.Groesse(60, 20);
  EXPECT_TRUE(t.Warten("Das Terminal ist zu klein (60x20): Kalmo braucht 80x25.")) << t.Ausgabe();
  t.Groesse(80, 25);
  EXPECT_TRUE(t.Warten("F10] ins Men")) << t.Ausgabe();

  t.Tippen("\x1bOR");  // F3
  EXPECT_EQ(t.Ende(), 0);
  EXPECT_NE(dir.Lesen("Fehler.kal").find("Fehler- File End "), std::string::npos);
}

}  // namespace
}  // namespace kalmo
