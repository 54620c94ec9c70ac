// The alarms in a terminal: kalmo in the tty presenter on a pty, a picture of
// the demo whose simulation raises alarms at once. With the beep switched on
// the terminal gets its bell; without it, none. F7 opens the list there too.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "../pictures/screenshot_text.h"
#include "../support/run_kalmo.h"
#include "demo_run.h"

namespace kalmo::testhilfe {
namespace {

struct TerminalLauf {
  int exit_code = -1;
  std::string ausgabe;  // every byte the terminal got
};

// Runs kalmo with BILD=0 and the script on a pty of 80x25 until it ends
// (killed after 60 s).
TerminalLauf ImTerminal(const TempVerzeichnis& dir, const std::string& skript) {
  dir.Schreiben("test.skript", skript);
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  int herr = -1;
  const pid_t pid = ::forkpty(&herr, nullptr, nullptr, &ws);
  if (pid == 0) {
    if (::chdir(dir.Pfad().c_str()) != 0) ::_exit(126);
    ::setenv("KALMO_DISPLAY", "tty", 1);
    ::setenv("TERM", "xterm", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("KALMO_PRN", "", 1);
    ::setenv("XDG_CONFIG_HOME", dir.Datei("konfig").c_str(), 1);
    ::setenv("KALMO_SCRIPT", dir.Datei("test.skript").c_str(), 1);
    ::execl(KALMO_BINARY, KALMO_BINARY, "BILD=0", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  TerminalLauf l;
  const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int status = 0;
  bool beendet = false;
  // Until the program has ended and the terminal holds nothing more.
  while (std::chrono::steady_clock::now() < ende) {
    if (!beendet && ::waitpid(pid, &status, WNOHANG) == pid) beendet = true;
    pollfd fd{herr, POLLIN, 0};
    const int bereit = ::poll(&fd, 1, 50);
    ssize_t n = 0;
    if (bereit > 0) {
      char puffer[4096];
      n = ::read(herr, puffer, sizeof puffer);
      if (n > 0) l.ausgabe.append(puffer, static_cast<size_t>(n));
    }
    if (beendet && n <= 0) break;
  }
  if (!beendet) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  ::close(herr);
  l.exit_code = beendet && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return l;
}

TEST(AlarmBellE2e, AnUnacknowledgedAlarmRingsTheTerminalsBellOnlyWithTheBeepOn) {
  // F7 opens the list in the terminal as well.
  const std::string skript =
      std::string("wait 1500\nkey F7\nwait 300\nscreenshot t.png\nkey Esc\n") + kEscUndEnde;
  for (const bool ton : {false, true}) {
    SCOPED_TRACE(ton ? "ton = ja" : "ton off");
    TempVerzeichnis dir;
    DemoKopieren(dir, 200);
    if (ton) dir.Schreiben("Kalmo.ini", "[Alarme]\nton = ja\n");
    const auto start = std::chrono::steady_clock::now();
    const TerminalLauf l = ImTerminal(dir, skript);
    const auto dauer_s =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start)
            .count();
    ASSERT_EQ(0, l.exit_code) << l.ausgabe;
    const long glocken = std::count(l.ausgabe.begin(), l.ausgabe.end(), '\a');
    Schirmfoto t;
    ASSERT_TRUE(t.Lesen(dir.Datei("t.png")));
    EXPECT_EQ(0u, TextZeile(t, 0, t.Hauptfarbe()).find("Alarmliste: "));
    if (ton) {
      // At once, then every 5 s while the alarm stays unacknowledged: a phase
      // of 1.5 s rings once; a slow machine that takes longer, once more for
      // every 5 s the whole run took.
      EXPECT_GE(glocken, 1);
      EXPECT_LE(glocken, 2 + dauer_s / 5) << dauer_s << " s";
    } else {
      EXPECT_EQ(0, glocken);
    }
  }
}

}  // namespace
}  // namespace kalmo::testhilfe
