// The input queue, the toolkit's event reading and the mouse calls, with the
// headless presenter where a presenter has to run.
#include "platform/display/input_events.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/display/console.h"
#include "platform/display/key_codes.h"
#include "platform/display/keyboard.h"
#include "platform/display/presenter.h"
#include "platform/display/teletype.h"
#include "platform/display/text_screen.h"
#include "platform/graphics/graphics_mouse.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/menu/toolkit_input.h"
#include "platform/os/clock.h"

namespace kalmo::platform {
namespace {

// Feeds simulated mouse and key reports, or a script played by the headless presenter, into the
// input layer and checks what the event queue, the mouse calls, getch and the console make of
// them. Tests without a presenter report input directly and drain the queue with EreignisHolen;
// the others start one through HeadlessStarten. The queue, the mouse state, the graphics mode and
// the environment variables outlive a single test. So the fixture resets mode and queue before
// each test, and afterwards also stops the presenter and drops the variables.
class InputEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    SetzeGrafikModus(false);
    EingabeZuruecksetzen();
  }
  void TearDown() override {
    // Also runs after tests that started no presenter or have already stopped it.
    PresenterBeenden();
    unsetenv("KALMO_SCRIPT");
    unsetenv("KALMO_DISPLAY");
    SetzeGrafikModus(false);
    Maus().vorhanden = false;
    EingabeZuruecksetzen();
  }

  // Starts the headless presenter with the script text (none when empty).
  void HeadlessStarten(const std::string& skript) {
    setenv("KALMO_DISPLAY", "headless", 1);
    // An empty text leaves KALMO_SCRIPT as it is, so within one test a start without a script has
    // to come before one with a script.
    if (!skript.empty()) {
      char name[] = "/tmp/kalmo_skriptXXXXXX";
      int fd = mkstemp(name);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(static_cast<ssize_t>(skript.size()), write(fd, skript.data(), skript.size()));
      close(fd);
      skript_datei_ = name;
      setenv("KALMO_SCRIPT", name, 1);
    }
    PresenterErgebnis r = PresenterStarten();
    // Removed before the assertion below, which returns on failure and would leave the file in
    // /tmp.
    if (!skript_datei_.empty()) std::remove(skript_datei_.c_str());
    ASSERT_TRUE(r.ok) << r.fehler;
  }

  std::string skript_datei_;
};

// Button states are bit masks: 1 is left, 2 is right, 3 is both. The kinds are listed in the order
// the queue must deliver them.
struct KnopfFall {
  int vorher, nachher;
  std::vector<uint16_t> arten;
};

TEST_F(InputEvents, ButtonChangesBecomePressAndReleaseKinds) {
  const KnopfFall faelle[] = {
      {0, 1, {EVT_LINKS_GEDRUECKT}},
      {0, 2, {EVT_RECHTS_GEDRUECKT}},
      {0, 3, {EVT_BEIDE_GEDRUECKT}},
      {1, 3, {EVT_BEIDE_GEDRUECKT}},
      {1, 0, {EVT_LINKS_LOSGELASSEN}},
      {2, 0, {EVT_RECHTS_LOSGELASSEN}},
      {3, 0, {EVT_BEIDE_LOSGELASSEN}},
      {3, 1, {EVT_RECHTS_LOSGELASSEN}},
      {1, 2, {EVT_RECHTS_GEDRUECKT, EVT_LINKS_LOSGELASSEN}},
      {2, 2, {}},
  };
  for (const KnopfFall& f : faelle) {
    EingabeZuruecksetzen();
    MeldeMausKnoepfe(f.vorher);
    EVENT e;
    // Drops the events of reaching the starting state, so that only the change under test is
    // collected.
    while (EreignisHolen(&e)) {
    }
    MeldeMausKnoepfe(f.nachher);
    std::vector<uint16_t> arten;
    while (EreignisHolen(&e)) {
      arten.push_back(e.wArt);
      // Each event carries the final state: for 1 -> 2 the right press already reports 2, although
      // the left release comes after it.
      EXPECT_EQ(f.nachher, e.wButton);
    }
    EXPECT_EQ(f.arten, arten) << f.vorher << " -> " << f.nachher;
  }
}

TEST_F(InputEvents, EventRecordCarriesKeyFlagsAndPosition) {
  MeldeMausPosition(12, 7);
  MeldeTaste(301, MOD_ALT);
  EVENT e;
  ASSERT_TRUE(EreignisHolen(&e));
  EXPECT_EQ(EVT_MAUS_BEWEGT, e.wArt);
  EXPECT_EQ(12, e.wSpalte);
  EXPECT_EQ(7, e.wZeile);
  ASSERT_TRUE(EreignisHolen(&e));
  EXPECT_EQ(EVT_TASTE, e.wArt);
  EXPECT_EQ(301, e.wTaste);
  EXPECT_EQ(KB_ALT, e.wKbflag);
  EXPECT_EQ(0, e.wOption);
  EXPECT_FALSE(EreignisHolen(&e));
  EXPECT_EQ(EVT_KEIN, e.wArt);
  // A read from the empty queue still fills in the last pointer position.
  EXPECT_EQ(12, e.wSpalte);
  MeldeAlt(true);
  MeldeAlt(false);
  ASSERT_TRUE(EreignisHolen(&e));
  EXPECT_EQ(EVT_ALT_GEDRUECKT, e.wArt);
  ASSERT_TRUE(EreignisHolen(&e));
  EXPECT_EQ(EVT_ALT_LOSGELASSEN, e.wArt);
}

