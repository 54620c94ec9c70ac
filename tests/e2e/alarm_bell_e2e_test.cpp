// The alarms in a terminal: kalmo in the tty presenter on a pty, a picture of
// the demo whose simulation raises alarms at once. With the beep switched on
// the terminal gets its bell; without it, none. F7 opens the list there too.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

#include "../pictures/screenshot_text.h"
#include "../support/run_kalmo.h"
#include "demo_run.h"
#include "kalmo_on_pty.h"

namespace kalmo::testhilfe {
namespace {

// The exit code of kalmo with BILD=0 and the script on a pty of 80x25, and
// every byte the terminal got.
std::pair<int, std::string> ImTerminal(const TempVerzeichnis& dir, const std::string& skript) {
  dir.Schreiben("test.skript", skript);
  KalmoAmPty k(dir, {{"KALMO_SCRIPT", dir.Datei("test.skript")}}, true, 80, 25, {"BILD=0"});
  const int code = k.Ende(60000);
  return {code, k.Ausgabe()};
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
    const auto [exit_code, ausgabe] = ImTerminal(dir, skript);
    const auto dauer_s =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start)
            .count();
    ASSERT_EQ(0, exit_code) << ausgabe;
    const long glocken = std::count(ausgabe.begin(), ausgabe.end(), '\a');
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
