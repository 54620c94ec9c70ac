// The main menu's dispatch: the marks of every item, the order of chosen
// items and picture keys, the clock, the windows and the end.
#include "startup/main_menu.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "../platform/fake_clock.h"
#include "../platform/toolkit_test_support.h"
#include "../support/log_fixture.h"
#include "cycle/archive.h"
#include "installation/definition_lists.h"
#include "logging/info_line.h"
#include "logging/message_protocol.h"
#include "model/options.h"
#include "model/tables.h"
#include "platform/display/input_events.h"
#include "platform/display/teletype.h"
#include "platform/menu/menu_toolkit.h"
#include "platform/os/clock.h"
#include "sources/piezograph.h"
#include "startup/menu_tables.h"

namespace kalmo {
namespace {

using testing::Skript;
using testing::Zeile;

// The choices of data source, kept apart from the display switches below so that a test can show
// one group unchanged while the other moves.
const std::vector<uint16_t> kQuellen = {401, 402, 403, 404, 405, 406, 407};
const std::vector<uint16_t> kAnzeigen = {201, 202, 203, 206, 207, 208};

// Reads the marks with MNU_LESEN, which leaves them as they are. Comparing the whole set also
// catches a mark that is set but should not be.
std::set<uint16_t> GesetzteMarken(const std::vector<uint16_t>& ids) {
  std::set<uint16_t> s;
  for (uint16_t id : ids)
    if (MnuMarker(id, MNU_LESEN)) s.insert(id);
  return s;
}

// Info line without its two leading columns and trailing blanks; a blank row gives an empty
// string.
std::string InfoZeile() {
  std::string z = Zeile(24);
  while (!z.empty() && z.back() == ' ') z.pop_back();
  return z.size() > 2 ? z.substr(2) : "";
}

// The event of a chosen menu item: value initialisation leaves the key code at 0, and only wOption
// tells it from a key press.
EVENT Gewaehlt(uint16_t id) {
  EVENT e{};
  e.wArt = EVT_TASTE;
  e.wOption = id;
  return e;
}

class Hauptmenue : public testhilfe::ImTempVerzeichnis {
 protected:
  // The picture list is read before the menus are built, and the menus are removed first so that
  // marks from an earlier test cannot survive. The info line starts with INFO_MENUE, which later
  // checks compare against.
  void SetUp() override {
    ImTempVerzeichnis::SetUp();
    TabellenAnlegen();
    // Picture 0 answers to no key a keyboard gives in the main loop (0 is
    // what a chosen item carries), picture 1 to "1".
    dir_.Schreiben("DefBild.kal", "Kessel KESSEL.PCX 0 \nTurbine TURBINE.PCX 49 \n");
    BilderListeLesen();
    MnuAllesEntfernen();
    MenueTabellenEinrichten();
    platform::SetzeUhr(&uhr_);
    platform::SetzeKonsolenZiel(&fernschreiber_);
    FehlerFileOeffnen();
    InfoAusgabe("%s", INFO_MENUE);
  }
  void TearDown() override {
    // Both calls are toggles, so each is made only while its file is open; otherwise the clean-up
    // would open what it means to close.
    if (MeldeProtokollOffen()) OpenCloseMeldeProtokoll();
    if (ArchivFile1) ArchivUmschalten();
    Skript::Ende();
    MnuAllesEntfernen();
    platform::SetzeKonsolenZiel(nullptr);
    platform::SetzeUhr(nullptr);
    ImTempVerzeichnis::TearDown();
  }
  testing::FakeClock uhr_;
  platform::Fernschreiber fernschreiber_;
};

TEST_F(Hauptmenue, DataSourceChoicesGiveTheirMarkCombinations) {
  struct Fall {
    const char* name;
    std::vector<uint16_t> wahl;
    std::set<uint16_t> marken;
  };
  // The order of choices matters. From the start mark 401, 405 then 404 leaves both set, while 404
  // then 405 leaves only 405. Choosing 404 twice leaves no source marked at all; 401 does not come
  // back by itself.
  const Fall faelle[] = {
      {"start", {}, {401}},
      {"module after simulation", {401, 403}, {403}},
      {"values file while program", {405, 404}, {404, 405}},
      {"program while values file", {404, 405}, {405}},
      {"values file again clears it", {404, 404}, {}},
      {"program again clears it", {405, 405}, {}},
      {"simulation after both", {405, 404, 401}, {401}},
      {"values file clears the module", {403, 404}, {404}},
      {"not implemented ones change nothing", {404, 406, 407}, {404}},
  };
  for (const Fall& f : faelle) {
    // Building the menus anew brings back the start mark 401, so no case depends on the one before
    // it.
    MnuAllesEntfernen();
    MenueTabellenEinrichten();
    for (uint16_t id : f.wahl) HauptmenuePunkt(id);
    EXPECT_EQ(GesetzteMarken(kQuellen), f.marken) << f.name;
  }
}

TEST_F(Hauptmenue, PiezographChoiceSetsUpItsLineEveryTime) {
  // The recorder's line on a pty of the test's own.
  int herr = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(herr, 0);
  ASSERT_EQ(::grantpt(herr), 0);
  ASSERT_EQ(::unlockpt(herr), 0);
  // The test holds the master side of the pty; the variable gives the program the name of the
  // other side to open as its line.
  setenv("KALMO_COM1", ::ptsname(herr), 1);
  HauptmenuePunkt(404);
  HauptmenuePunkt(402);
  EXPECT_EQ(GesetzteMarken(kQuellen), (std::set<uint16_t>{402}));
  EXPECT_TRUE(PiezoEingerichtet());
  // Drops the set-up while mark 402 stays, so the next choice has to set up the line again. Unlike
  // 404, a repeated choice does not clear the mark.
  DatenVomPiezoReset();
  HauptmenuePunkt(402);  // chosen while already the source
  EXPECT_EQ(GesetzteMarken(kQuellen), (std::set<uint16_t>{402}));
  EXPECT_TRUE(PiezoEingerichtet());
  DatenVomPiezoReset();
  // The environment belongs to the whole process, so a later test would otherwise find the name of
  // a closed pty.
  unsetenv("KALMO_COM1");
  ::close(herr);
}

// With 201 and 206 on, item 209 turns exactly the other four on, and a second 209 brings back the
// first two. It inverts each switch instead of setting all to one state.
TEST_F(Hauptmenue, AllOnOffInvertsEachSwitchAndTogglesTheProtocol) {
  HauptmenuePunkt(201);
  HauptmenuePunkt(206);
  HauptmenuePunkt(209);
  EXPECT_EQ(GesetzteMarken(kAnzeigen), (std::set<uint16_t>{202, 203, 207, 208}));
  EXPECT_TRUE(MeldeProtokollOffen());
  // Through 209 the protocol opens without the mark of its own item 302 following.
  EXPECT_EQ(MnuMarker(302, MNU_LESEN), 0);
  HauptmenuePunkt(209);
  EXPECT_EQ(GesetzteMarken(kAnzeigen), (std::set<uint16_t>{201, 206}));
  EXPECT_FALSE(MeldeProtokollOffen());
  EXPECT_EQ(MnuMarker(302, MNU_LESEN), 0);
}

// Each step checks the menu mark and the real state of the output together, since one could change
// without the other.
TEST_F(Hauptmenue, OutputItemsSwitchTheirFilesWithTheirMarks) {
  dir_.Schreiben("Archiv.kal", "vorher\n");
  struct Schritt {
    uint16_t id;
    int marke;
    bool offen;
  };
  // The ASCII archive: opened, closed, opened again.
  for (const Schritt& s : {Schritt{301, 1, true}, Schritt{301, 0, false}, Schritt{301, 1, true}}) {
    HauptmenuePunkt(s.id);
    EXPECT_EQ(MnuMarker(301, MNU_LESEN), s.marke);
    EXPECT_EQ(ArchivFile1 != nullptr, s.offen);
  }
  // The loop ends with the archive open, so it is closed here before its contents are read.
  ArchivUmschalten();
  EXPECT_EQ(dir_.Lesen("Archiv.kal"), "vorher\n");  // appended to, never emptied

  for (const Schritt& s : {Schritt{302, 1, true}, Schritt{302, 0, false}}) {
    HauptmenuePunkt(s.id);
    EXPECT_EQ(MnuMarker(302, MNU_LESEN), s.marke);
    EXPECT_EQ(MeldeProtokollOffen(), s.offen);
  }
  EXPECT_TRUE(dir_.Vorhanden("Prot.kal"));

  // Item 303 has no file; its mark has to agree with the TEST_ABLAUF bit in Test.
  for (int marke : {1, 0}) {
    HauptmenuePunkt(303);
    EXPECT_EQ(MnuMarker(303, MNU_LESEN), marke);
    EXPECT_EQ((kalmo::Test & TEST_ABLAUF) != 0, marke == 1);
  }
}

TEST_F(Hauptmenue, IdsWithoutActionChangeNothing) {
  // One display mark is set beforehand, so an id that wrongly clears marks shows up as well as one
  // that sets them.
  HauptmenuePunkt(201);
  for (uint16_t id : {0, 200, 300, 400, 1000 - 1, 1050, 31000, 31005, 65535}) {
    HauptmenuePunkt(id);
    EXPECT_EQ(GesetzteMarken(kAnzeigen), (std::set<uint16_t>{201})) << id;
    EXPECT_EQ(GesetzteMarken(kQuellen), (std::set<uint16_t>{401})) << id;
    EXPECT_EQ(InfoZeile(), INFO_MENUE) << id;
  }
}

// Each case starts from a cleared mark 201 and the plain info line. INFO_MENUE_ENDE afterwards
// shows that a picture phase has run, and the mark shows that the menu item has acted.
TEST_F(Hauptmenue, ChosenItemGoesBeforeThePictureKeys) {
  struct Fall {
    const char* name;
    EVENT e;
    int marke_201;
    std::string info;
  };
  EVENT taste_1 = testing::Taste('1');
  EVENT fremde_taste = testing::Taste('z');
  // If the key were looked up first, the chosen item 201 with its code 0 would start picture 0 and
  // leave its mark clear.
  const Fall faelle[] = {
      // The item comes with key code 0, which is picture 0's key here.
      {"chosen item", Gewaehlt(201), 1, INFO_MENUE},
      {"picture key", taste_1, 0, INFO_MENUE_ENDE},
      {"key without picture", fremde_taste, 0, INFO_MENUE},
      {"picture item", Gewaehlt(1001), 0, INFO_MENUE_ENDE},
  };
  // A picture phase without graphics, left by the Escape waiting for it.
  kalmo::Test |= TEST_T8_2;
  for (const Fall& f : faelle) {
    MnuMarker(201, MNU_LOESCHEN);
    InfoAusgabe("%s", INFO_MENUE);
    // A case without a phase leaves its Escape waiting. The queue is emptied and given exactly
    // one, so the check at the end of the loop speaks for this case alone.
    platform::EingabeZuruecksetzen();
    platform::MeldeTaste(T_ESC, 0);
    HauptmenueEreignis(f.e);
    EXPECT_EQ(MnuMarker(201, MNU_LESEN), f.marke_201) << f.name;
    EXPECT_EQ(InfoZeile(), f.info) << f.name;
    // Only a phase takes the Escape.
    EXPECT_EQ(platform::EreignisWartet(), f.info == INFO_MENUE) << f.name;
  }
  platform::EingabeZuruecksetzen();
}

TEST_F(Hauptmenue, EmptyEventWritesTheClockFromColumn56) {
  MnuAktivieren(0);
  // Column 60 lies inside the clock, which takes columns 56 to 63; its attribute is noted before
  // the first write.
  const uint8_t leiste = testing::AttributBei(60, 0);
  HauptmenueEreignis(EVENT{});
  struct tm t = platform::LokaleZeit(uhr_.Jetzt());
  char erwartet[16];
  std::snprintf(erwartet, sizeof erwartet, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  EXPECT_EQ(Zeile(0).substr(56, 8), erwartet);
  EXPECT_EQ(testing::AttributBei(60, 0), leiste);  // in the bar's colours
  EXPECT_EQ(Zeile(0)[64], ' ');

  // The same second again leaves the screen alone; a clock that was
  // overwritten (by a window closing, say) is written anew.
  platform::TextSchirm().geaendert = false;
  HauptmenueEreignis(EVENT{});
  EXPECT_FALSE(platform::TextSchirm().geaendert);
  // Column 59 is the tens digit of the minutes. The second has not changed, so comparing times
  // alone would leave the 'x' standing; the screen itself has to be looked at.
  platform::ZelleSetzen(59, 0, 'x', leiste);
  HauptmenueEreignis(EVENT{});
  EXPECT_EQ(Zeile(0).substr(56, 8), erwartet);
}

// The screen is dumped before, during and after the call: the message has to be seen during the
// wait, and afterwards the text has to be exactly as before.
TEST_F(Hauptmenue, NotImplementedItemsShowTheirMessageForFourSeconds) {
  for (uint16_t id : {406, 407}) {
    std::vector<std::string> vorher = testing::TextDump();
    std::string waehrend;
    uhr_.waited_ms = 0;
    uhr_.on_wait = [&](uint32_t) {
      for (const std::string& z : testing::TextDump()) waehrend += z + "\n";
    };
    HauptmenuePunkt(id);
    // The callback holds a reference to a string local to this pass of the loop, so it is removed
    // before that string goes.
    uhr_.on_wait = nullptr;
    EXPECT_EQ(uhr_.waited_ms, 4000u) << id;
    EXPECT_NE(waehrend.find("Diese Funktion ist noch nicht implementiert."), std::string::npos)
        << id;
    EXPECT_EQ(testing::TextDump(), vorher) << id;
    EXPECT_EQ(GesetzteMarken(kQuellen), (std::set<uint16_t>{401})) << id;
  }
}

TEST_F(Hauptmenue, HelpKeyAndItemShowTheHelpWindow) {
  for (const EVENT& e : {testing::Taste(T_F1), Gewaehlt(31001)}) {
    // A text other than INFO_MENUE shows that the menu's line is written after the window closes,
    // not the earlier content put back.
    InfoAusgabe("%s", "irgendwas");
    Skript::Start({});  // Escape leaves the window
    HauptmenueEreignis(e);
    ASSERT_FALSE(Skript::schirme.empty());
    std::string fenster;
    for (const std::string& z : Skript::schirme.front()) fenster += z + "\n";
    EXPECT_NE(fenster.find("Hinweise zur Benutzung"), std::string::npos);
    EXPECT_NE(fenster.find("Kalmo Tastaturbelegung"), std::string::npos);
    EXPECT_EQ(Skript::schirme.front()[24].find_first_not_of(' ', 1), std::string::npos)
        << "info line emptied while the window is open";
    EXPECT_EQ(InfoZeile(), INFO_MENUE);
  }
}

// EXPECT_EXIT runs the handler in a child process, so the fixture lives on in the parent for the
// next case. The log is a file in the shared directory, which is how the parent can read the
// closing line a child wrote.
TEST_F(Hauptmenue, EndKeysAndEndItemEndTheProgramNormally) {
  for (const EVENT& e : {testing::Taste(T_F3), testing::Taste(T_ALT_X), Gewaehlt(210)}) {
    VorDemKind();
    EXPECT_EXIT(HauptmenueEreignis(e), ::testing::ExitedWithCode(0), "");
  }
  EXPECT_NE(FehlerFileLesen().find("Fehler- File End "), std::string::npos);
}

}  // namespace
}  // namespace kalmo
