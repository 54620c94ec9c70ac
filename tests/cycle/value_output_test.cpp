/*
 * Checks how measured values appear on screen by comparing the pixel buffer of a 640 x 480 screen.
 * The fixture puts channel 5 into entry 0 of picture 0; a test then changes menu marks, type,
 * status or channel and calls either AusgabeMesswerte for the picture or AusgabeMesswertKanal for
 * one entry. Texts are checked against an image that the graphics kit draws itself, colours by
 * counting pixels. Tables, marks, screen and Flag are global, so SetUp builds them anew for each
 * test. The fixed-place test at the end uses no fixture and needs no value tables.
 */
#include "cycle/value_output.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../platform/graphics_test_support.h"
#include "model/menu_marks.h"
#include "model/options.h"
#include "model/status_bits.h"
#include "model/tables.h"
#include "model/time_functions.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/menu/menu_toolkit.h"
#include "startup/table_allocation.h"

namespace kalmo {
namespace {

using testing::ArbeitsOrdner;
using testing::FehlerProtokoll;

const MNU_ITEM kAnzeigen[] = {{200, "#Anzeigen", ""},  {201, "#Kanäle", ""}, {202, "#Zeit", ""},
                              {203, "#Infozeile", ""}, {206, "#Name", ""},   {207, "#Text", ""},
                              {208, "#Einheit", ""},   {0, nullptr, nullptr}};

class ValueOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    // Flag outlives a single test. The too-long-number bit must start clear, because one test
    // checks that it gets set and that its message is logged once.
    Flag = 0;
    testing::TreiberInstallieren(640, 480, 16, 6);
    skalierezeichenbereich(0, 2);
    SpeicherAlloc();
    SpeicherInit();
    MnuEinrichten(0, kAnzeigen);
    // All display switches start off, so a test gets only the parts it switches on itself.
    for (uint16_t id : {201, 202, 203, 206, 207, 208}) MnuMarker(id, MNU_LOESCHEN);
    KuerzelSatz& k = *Kuerzel[5];
    k.Typ = TYP_MESSWERT;
    std::strcpy(k.Einheit, "bar");
    std::strcpy(k.kks, "PT05");
    std::strcpy(k.Text, "Druck");
    std::strcpy(k.Ausgabe, "%6.2f");
    std::strcpy(k.EinText, "EIN");
    std::strcpy(k.AusText, "AUS");
    Werte[5]->Wert = 1.0f;
    Werte[5]->Status = GUT | GEAENDERT;
    KooSatz& z = *Koo[0];
    z.x[0] = 100;
    z.y[0] = 200;
    z.Kanal[0] = 5;
    z.Status[0] = 1;
    z.Breite[0] = 1;
    z.Hoehe[0] = 2;
    // Five different colours, so that the colour of a pixel tells which band the output chose.
    z.Farbe[0] = 10;
    z.FarbeOIG[0] = 12;
    z.FarbeOPG[0] = 14;
    z.FarbeUPG[0] = 9;
    z.FarbeUIG[0] = 13;
    // Same size as the entry's Breite 1 and Hoehe 2. Erwartet draws with whatever size and colour
    // are current, so a different size here could make equal texts differ.
    setzezeichenparameter(1, 2);
    setzefarbe(15);
    testing::SchirmFuellen(0);
  }
  void TearDown() override {
    MnuAllesEntfernen();
    SpeicherFree();
  }
  // The screen with only these texts drawn by the kit.
  std::vector<uint8_t> Erwartet(std::initializer_list<std::pair<int, const char*>> zeilen) {
    std::vector<uint8_t> jetzt = platform::GrafikSchirm().pixel;
    testing::SchirmFuellen(0);
    for (const auto& [y, t] : zeilen) text(100, y, t);
    std::vector<uint8_t> e = platform::GrafikSchirm().pixel;
    // The tested screen is put back because EXPECT_EQ may evaluate its arguments in either order,
    // and the other argument refers to this same buffer.
    platform::GrafikSchirm().pixel = jetzt;
    return e;
  }
  // Both members are constructed before SetUp and destroyed after TearDown, so folder and log
  // exist while the tables are set up and released.
  ArbeitsOrdner ordner_;
  FehlerProtokoll log_;
};

