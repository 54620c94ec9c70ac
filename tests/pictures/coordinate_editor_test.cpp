// The coordinate editor: its key table on the working copy, the commit rule,
// the mouse, the marks and the ways out, with the headless presenter and a
// script as the user.
#include "pictures/coordinate_editor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "../platform/graphics_test_support.h"
#include "model/options.h"
#include "model/settings.h"
#include "model/tables.h"
#include "platform/display/input_events.h"
#include "platform/display/presenter.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/graphics/graphics_mode.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/menu/menu_toolkit.h"
#include "platform/os/memory.h"
#include "startup/menu_tables.h"
#include "startup/table_allocation.h"

namespace kalmo {
namespace {

using testing::ArbeitsOrdner;
using testing::FehlerProtokoll;

// Picture 4 is the one being edited; other pictures come in only where a test checks the whole
// set.
constexpr int kBild = 4;
// Highest coordinates of a 320 by 200 screen, so SetUp adds 1 to each to get the driver's size.
// Field y counts upward and device rows count downward: row = kYmax - y.
constexpr int kXmax = 319;
constexpr int kYmax = 199;

// Fixture with two ways into the editor. Tests of single keys make the working copy themselves and
// call EditorTaste on an EditorZustand; tests of whole runs go through Lauf, where a script plays
// the user. Koo holds the committed coordinates and HilfsKoo the working copy, and both are
// global, so SetUp and TearDown build and clear them for each test.
class Editor : public ::testing::Test {
 protected:
  void SetUp() override {
    Flag = 0;
    kalmo::Test = TEST_MAUS;
    platform::EingabeZuruecksetzen();
    testing::TreiberInstallieren(kXmax + 1, kYmax + 1, 16, 6);
    grafikan();
    SpeicherAlloc();
    SpeicherInit();
    MnuAllesEntfernen();
    MenueTabellenEinrichten();
    for (int k = 0; k < MAX_KANAELE; ++k) Kuerzel[k]->Typ = 1;
  }
  void TearDown() override {
    platform::PresenterBeenden();
    // The environment belongs to the process, so a script left set here would still be there for
    // the next test.
    unsetenv("KALMO_SCRIPT");
    unsetenv("KALMO_DISPLAY");
    // HilfsKoo[0] stands for the whole working copy. It is still there after tests that call
    // HilfsKooAnlegen and leave the freeing to this line; after a complete Lauf it is already
    // null.
    if (HilfsKoo[0]) HilfsKooFreigeben();
    SpeicherFree();
    MnuAllesEntfernen();
    grafikaus();
    platform::EingabeZuruecksetzen();
    kalmo::Test = 0;
  }

  // Fills the entry in Koo, not in the working copy, so tests call it before HilfsKooAnlegen or
  // Lauf. Size and colours keep what SpeicherInit gave them.
  static void Feld(int j, int x, int y, int kanal, uint16_t status = 1) {
    Koo[kBild]->x[j] = static_cast<int16_t>(x);
    Koo[kBild]->y[j] = static_cast<int16_t>(y);
    Koo[kBild]->Kanal[j] = static_cast<int16_t>(kanal);
    Koo[kBild]->Status[j] = status;
  }

  // The editor run on picture kBild with the script as the user.
  int Lauf(const std::string& skript) {
    // Display and script have to be in the environment before PresenterStarten.
    setenv("KALMO_DISPLAY", "headless", 1);
    const std::string name = ordner_.Pfad() + "/skript.txt";
    testing::DateiSchreiben(name, skript);
    setenv("KALMO_SCRIPT", name.c_str(), 1);
    platform::PresenterErgebnis r = platform::PresenterStarten();
    // EXPECT and not ASSERT, because a fatal assertion needs a function returning void.
    EXPECT_TRUE(r.ok) << r.fehler;
    int ergebnis = AusgabeMesswerteEditMaus(kBild);
    // Ended after each run, so one test can call Lauf several times with different scripts.
    platform::PresenterBeenden();
    return ergebnis;
  }

