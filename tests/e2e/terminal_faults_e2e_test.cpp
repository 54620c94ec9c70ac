// The terminal presenter on terminals that are not the usual ones and when
// things go wrong: a crash gives the terminal back before the process dies of
// its signal, a terminal that goes away ends the program in order, a
// terminal that cannot be driven is named with the presenter used instead,
// and one without colours shows the selected item in reverse video.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>

#include "../support/run_kalmo.h"
#include "demo_run.h"
#include "kalmo_on_pty.h"
#include "tmux_session.h"

namespace kalmo::testhilfe {
namespace {

TEST(TerminalFaultsE2e, ACrashRestoresTheTerminalAndDiesOfItsSignal) {
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    SCOPED_TRACE(strsignal(signal));
    TempVerzeichnis dir;
    DemoKopieren(dir);
    KalmoAmPty t(dir);
    ASSERT_TRUE(t.Warten("F10] ins Men")) << t.Ausgabe();
    const size_t vorher = t.Ausgabe().size();
    ::kill(t.Pid(), signal);
    const int status = t.EndeStatus();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(signal, WTERMSIG(status));
    const std::string danach = t.Ausgabe().substr(vorher);
    for (const char* folge :
         {"\x1b[?1000l", "\x1b[?1002l", "\x1b[?1006l", "\x1b[?25h", "\x1b[?1049l"})
      EXPECT_NE(std::string::npos, danach.find(folge)) << folge + 1;
  }
}

TEST(TerminalFaultsE2e, ATerminalThatGoesAwayEndsTheProgramInOrder) {
  // With the pty as controlling terminal its end is a SIGHUP; without, only
  // the failing reads and writes tell.
  for (bool steuerterminal : {true, false}) {
    SCOPED_TRACE(steuerterminal ? "controlling terminal" : "no controlling terminal");
    TempVerzeichnis dir;
    DemoKopieren(dir);
    KalmoAmPty t(dir, {}, steuerterminal);
    ASSERT_TRUE(t.Warten("F10] ins Men")) << t.Ausgabe();
    t.Schliessen();
    const int status = t.EndeStatus(15000);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_NE(std::string::npos, dir.Lesen("Fehler.kal").find("Fehler- File End "));
  }
}

TEST(TerminalFaultsE2e, ATerminalThatCannotBeDrivenIsNamedWithThePresenterUsedInstead) {
  struct Fall {
    const char* term;
    const char* grund;
  } faelle[] = {
      {"dumb", "das Terminal TERM=dumb kann den Cursor nicht setzen"},
      {"kein-solches-terminal",
       "das Terminal TERM=kein-solches-terminal ist unbekannt (kein terminfo-Eintrag)"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.term);
    TempVerzeichnis dir;
    DemoKopieren(dir);
    KalmoAmPty t(
        dir, {{"KALMO_DISPLAY", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"TERM", f.term}});
    const std::string meldung = std::string("Die Terminal-Anzeige kann nicht starten: ") + f.grund +
                                "; Kalmo zeigt stattdessen: headless";
    ASSERT_TRUE(t.Warten(meldung)) << t.Ausgabe();
    ::kill(t.Pid(), SIGTERM);
    EXPECT_EQ(0, t.Ende());
    EXPECT_NE(std::string::npos, dir.Lesen("Fehler.kal").find(meldung)) << dir.Lesen("Fehler.kal");
  }
}

// Whether the word on its line of a capture with attributes stands in
// reverse video (the line starts without attributes).
bool Umgekehrt(const std::string& bild, const std::string& wort) {
  const size_t p = bild.find(wort);
  if (p == std::string::npos) return false;
  size_t i = bild.rfind('\n', p);
  i = i == std::string::npos ? 0 : i + 1;
  bool umgekehrt = false;
  while ((i = bild.find("\x1b[", i)) < p) {
    const size_t ende = bild.find('m', i);
    std::string werte = bild.substr(i + 2, ende - i - 2);
    size_t a = 0;
    while (a <= werte.size()) {
      size_t b = werte.find(';', a);
      if (b == std::string::npos) b = werte.size();
      const std::string w = werte.substr(a, b - a);
      if (w == "7") umgekehrt = true;
      if (w == "0" || w.empty() || w == "27") umgekehrt = false;
      a = b + 1;
    }
    i = ende;
  }
  return umgekehrt;
}

TEST(TerminalFaultsE2e, WithoutColoursTheSelectedItemStandsOutInReverseVideo) {
  TempVerzeichnis dir;
  DemoKopieren(dir);
  dir.Schreiben("lauf.sh", "cd '" + dir.Pfad() +
                               "' || exit\nunset DISPLAY WAYLAND_DISPLAY COLORTERM\n"
                               "KALMO_DISPLAY=tty TERM=vt100 LC_ALL=C.UTF-8 KALMO_PRN= "
                               "XDG_CONFIG_HOME=konfig '" +
                               std::string(KALMO_BINARY) + "'\nexec sleep 600\n");
  TmuxSitzung t(80, 25, "sh '" + dir.Datei("lauf.sh") + "'");
  ASSERT_TRUE(t.WartenAufText("ins Men")) << t.Text();
  t.Tasten({"M-a"});
  ASSERT_TRUE(t.WartenAufText("Infozeile")) << t.Text();
  // The pull-down's items stand in one video, the selected first one in the
  // other. An item's hot key letter has its own attribute: the words are
  // found by their ends with the blanks after them.
  const char* const kanaele = "an\xc3\xa4le   ";
  const char* const zeit = "eit         ";
  const char* const info = "nfozeile    ";
  const std::string bild = t.TextMitAttributen();
  EXPECT_NE(Umgekehrt(bild, zeit), Umgekehrt(bild, kanaele)) << bild;
  EXPECT_EQ(Umgekehrt(bild, zeit), Umgekehrt(bild, info)) << bild;
  t.Tasten({"Down"});
  ASSERT_TRUE(t.WartenBis([&](const std::string&) {
    const std::string b = t.TextMitAttributen();
    return Umgekehrt(b, zeit) != Umgekehrt(b, info) && Umgekehrt(b, kanaele) == Umgekehrt(b, info);
  })) << t.TextMitAttributen();
}

}  // namespace
}  // namespace kalmo::testhilfe