TEST_F(ValueOutput, TextsFollowTheSwitches) {
  // "%6.2f" pads 1.0 to the six characters "  1.00", hence three blanks after "5:". Messages show
  // no unit even with the unit switched on, and an undefined channel ignores both switches.
  struct Fall {
    int16_t typ;
    bool kanaele, einheit;
    uint16_t status;
    const char* text;
  } faelle[] = {
      {TYP_MESSWERT, false, false, 0, "  1.00"},
      {TYP_MESSWERT, true, false, 0, "5:   1.00"},
      {TYP_SKALIERT, true, true, 0, "5:   1.00 bar"},
      {TYP_MESSWERT, false, true, 0, "  1.00 bar"},
      {TYP_MELDUNG, true, false, MELDUNGEIN, "5: EIN"},
      {TYP_MELDUNG, false, true, 0, "AUS"},
      {TYP_UNDEFINIERT, true, true, 0, "n.c."},
  };
  for (const auto& f : faelle) {
    Kuerzel[5]->Typ = f.typ;
    Werte[5]->Status = f.status;
    MnuMarker(MARKE_KANAELE, f.kanaele ? MNU_SETZEN : MNU_LOESCHEN);
    MnuMarker(MARKE_EINHEIT, f.einheit ? MNU_SETZEN : MNU_LOESCHEN);
    testing::SchirmFuellen(0);
    // Called directly, the entry is drawn although its status lacks GEAENDERT; AusgabeMesswerte
    // does skip unchanged entries.
    AusgabeMesswertKanal(0, 5, 0);
    EXPECT_EQ(Erwartet({{200, f.text}}), platform::GrafikSchirm().pixel) << f.text;
  }
}

TEST_F(ValueOutput, ColourFollowsTheBand) {
  // GUT wins over a limit bit, and the outer limit wins over the inner one: UNTERUIG with UNTERUPG
  // gives 13, not 9. Messages borrow the limit colours, 14 for on and 9 for off. An undefined
  // channel gets 13 even with UEBEROIG set.
  struct Fall {
    int16_t typ;
    uint16_t status;
    uint8_t farbe;
  } faelle[] = {
      {TYP_MESSWERT, GUT | UEBEROPG, 10}, {TYP_MESSWERT, UNTERUIG | UNTERUPG, 13},
      {TYP_MESSWERT, UNTERUPG, 9},        {TYP_MESSWERT, UEBEROIG | UEBEROPG, 12},
      {TYP_MESSWERT, UEBEROPG, 14},       {TYP_SKALIERT, 0, 10},
      {TYP_MELDUNG, MELDUNGEIN, 14},      {TYP_MELDUNG, MELDUNGAUS, 9},
      {TYP_UNDEFINIERT, UEBEROIG, 13},
  };
  for (const auto& f : faelle) {
    Kuerzel[5]->Typ = f.typ;
    Werte[5]->Status = f.status | GEAENDERT;
    testing::SchirmFuellen(0);
    AusgabeMesswerte(0);
    long alle = 640 * 480 - testing::PixelAnzahl(0);
    // Without this check an empty screen would pass the next comparison as 0 equals 0.
    EXPECT_GT(alle, 0);
    EXPECT_EQ(alle, testing::PixelAnzahl(f.farbe)) << "status " << f.status;
  }
}

TEST_F(ValueOutput, UnchangedOrSwitchedOffEntriesAreNotDrawn) {
  MnuMarker(MARKE_INFOZEILE, MNU_SETZEN);
  Werte[5]->Status = GUT;
  AusgabeMesswerte(0);
  {
    std::vector<uint8_t> jetzt;
    AusgabeMesswerte(0);
    jetzt = platform::GrafikSchirm().pixel;
    testing::SchirmFuellen(0);
    gprintf(5, 5, "Bild-Nr.: %3d  Anzahl d. geaenderten Werte: %3d", 0, 0);
    EXPECT_EQ(platform::GrafikSchirm().pixel, jetzt) << "only the info line, counting 0";
  }
  // Now the value counts as changed, so only the entry's Status of 0 can keep it off the screen.
  Werte[5]->Status = GUT | GEAENDERT;
  Koo[0]->Status[0] = 0;
  testing::SchirmFuellen(0);
  MnuMarker(MARKE_INFOZEILE, MNU_LOESCHEN);
  AusgabeMesswerte(0);
  EXPECT_EQ(640 * 480, testing::PixelAnzahl(0));
}

TEST_F(ValueOutput, TenCharacterGuardRefusesLongValuesOnce) {
  Kuerzel[100]->Typ = TYP_MESSWERT;
  std::strcpy(Kuerzel[100]->Einheit, "bar");
  Werte[100]->Wert = 1234.56f;
  Koo[0]->Kanal[0] = 100;
  MnuMarker(MARKE_KANAELE, MNU_SETZEN);
  AusgabeMesswertKanal(0, 100, 0);
  AusgabeMesswertKanal(0, 100, 0);
  EXPECT_EQ(640 * 480, testing::PixelAnzahl(0)) << "\"100: 1234.56\" is 12 characters";
  EXPECT_TRUE(Flag & FLAG_ZAHL_ZU_LANG);
  std::string log = log_.Text();
  const char* zeile = "Es wurde versucht, eine zu lange Zahl auszugeben !";
  size_t erste = log.find(zeile);
  ASSERT_NE(std::string::npos, erste);
  EXPECT_EQ(std::string::npos, log.find(zeile, erste + 1)) << "written once per run";
  // With the unit on, the same value is drawn whole at 16 characters: the length guard does not
  // refuse this form.
  MnuMarker(MARKE_EINHEIT, MNU_SETZEN);
  AusgabeMesswertKanal(0, 100, 0);
  EXPECT_EQ(Erwartet({{200, "100: 1234.56 bar"}}), platform::GrafikSchirm().pixel);
}