  ArbeitsOrdner ordner_;
  FehlerProtokoll log_;
};

// One key on the working copy changes one thing, within its limits.
enum class Was { X, Y, Icr, Eintrag, Kanal, Status, Breite, Hoehe, Farbe, Oig, Opg, Upg, Uig };

// vorher is planted before the key and nachher expected after it, with icr as the step: right from
// 100 with step 10 gives 110. For Was::Icr the step itself is under test, and vorher takes the
// place of icr.
struct TastenFall {
  const char* name;
  int taste;
  Was was;
  int vorher;
  int nachher;
  int icr = 10;
};

// Runs f on the entry's field of that kind.
template <typename F>
int MitFeld(KooSatz& k, int e, Was w, F f) {
  // The fields differ in type, so f gets a reference and must be generic. Icr and Eintrag live in
  // EditorZustand, not in KooSatz; they would fall into the default branch and touch FarbeUIG, so
  // callers must sort them out first.
  switch (w) {
    case Was::X:
      return f(k.x[e]);
    case Was::Y:
      return f(k.y[e]);
    case Was::Kanal:
      return f(k.Kanal[e]);
    case Was::Status:
      return f(k.Status[e]);
    case Was::Breite:
      return f(k.Breite[e]);
    case Was::Hoehe:
      return f(k.Hoehe[e]);
    case Was::Farbe:
      return f(k.Farbe[e]);
    case Was::Oig:
      return f(k.FarbeOIG[e]);
    case Was::Opg:
      return f(k.FarbeOPG[e]);
    case Was::Upg:
      return f(k.FarbeUPG[e]);
    default:
      return f(k.FarbeUIG[e]);
  }
}

int Lesen(KooSatz& k, int e, Was w) {
  return MitFeld(k, e, w, [](auto& feld) { return static_cast<int>(feld); });
}

// decltype of the parameter is a reference type, which has to be stripped before the cast to the
// field's own type. The 0 only satisfies MitFeld's int result.
void Schreiben(KooSatz& k, int e, Was w, int v) {
  MitFeld(k, e, w, [v](auto& feld) {
    feld = static_cast<std::remove_reference_t<decltype(feld)>>(v);
    return 0;
  });
}

// Wrapping is not modular: right from 314 with step 10 would reach 324, past 319, and gives 0, not
// 4; from 309 it lands exactly on 319 and stays there. Left from 5 gives 319. Colours wrap within
// 0 to 15, while width and height stop at 1 and 255. The step goes from 20 up to 0, but from 1
// down to 20, so lowering it skips 0.
const TastenFall kTastenFaelle[] = {
    {"right", 333, Was::X, 100, 110},
    {"right past the edge gives 0", 333, Was::X, kXmax - 5, 0},
    {"right onto the edge", 333, Was::X, kXmax - 10, kXmax},
    {"right with step 0 stays", 333, Was::X, 100, 100, 0},
    {"left", 331, Was::X, 100, 90},
    {"left below 0 gives the right edge", 331, Was::X, 5, kXmax},
    {"left onto 0", 331, Was::X, 10, 0},
    {"up", 328, Was::Y, 100, 110},
    {"up past the top gives 0", 328, Was::Y, kYmax - 3, 0},
    {"down below 0 gives the top", 336, Was::Y, 3, kYmax},
    {"down with step 7", 336, Was::Y, 100, 93, 7},
    {"F3 raises the step", 317, Was::Icr, 10, 11},
    {"F3 above 20 gives 0", 317, Was::Icr, 20, 0},
    {"Ctrl+F3 lowers the step", 352, Was::Icr, 10, 9},
    {"Ctrl+F3 at 1 gives 20", 352, Was::Icr, 1, 20},
    {"Ctrl+F3 at 0 gives 20", 352, Was::Icr, 0, 20},
    {"PgUp takes the next entry", 329, Was::Eintrag, 5, 6},
    {"PgUp after 127 gives 0", 329, Was::Eintrag, 127, 0},
    {"PgDn before 0 gives 127", 337, Was::Eintrag, 0, 127},
    {"Ctrl+PgUp after channel 127 gives 0", 388, Was::Kanal, 127, 0},
    {"Ctrl+PgUp", 388, Was::Kanal, 40, 41},
    {"Ctrl+PgDn before channel 0 gives 127", 374, Was::Kanal, 0, 127},
    {"s counts a shown field down", 's', Was::Status, 2, 1},
    {"S does nothing", 'S', Was::Status, 2, 2},
    {"Ctrl+B", 2, Was::Breite, 3, 2},
    {"Ctrl+B stops at 1", 2, Was::Breite, 1, 1},
    {"Alt+B", 304, Was::Breite, 3, 4},
    {"Alt+B stops at 255", 304, Was::Breite, 255, 255},
    {"Ctrl+H", 8, Was::Hoehe, 3, 2},
    {"Ctrl+H stops at 1", 8, Was::Hoehe, 1, 1},
    {"Alt+H stops at 255", 291, Was::Hoehe, 255, 255},
    {"Ctrl+F", 6, Was::Farbe, 7, 6},
    {"Ctrl+F at 0 gives the highest colour", 6, Was::Farbe, 0, 15},
    {"Alt+F", 289, Was::Farbe, 7, 8},
    {"Alt+F at the highest colour gives 0", 289, Was::Farbe, 15, 0},
    {"Ctrl+F5 lowers the OIG colour", 354, Was::Oig, 0, 15},
    {"Ctrl+F6 lowers the OPG colour", 355, Was::Opg, 5, 4},
    {"Ctrl+F7 lowers the UPG colour", 356, Was::Upg, 5, 4},
    {"Ctrl+F8 lowers the UIG colour", 357, Was::Uig, 0, 15},
    {"Alt+F5 raises the OIG colour", 364, Was::Oig, 15, 0},
    {"Alt+F6 raises the OPG colour", 365, Was::Opg, 5, 6},
    {"Alt+F7 raises the UPG colour", 366, Was::Upg, 5, 6},
    {"Alt+F8 raises the UIG colour", 367, Was::Uig, 5, 6},
    {"Z does nothing", 'Z', Was::X, 100, 100},
    {"an unknown key does nothing", 'q', Was::X, 100, 100},
};

TEST_F(Editor, EveryKeyChangesOnlyItsOwnValueWithItsWrapAndLimit) {
  for (const TastenFall& f : kTastenFaelle) {
    SCOPED_TRACE(f.name);
    // Fresh tables for each row, so that no row sees the values of the one before.
    SpeicherInit();
    Feld(5, 150, 100, 40);
    HilfsKooAnlegen();
    EditorZustand z;
    z.bild = kBild;
    z.xmax = kXmax;
    z.ymax = kYmax;
    z.eintrag = 5;
    z.kanal = 40;
    z.icr = static_cast<int16_t>(f.icr);
    if (f.was == Was::Icr) z.icr = static_cast<int16_t>(f.vorher);
    if (f.was == Was::Eintrag) z.eintrag = f.vorher;
    // The channel is held twice, in the state and in the entry, and both must start out equal.
    if (f.was == Was::Kanal) {
      z.kanal = f.vorher;
      HilfsKoo[kBild]->Kanal[5] = static_cast<int16_t>(f.vorher);
    }
    const bool feld = f.was != Was::Icr && f.was != Was::Eintrag;
    if (feld) Schreiben(*HilfsKoo[kBild], z.eintrag, f.was, f.vorher);
    KooSatz soll;
    // The expected record is copied after planting and before the key. Later only the one expected
    // value is written into it, so comparing all bytes finds a change to any other entry or field.
    // Copying with memcpy makes padding bytes agree too.
    std::memcpy(&soll, HilfsKoo[kBild], sizeof soll);
    const int eintrag = z.eintrag;

    EXPECT_EQ(0, EditorTaste(&z, f.taste));

    if (f.was == Was::Icr) {
      EXPECT_EQ(f.nachher, z.icr);
    }
    if (f.was == Was::Eintrag) {
      EXPECT_EQ(f.nachher, z.eintrag);
      // Changing the entry must also bring the new entry's channel into the state.
      EXPECT_EQ(HilfsKoo[kBild]->Kanal[z.eintrag], z.kanal);
    }
    if (f.was == Was::Kanal) {
      EXPECT_EQ(f.nachher, z.kanal);
    }
    if (feld) {
      EXPECT_EQ(f.nachher, Lesen(*HilfsKoo[kBild], eintrag, f.was));
      Schreiben(soll, eintrag, f.was, f.nachher);
    }
    EXPECT_EQ(0, std::memcmp(&soll, HilfsKoo[kBild], sizeof soll)) << "nothing else changed";
    // The next row makes a new working copy, and TearDown would free only the last one.
    HilfsKooFreigeben();
  }
}

TEST_F(Editor, SKeyPlacesAnUnshownFieldAtThePointerAndSecondPressHidesIt) {
  HilfsKooAnlegen();
  EditorZustand z;
  z.bild = kBild;
  z.xmax = kXmax;
  z.ymax = kYmax;
  // The pointer is given in device rows: row 80 becomes field y 199 - 80 = 119.
  platform::MeldeMausPosition(50, 80);
  EditorTaste(&z, 's');
  EXPECT_EQ(50, HilfsKoo[kBild]->x[0]);
  EXPECT_EQ(kYmax - 80, HilfsKoo[kBild]->y[0]);
  EXPECT_EQ(1, HilfsKoo[kBild]->Status[0]);
  // Moved away before the second press, so a place taken from the pointer again would show up as x
  // 10.
  platform::MeldeMausPosition(10, 10);
  EditorTaste(&z, 's');
  EXPECT_EQ(0, HilfsKoo[kBild]->Status[0]);
  EXPECT_EQ(50, HilfsKoo[kBild]->x[0]) << "the place stays";
}

TEST_F(Editor, F4RestoresTheStandardColoursAndZTakesEveryPictureBack) {
  Feld(0, 100, 100, 3);
  HilfsKooAnlegen();
  EditorZustand z;
  z.bild = kBild;
  z.xmax = kXmax;
  z.ymax = kYmax;
  KooSatz& h = *HilfsKoo[kBild];
  // All five start at 1, which is none of the standard values, so each one has to be written by
  // F4.
  h.Farbe[0] = h.FarbeOIG[0] = h.FarbeOPG[0] = h.FarbeUPG[0] = h.FarbeUIG[0] = 1;
  EditorTaste(&z, 318);
  EXPECT_EQ(
      (std::vector<int>{10, 12, 14, 9, 13}),
      (std::vector<int>{h.Farbe[0], h.FarbeOIG[0], h.FarbeOPG[0], h.FarbeUPG[0], h.FarbeUIG[0]}));
  EditorTaste(&z, 333);
  // Picture 17 is not the one being edited; z has to take it back as well.
  HilfsKoo[17]->Breite[9] = 7;
  EditorTaste(&z, 'z');
  for (int p = 0; p < MAX_FILES; ++p)
    EXPECT_EQ(0, std::memcmp(Koo[p], HilfsKoo[p], sizeof(KooSatz))) << "picture " << p;
}

TEST_F(Editor, EinfgAndEndeCommitEveryPictureEscCommitsNothing) {
  struct Fall {
    int taste;
    int ergebnis;
    bool uebernommen;
  };
  for (const Fall& f :
       {Fall{338, EDITOR_EINFG, true}, Fall{335, EDITOR_ENDE, true}, Fall{27, EDITOR_ESC, false}}) {
    SpeicherInit();
    HilfsKooAnlegen();
    EditorZustand z;
    z.bild = kBild;
    z.xmax = kXmax;
    z.ymax = kYmax;
    // One change in the edited picture and one in picture 30, far down its list, show that a
    // commit covers the whole set. Without a commit Koo keeps the values from SpeicherInit, 0 and
    // 10.
    HilfsKoo[kBild]->x[0] = 77;
    HilfsKoo[30]->Farbe[100] = 3;
    EXPECT_EQ(f.ergebnis, EditorTaste(&z, f.taste));
    EXPECT_EQ(f.uebernommen ? 77 : 0, Koo[kBild]->x[0]) << f.taste;
    EXPECT_EQ(f.uebernommen ? 3 : 10, Koo[30]->Farbe[100]) << f.taste;
    HilfsKooFreigeben();
  }
}

// The whole run with a script as the user.
TEST_F(Editor, MoveReachesKooOnlyWithTheEntryChange) {
  struct Fall {
    const char* name;
    const char* skript;
    int ergebnis;
    int x;
    int breite;
  };
  // Changing the entry or the channel commits the place only. Right then PgUp puts 110 into Koo,
  // and Esc does not take it back; a new width stays in the working copy until End. With z before
  // PgUp the place is 100 again, so 100 is what gets committed.
  const Fall faelle[] = {
      {"move, Esc", "key Right\nkey Esc\n", EDITOR_ESC, 100, 1},
      {"move, PgUp, Esc", "key Right\nkey PgUp\nkey Esc\n", EDITOR_ESC, 110, 1},
      {"move, Ctrl+PgUp, Esc", "key Right\nkey Ctrl+PgUp\nkey Esc\n", EDITOR_ESC, 110, 1},
      {"wider, PgUp, Esc", "key Alt+B\nkey PgUp\nkey Esc\n", EDITOR_ESC, 100, 1},
      {"move, z, PgUp, Esc", "key Right\nkey z\nkey PgUp\nkey Esc\n", EDITOR_ESC, 100, 1},
      {"wider, End", "key Alt+B\nkey End\n", EDITOR_ENDE, 100, 2},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // Koo may hold 110 from the case before, so it is set up anew.
    SpeicherInit();
    Feld(0, 100, 100, 3);
    EXPECT_EQ(f.ergebnis, Lauf(f.skript));
    EXPECT_EQ(f.x, Koo[kBild]->x[0]);
    EXPECT_EQ(100, Koo[kBild]->y[0]);
    EXPECT_EQ(f.breite, Koo[kBild]->Breite[0]);
    EXPECT_EQ(nullptr, HilfsKoo[0]) << "the working copy is given back";
  }
}

// The value leaves its old place on the screen and stands at the new one.
TEST_F(Editor, CommitRedrawsTheValueAtItsNewPlace) {
  Feld(0, 100, 100, 3);
  // A blank screen, so that the pixels counted below come from the run alone.
  testing::SchirmFuellen(0);
  auto leuchtend = [](int x, int y) {  // pixels of the highest colour in the field's box
    long n = 0;
    // For y 100 these are device rows 86 to 103, for y 160 rows 26 to 43; the two boxes do not
    // overlap.
    for (int r = kYmax - (y + 13); r <= kYmax - (y - 4); ++r)
      for (int c = x; c < x + 56; ++c) n += testing::Pixel(c, r) == 15;
    return n;
  };
  // Ten times F3 takes the step from 10 to 20, its highest value; three times up then moves y by
  // 60, from 100 to 160. PgUp commits that before Esc leaves.
  EXPECT_EQ(EDITOR_ESC, Lauf("key F3\nkey F3\nkey F3\nkey F3\nkey F3\nkey F3\nkey F3\nkey F3\n"
                             "key F3\nkey F3\nkey Up\nkey Up\nkey Up\nkey PgUp\nkey Esc\n"));
  EXPECT_EQ(160, Koo[kBild]->y[0]);
  EXPECT_EQ(0, leuchtend(100, 100));
  EXPECT_GT(leuchtend(100, 160), 0);
}

TEST_F(Editor, RightButtonSelectsTheHigherOfTwoFieldsLeftButtonDragsIt) {
  Feld(3, 100, 100, 33);
  // The point (125, 105) lies in both fields, so the choice between them falls to the higher entry
  // number.
  Feld(7, 120, 105, 77);  // overlaps entry 3
  // Field point (125, 105) is device row 199 - 105 = 94.
  EXPECT_EQ(EDITOR_EINFG, Lauf("mouse 125 94\npress right\nwait 50\nrelease\n"
                               "key Alt+B\n"
                               "press left\nwait 50\nmouse 200 49\nwait 50\nrelease\n"
                               "key Ins\n"));
  // Alt+B after the right click shows which entry was selected: only entry 7 got wider.
  EXPECT_EQ(2, Koo[kBild]->Breite[7]);
  EXPECT_EQ(1, Koo[kBild]->Breite[3]);
  // The field's anchor lands on the pointer itself. It was grabbed 5 pixels right of its x 120,
  // yet ends at 200, not 195; row 49 gives y 150.
  EXPECT_EQ(200, Koo[kBild]->x[7]);
  EXPECT_EQ(kYmax - 49, Koo[kBild]->y[7]);
  EXPECT_EQ(100, Koo[kBild]->x[3]);
}

TEST_F(Editor, DisplaySwitchesAreOffDuringTheRunAndComeBackAfterIt) {
  // Two switches on and two off, so that setting all of them alike after the run would not pass as
  // restoring them.
  MnuMarker(MARKE_KANAELE, MNU_SETZEN);
  MnuMarker(MARKE_NAME, MNU_SETZEN);
  MnuMarker(MARKE_ZEIT, MNU_LOESCHEN);
  MnuMarker(MARKE_EINHEIT, MNU_LOESCHEN);
  // The channel mark would put "3: " before the value; a field at x 100
  // shows its value from x 100 on, in both cases the same pixels.
  Feld(0, 100, 100, 3);
  testing::SchirmFuellen(0);
  EXPECT_EQ(EDITOR_ESC, Lauf("key Esc\n"));
  // Kept as a copy, since the second run draws on the same screen.
  std::vector<uint8_t> mit_lauf = platform::GrafikSchirm().pixel;
  EXPECT_EQ(1, MnuMarker(MARKE_KANAELE, MNU_LESEN));
  EXPECT_EQ(1, MnuMarker(MARKE_NAME, MNU_LESEN));
  EXPECT_EQ(0, MnuMarker(MARKE_ZEIT, MNU_LESEN));
  EXPECT_EQ(0, MnuMarker(MARKE_EINHEIT, MNU_LESEN));

  MnuMarker(MARKE_KANAELE, MNU_LOESCHEN);
  MnuMarker(MARKE_NAME, MNU_LOESCHEN);
  // Both runs must start from the same screen, or the comparison would also see what was there
  // before.
  testing::SchirmFuellen(0);
  EXPECT_EQ(EDITOR_ESC, Lauf("key Esc\n"));
  EXPECT_EQ(mit_lauf, platform::GrafikSchirm().pixel) << "the marks did not reach the drawing";
}

TEST_F(Editor, T5LogsTheWorkingCopysMemory) {
  // Added to the bits from SetUp, so the mouse stays on; TearDown clears them all.
  kalmo::Test |= TEST_T5;
  EXPECT_EQ(EDITOR_ESC, Lauf("key Esc\n"));
  EXPECT_NE(std::string::npos, log_.Text().find("Freispeicher nach alloc '*HilfsKoo[]': $"));
}

using EditorTod = Editor;

// EXPECT_EXIT runs the statement in a child process, so the exit leaves the test program running.
// A Lauf that returned would fail the test.
TEST_F(EditorTod, AltXEndsTheProgramWithCodeZero) {
  EXPECT_EXIT(Lauf("key Alt+X\n"), ::testing::ExitedWithCode(0), "");
}

TEST_F(EditorTod, ChannelBeyondTheTableEndsTheProgram) {
  Feld(0, 100, 100, 3);
  // Channels run from 0 to MAX_KANAELE - 1, so this is the first one beyond the table.
  Koo[kBild]->Kanal[0] = MAX_KANAELE;
  // Code 9 is reached only if Lauf comes back, and so cannot be taken for the expected 1.
  EXPECT_EXIT(
      {
        Lauf("key Esc\n");
        std::exit(9);
      },
      ::testing::ExitedWithCode(1), "");
}

TEST_F(EditorTod, NoMemoryForTheWorkingCopyEndsTheProgram) {
  // The allocation failure is set inside the child, so it does not reach TearDown or later tests.
  // Code 2 tells lack of memory from the 1 of a bad channel.
  EXPECT_EXIT(
      {
        platform::SetzeBelegungsFehler(3);
        HilfsKooAnlegen();
        std::exit(9);
      },
      ::testing::ExitedWithCode(2), "");
}

}  // namespace
}  // namespace kalmo