TEST_F(InputEvents, PointerIsClippedToTheScreenAndInGraphicsToTheRange) {
  MeldeMausPosition(200, -4);
  EXPECT_EQ(79, Maus().x);
  EXPECT_EQ(0, Maus().y);
  SetzeGrafikModus(true);
  GrafikSchirm().Einrichten(640, 480);
  Maus().vorhanden = true;
  EXPECT_EQ(0, installieremaus());
  MAUSINFO m;
  mausinformation(&m);
  EXPECT_EQ(320, m.x);
  EXPECT_EQ(240, m.y);
  // The corners are given in reverse order and get sorted: x runs from 10 to 100, y from 20 to 50.
  // So (500, 5) becomes (100, 20) and (0, 479) becomes (10, 50).
  setzemausbereich(100, 50, 10, 20);
  MeldeMausPosition(500, 5);
  mausinformation(&m);
  EXPECT_EQ(100, m.x);
  EXPECT_EQ(20, m.y);
  positionieremaus(0, 479);
  mausinformation(&m);
  EXPECT_EQ(10, m.x);
  EXPECT_EQ(50, m.y);
}

int handler_x = -1, handler_y = -1, handler_aufrufe = 0;
void Handler(int x, int y) {
  handler_x = x;
  handler_y = y;
  ++handler_aufrufe;
}

TEST_F(InputEvents, MovementHandlerGetsEveryGraphicsMovement) {
  SetzeGrafikModus(true);
  GrafikSchirm().Einrichten(640, 480);
  installieremaus();
  definieremausfunktion(1, Handler);
  handler_aufrufe = 0;
  MeldeMausPosition(33, 44);
  MeldeMausPosition(33, 44);  // no movement
  EXPECT_EQ(1, handler_aufrufe);
  EXPECT_EQ(33, handler_x);
  EXPECT_EQ(44, handler_y);
  MeldeMausKnoepfe(1);
  MAUSINFO m;
  mausinformation(&m);
  EXPECT_EQ(1, m.links);
  EXPECT_EQ(0, m.rechts);
  // A reset removes the handler.
  installieremaus();
  MeldeMausPosition(1, 2);
  // Still 1, so neither the button change nor the movement after the reset reached the handler.
  EXPECT_EQ(1, handler_aufrufe);
}

TEST_F(InputEvents, MouseIsThereOnlyWhenThePresenterOrTheScriptHasOne) {
  HeadlessStarten("");
  EXPECT_EQ(255, MsmInit());
  PresenterBeenden();
  HeadlessStarten("wait 1\nmouse 3 4\n");
  EXPECT_EQ(2, MsmInit());
  int k, s, z;
  EVENT e{};
  // A poll may return before the script's movement arrives; the limit of 20 ends the loop if it
  // never does.
  for (int i = 0; i < 20 && e.wArt != EVT_MAUS_BEWEGT; ++i) UtlEvent(&e);
  EXPECT_EQ(EVT_MAUS_BEWEGT, e.wArt);
  MsmGetPosition(&k, &s, &z);
  EXPECT_EQ(0, k);
  EXPECT_EQ(3, s);
  EXPECT_EQ(4, z);
}

TEST_F(InputEvents, GetchGivesZeroThenTheScanCode) {
  HeadlessStarten("text a\nkey F10\nkey Ctrl+PgUp\n");
  EXPECT_EQ('a', getch());
  EXPECT_EQ(0, getch());
  EXPECT_EQ(68, getch());
  EXPECT_EQ(0, getch());
  EXPECT_EQ(132, getch());
}

TEST_F(InputEvents, WaitQueuesInputForTheNextPoll) {
  HeadlessStarten("key x\n");
  // The key arrives during the delay and must be kept, then delivered exactly once.
  delay(30);
  ASSERT_TRUE(EreignisWartet());
  EVENT e;
  UtlEvent(&e);
  EXPECT_EQ(EVT_TASTE, e.wArt);
  EXPECT_EQ('x', e.wTaste);
  UtlEvent(&e);
  EXPECT_EQ(EVT_KEIN, e.wArt);
}

TEST_F(InputEvents, ConsoleGoesToTheTextScreenWhileThePresenterRuns) {
  HeadlessStarten("");
  FernschreiberLoeschen(TextSchirm());
  KonsolePrintf("Wert %d\n", 42);
  EXPECT_EQ('W', TextSchirm().zellen[0][0].zeichen);
  // "Wert 42" puts the 2 in column 6, and the newline moves the cursor to row 1.
  EXPECT_EQ('2', TextSchirm().zellen[0][6].zeichen);
  EXPECT_EQ(1, TextSchirm().cursor_zeile);
  PresenterBeenden();
  testing::internal::CaptureStdout();
  KonsolePrintf("danach\n");
  EXPECT_EQ("danach\n", testing::internal::GetCapturedStdout());
  // Row 1 is where the cursor stood, so a blank there shows that the text went to stdout alone.
  EXPECT_EQ(' ', TextSchirm().zellen[1][0].zeichen);
}

TEST_F(InputEvents, BadScriptOrDisplayNameStartsNothing) {
  setenv("KALMO_DISPLAY", "headless", 1);
  setenv("KALMO_SCRIPT", "/nonexistent/skript.txt", 1);
  PresenterErgebnis r = PresenterStarten();
  EXPECT_FALSE(r.ok);
  EXPECT_NE(std::string::npos, r.fehler.find("/nonexistent/skript.txt"));
  EXPECT_FALSE(PresenterLaeuft());
  // Without the bad script path, the second start can fail only because of the display name.
  unsetenv("KALMO_SCRIPT");
  setenv("KALMO_DISPLAY", "vga", 1);
  r = PresenterStarten();
  EXPECT_FALSE(r.ok);
  EXPECT_NE(std::string::npos, r.fehler.find("vga"));
  EXPECT_FALSE(PresenterLaeuft());
}

}  // namespace
}  // namespace kalmo::platform