TEST_F(ValueOutput, NameAndTextStandOneAndTwoCharacterHeightsBelow) {
  MnuMarker(MARKE_NAME, MNU_SETZEN);
  MnuMarker(MARKE_TEXT, MNU_SETZEN);
  AusgabeMesswertKanal(0, 5, 0);
  // Hoehe 2 makes characters 2 * 8 = 16 pixels high, so the name stands at 200 - 16 = 184 and the
  // text at 200 - 32 = 168.
  EXPECT_EQ(Erwartet({{200, "  1.00"}, {184, "PT05"}, {168, "Druck"}}),
            platform::GrafikSchirm().pixel);
  EXPECT_EQ(16, ZeichenHoehe(0, 0));
  Koo[0]->Hoehe[0] = 11;
  EXPECT_EQ(0, ZeichenHoehe(0, 0));
}

TEST_F(ValueOutput, ChannelNumberOutsideTheTableIsLoggedAndSkipped) {
  Koo[0]->Kanal[3] = 130;
  AusgabeMesswerte(0);
  EXPECT_NE(std::string::npos,
            log_.Text().find("Kanal > MAX_KANÄLE ! in AusgabeMesswert() ! bei i= 3 Kanal= 130 "
                             "Bild= 0"));
  AusgabeMesswerte(500);  // a phase without picture draws no fields
}

TEST_F(ValueOutput, OverlongFormattedTextIsCutToTheBuffer) {
  // 70 blocks, a new line and 79 blocks: 150 characters, of which the buffer
  // keeps 139, so 68 blocks stand on the second line.
  std::string lang = std::string(70, '\xDB') + "\n" + std::string(79, '\xDB');
  // At size 1 x 1 a block fills its whole 8 x 8 cell, 64 pixels. The longer line is 70 * 8 = 560
  // pixels wide, so the screen edge cuts nothing and only the buffer limits the count.
  setzezeichenparameter(1, 1);
  gprintf(0, 200, "%s", lang.c_str());
  EXPECT_EQ((70 + 68) * 64, testing::PixelAnzahl(15));
}

}  // namespace
}  // namespace kalmo

namespace kalmo {
namespace {

// Pixels a text leaves on an empty screen.
long Gezeichnet(int x, int y, const std::string& t) {
  // The count covers the whole screen, so anything drawn earlier must go first.
  testing::SchirmFuellen(0);
  text(x, y, t.c_str());
  return 640 * 480 - testing::PixelAnzahl(0);
}

// The fixed places of the program's lines show their text whole on 640 x 480
// in both coordinate systems: nothing is clipped compared with the middle.
TEST(FixedPlaces, TextsAtTheirPlacesAreWholeOn640x480) {
  ArbeitsOrdner ordner;
  testing::TreiberInstallieren(640, 480, 16, 6);
  skalierezeichenbereich(0, 2);
  setzefarbe(15);
  // Full blocks leave no gaps, so each clipped pixel row or column lowers the count.
  const std::string zeile(60, '\xDB');
  struct Ort {
    int x, y, breite, hoehe;
  } orte[] = {{5, 5, 1, 2},   {1, 479 - 15, 1, 2}, {10, 10, 2, 2},
              {20, 20, 2, 2}, {30, 30, 2, 2},      {30, 30, 2, 2}};
  for (int system : {0, 1}) {
    setzekoordinatensystem(system);
    for (const auto& o : orte) {
      setzezeichenparameter(o.breite, o.hoehe);
      // As many blocks as fit to the right of x, at most 60. For x = 10 and width 2 that is 629 /
      // 16 = 39 blocks, ending at 10 + 624 = 634.
      std::string t = zeile.substr(0, (639 - o.x) / (8 * o.breite));
      EXPECT_EQ(Gezeichnet((640 - 8 * o.breite * static_cast<int>(t.size())) / 2, 240, t),
                Gezeichnet(o.x, o.y, t))
          << "system " << system << " at " << o.x << "," << o.y;
    }
    // The clock, in the size a value output leaves behind.
    setzezeichenparameter(1, 2);
    testing::SchirmFuellen(0);
    ZeitIGAusgabe();
    long uhr = 640 * 480 - testing::PixelAnzahl(0);
    char erwartet[40];
    // ZeitHeute is read after the clock was drawn, so the expected text uses the time that call
    // left there.
    std::snprintf(erwartet, sizeof erwartet, "Zeit:  %02d:%02d:%02d", ZeitHeute.tm_hour,
                  ZeitHeute.tm_min, ZeitHeute.tm_sec);
    EXPECT_EQ(Gezeichnet(200, 240, erwartet), uhr) << "clock in system " << system;
  }
}

}  // namespace
}  // namespace kalmo
