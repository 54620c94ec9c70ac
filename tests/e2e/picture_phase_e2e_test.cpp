// Picture phases of the built kalmo on a copy of the demo installation, driven
// by input scripts under the headless presenter: which picture each
// screenshot shows, the switch lines of -b, the state protocol and the
// colours of the values on a picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../support/log_fixture.h"
#include "demo_run.h"

namespace kalmo::testhilfe {
namespace {

// The picture names in the -b switch lines of a log, in order.
std::vector<int> Umschaltungen(const std::string& log, const std::string& kopf) {
  std::vector<int> bilder;
  for (size_t p = log.find(kopf); p != std::string::npos; p = log.find(kopf, p + 1))
    bilder.push_back(std::stoi(log.substr(p + kopf.size(), 5)));
  return bilder;
}

// The file each shot "s<i>.png" shows, for i from 0 to n - 1.
std::vector<std::string> Gezeigt(const TempVerzeichnis& dir, int n) {
  std::vector<std::string> namen;
  for (int i = 0; i < n; ++i) {
    Schirmfoto f;
    const std::string datei = "s" + std::to_string(i) + ".png";
    namen.push_back(f.Lesen(dir.Datei(datei)) ? GezeigtesBild(dir, f, DemoBilder())
                                              : "no " + datei);
  }
  return namen;
}

struct Schritt {
  const char* taste;
  const char* bild;  // the picture file shown after the key
};

// Keys and what they show, each followed by a shot once the phase has drawn.
std::string Schritte(const std::vector<Schritt>& schritte, int warten_ms, int erster = 0) {
  std::string s;
  for (size_t i = 0; i < schritte.size(); ++i) {
    s += std::string("key ") + schritte[i].taste + "\nwait " + std::to_string(warten_ms) +
         "\nscreenshot s" + std::to_string(erster + static_cast<int>(i)) + ".png\n";
  }
  return s;
}

std::vector<std::string> Erwartet(const char* erstes, const std::vector<Schritt>& schritte) {
  std::vector<std::string> namen;
  if (erstes) namen.emplace_back(erstes);
  for (const Schritt& s : schritte) namen.emplace_back(s.bild);
  return namen;
}

TEST(PicturePhaseE2e, StartPictureOfTheCommandLineIsShownBeforeTheMenu) {
  TempVerzeichnis dir;
  DemoKopieren(dir);
  auto e =
      DemoLauf(dir, std::string("wait 1500\nscreenshot s0.png\n") + kEscUndEnde, {"BILD=2", "-b"});
  EXPECT_EQ(0, e.exit_code) << e.ausgabe;
  EXPECT_EQ(std::vector<std::string>{"KESSEL.PCX"}, Gezeigt(dir, 1));
  const std::string log = dir.Lesen("Fehler.kal");
  EXPECT_EQ((std::vector<int>{2}), Umschaltungen(log, "> Es wurde das Bild: "));
  EXPECT_NE(std::string::npos, log.find("Fehler- File End "));
}

TEST(PicturePhaseE2e, PictureAndPageKeysOverAPictureListWithHoles) {
  // Pictures 0, 1 and 5 on the keys 1, 2 and 6; entries 2 to 4 hold none.
  TempVerzeichnis dir;
  DemoKopieren(dir);
  dir.Schreiben("DefBild.kal",
                "Uebersicht UEBERSIC.PCX 49 \nSpeisewasser SPEISEW.PCX 50 \n"
                "Leer LEER2.PCX 65535 \nLeer LEER3.PCX 65535 \nLeer LEER4.PCX 65535 \n"
                "Meldungen MELDUNG.PCX 54 \n");
  const std::vector<Schritt> schritte = {
      {"PgDn", "UEBERSIC.PCX"},  // from 5: entry 4 is a hole, so the lowest, not 1
      {"PgDn", "MELDUNG.PCX"},   // from 0: the highest
      {"PgUp", "UEBERSIC.PCX"},  // from 5: past the highest, the lowest
      {"PgUp", "SPEISEW.PCX"},   // from 0: 1
      {"PgUp", "UEBERSIC.PCX"},  // from 1: entry 2 is a hole, the lowest
      {"End", "MELDUNG.PCX"},    // the last defined picture
      {"Home", "UEBERSIC.PCX"},  // picture 49 is not defined: the lowest
      {"2", "SPEISEW.PCX"},      // picture keys
      {"z", "SPEISEW.PCX"},      // a key without picture keeps the picture
      {"6", "MELDUNG.PCX"},
  };
  auto e =
      DemoLauf(dir, "wait 1000\nscreenshot s0.png\n" + Schritte(schritte, 1200, 1) + kEscUndEnde,
               {"BILD=5", "-b"});
  EXPECT_EQ(0, e.exit_code) << e.ausgabe;
  EXPECT_EQ(Erwartet("MELDUNG.PCX", schritte), Gezeigt(dir, static_cast<int>(schritte.size()) + 1));

  const std::string log = dir.Lesen("Fehler.kal");
  // Switch lines only for the start picture and the picture keys.
  EXPECT_EQ((std::vector<int>{5, 1, 5}), Umschaltungen(log, "> Es wurde das Bild: "));
  // Every other key is one that does not steer (page keys included).
  EXPECT_EQ(8, Anzahl(log, "> Diese Taste steuert nicht !\n"));
  EXPECT_NE(std::string::npos, log.find("> Es wurde eine Taste ohne Bild bet\x84tigt (329='I')\n"));
  EXPECT_NE(std::string::npos, log.find("> Es wurde eine Taste ohne Bild bet\x84tigt (122='z')\n"));
}

TEST(PicturePhaseE2e, HelpPicturesPageRoundAndTheFirstEscapeKeepsThePhase) {
  // Help1 to Help3 exist: 504 and 510 cannot be shown, which costs a second
  // with Help1 shown after it.
  TempVerzeichnis dir;
  DemoKopieren(dir);
  const std::vector<Schritt> schritte = {
      {"F1", "Help1.pcx"},     {"PgUp", "Help2.pcx"},
      {"PgUp", "Help3.pcx"},   {"PgUp", "Help1.pcx"},  // 504 is missing
      {"PgDn", "Help3.pcx"},                           // from 504 back to 503
      {"F1", "Help1.pcx"},     {"PgDn", "Help1.pcx"},  // below 501 is 510, missing
      {"Esc", "UEBERSIC.PCX"},                         // the picture again
      {"PgUp", "SPEISEW.PCX"},                         // and its phase still runs
  };
  auto e = DemoLauf(dir, "wait 1000\n" + Schritte(schritte, 1500) + kEscUndEnde, {"BILD=0", "-b"});
  EXPECT_EQ(0, e.exit_code) << e.ausgabe;
  EXPECT_EQ(Erwartet(nullptr, schritte), Gezeigt(dir, static_cast<int>(schritte.size())));
  const std::string log = dir.Lesen("Fehler.kal");
  EXPECT_NE(std::string::npos,
            log.find("> Das Bild 3  mit dem Filename 'Help4.pcx' ist nicht vorhanden !!\n"));
  EXPECT_NE(std::string::npos,
            log.find("> Das Bild 9  mit dem Filename 'Help10.pcx' ist nicht vorhanden !!\n"));
  // One phase, whose picture the page key switched; the second Esc ended it,
  // the menu came back and F3 ended the run.
  EXPECT_EQ((std::vector<int>{0}), Umschaltungen(log, "> Es wurde das Bild: "));
  EXPECT_NE(std::string::npos, log.find("Fehler- File End "));
}

TEST(PicturePhaseE2e, F2TwiceWritesTheLongAndTheShortBlock) {
  TempVerzeichnis dir;
  DemoKopieren(dir);
  DemoWerteSchreiben(dir, {{0, 1000}, {1, 102.5f}, {4, 1}, {5, 0}, {35, 12.34f}});
  auto e =
      DemoLauf(dir, std::string(kNurWerteFile) +
                        "key 1\nwait 1000\nkey F2\nwait 700\nkey F2\nwait 300\n" + kEscUndEnde);
  EXPECT_EQ(0, e.exit_code) << e.ausgabe;
  const std::vector<std::string> z = Zeilen(dir.Lesen("ZuSt.Kal"));
  // Date line, column head and 36 channels; empty line, dashes, date and 36.
  ASSERT_EQ(2u + 36 + 3 + 36, z.size()) << dir.Lesen("ZuSt.Kal");
  const std::regex datum(R"(\d\d\.\d\d\.1\d\d,\d\d:\d\d:\d\d)");
  EXPECT_TRUE(std::regex_match(z[0], datum)) << z[0];
  EXPECT_EQ("  KKS- Zeichen       Kanal   Wert/Zustand", z[1]);
  EXPECT_EQ("", z[38]);
  EXPECT_EQ(std::string(66, '-'), z[39]);
  EXPECT_TRUE(std::regex_match(z[40], datum)) << z[40];

  struct Fall {
    int kanal;
    const char* lang;  // line of the first block
    const char* kurz;  // line of the second
  };
  const Fall faelle[] = {
      {0, "1LAA10CL001             0:    1000  ", "  0:   1000  "},      // %6.0f
      {1, "1LAA10CT001             1:   102.5  ", "  1:  102.5  "},      // %6.1f
      {4, "1LAC10AP001             4:  L\x84uft  ", "  4: L\x84uft  "},  // on
      {5, "1LAC20AP001             5:  Steht  ", "  5: Steht  "},        // off
      {35, "1MKA10CE001            35:    12.3  ", " 35:   12.3  "},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(f.lang, z[2 + f.kanal]) << f.kanal;
    EXPECT_EQ(f.kurz, z[41 + f.kanal]) << f.kanal;
  }
  EXPECT_EQ(2, Anzahl(dir.Lesen("Fehler.kal"), "Es wurde ein Zustandsprotokoll ausgegeben !\n"));
}

TEST(PicturePhaseE2e, SequenceControlOfTheCommandLineToursPicturesInScriptOrder) {
  TempVerzeichnis dir;
  DemoKopieren(dir);
  // Picture 1 at once, 3 two seconds after the DELAY line, then 0; after the
  // last line one period reads the end of the file, the next one START()
  // again, and picture 1 follows: about ten seconds for the round.
  dir.Schreiben("AbLauf.Kal",
                "START()\nBILDAUFSCHALTEN(1)\nDELAY(2)\nBILDAUFSCHALTEN(3)\n"
                "BILDAUFSCHALTEN(0)\n");
  auto e = DemoLauf(dir, std::string("wait 3200\nscreenshot s0.png\nwait 8300\n") + kEscUndEnde,
                    {"-ablauf", "-b"});
  EXPECT_EQ(0, e.exit_code) << e.ausgabe;
  const std::string log = dir.Lesen("Fehler.kal");
  std::vector<int> bilder = Umschaltungen(log, "> Von der Ablaufsteuerung wurde ein Bild: ");
  ASSERT_GE(bilder.size(), 4u) << log;
  bilder.resize(4);
  EXPECT_EQ((std::vector<int>{1, 3, 0, 1}), bilder);
  // The phase starts without a picture; 3.2 s in, the tour shows picture 3.
  EXPECT_EQ((std::vector<int>{500}), Umschaltungen(log, "> Es wurde das Bild: "));
  EXPECT_EQ(std::vector<std::string>{"DAMPF.PCX"}, Gezeigt(dir, 1));
}

// A value field of the overview and the colour column its value selects.
struct BandFall {
  int kanal;
  float wert;
  int spalte;  // colour column of the coordinate list: 0 normal, 1 OIG, 2 OPG, 3 UPG, 4 UIG
};

// The field (x, y) and the five colours of channel k on picture 0 of the
// demo's coordinate list; false when the channel has no field there.
bool Feld(const std::string& liste, int k, int* x, int* y, int farben[5]) {
  std::istringstream in(liste);
  int bild, eintrag, kanal, status, breite, hoehe;
  while (in >> bild >> eintrag >> *x >> *y >> kanal >> status >> breite >> hoehe >> farben[0] >>
         farben[1] >> farben[2] >> farben[3] >> farben[4]) {
    if (bild == 0 && kanal == k && status > 0) return true;
  }
  return false;
}

TEST(PicturePhaseE2e, ValuesOnTheOverviewHaveTheColourOfTheirBand) {
  // Limits: 0 level 400/600/1400/1600, 8 flame temperature 800/900/1150/1250,
  // 15 drum pressure 30/35/45/48, 16 header pressure 28/30/42/45, 17 steam
  // temperature 380/400/450/470; 9 flame and 30 collective fault messages.
  const BandFall faelle[] = {{0, 1000, 0}, {8, 1200, 2}, {15, 50, 1}, {16, 20, 4},
                             {17, 390, 3}, {9, 1, 2},    {30, 0, 3}};
  TempVerzeichnis dir;
  DemoKopieren(dir);
  std::map<int, double> werte;
  for (const BandFall& f : faelle) werte[f.kanal] = f.wert;
  DemoWerteSchreiben(dir, werte);
  auto e = DemoLauf(
      dir, std::string(kNurWerteFile) + "key 1\nwait 1500\nscreenshot s0.png\n" + kEscUndEnde);
  EXPECT_EQ(0, e.exit_code) << e.ausgabe;
  Schirmfoto foto;
  ASSERT_TRUE(foto.Lesen(dir.Datei("s0.png")));
  const Schirmfoto bild = PcxAlsFoto(dir.Datei("UEBERSIC.PCX"));
  ASSERT_EQ(640, foto.breite);
  ASSERT_EQ(480, foto.hoehe);
  ASSERT_EQ(640, bild.breite);

  const std::string pcx = dir.Lesen("UEBERSIC.PCX");
  platform::PcxBild kopf;
  ASSERT_EQ(
      0, platform::PcxKopfLesen(reinterpret_cast<const uint8_t*>(pcx.data()), pcx.size(), &kopf));
  const std::string liste = dir.Lesen("DefKoo.kal");
  for (const BandFall& f : faelle) {
    int x = 0, y = 0, farben[5];
    ASSERT_TRUE(Feld(liste, f.kanal, &x, &y, farben)) << f.kanal;
    const uint32_t band = Rgb(kopf.palette[farben[f.spalte]]);
    const uint32_t grund = Rgb(kopf.palette[0]);
    // Seven characters of 8 x 16 pixels on the field's base line: what the
    // value changed on the picture is glyphs in the band's colour on colour 0.
    std::map<uint32_t, long> neu =
        NeueFarben(foto, bild, x, 479 - (y + 13), x + 7 * 8 - 1, 479 - (y - 2));
    EXPECT_GT(neu[band], 20) << "channel " << f.kanal;
    for (const auto& [farbe, anzahl] : neu)
      EXPECT_TRUE(farbe == band || farbe == grund)
          << "channel " << f.kanal << ": " << anzahl << " pixels of " << std::hex << farbe;
  }
}

}  // namespace
}  // namespace kalmo::testhilfe
