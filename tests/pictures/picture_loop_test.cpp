// The picture phase driven by an input script: picture keys, page keys over a
// picture list with holes, the help pictures, the state protocol, the sequence
// control and the end of the phase.
#include "pictures/picture_loop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "../platform/graphics_test_support.h"
#include "model/status_bits.h"
#include "picture_phase_fixture.h"
#include "pictures/picture_overlay.h"
#include "platform/display/text_screen.h"
#include "platform/menu/text_video.h"

namespace kalmo::testhilfe {
namespace {

// Every picture of the small plant is one colour; colour index i has the
// palette entry below, so a screenshot names the picture it shows.
platform::Farbe PaletteFarbe(int i) {
  return platform::Farbe{static_cast<uint8_t>(i * 16), 100, static_cast<uint8_t>(255 - i * 16)};
}

void EinfarbigesBild(const std::string& name, int breite, int hoehe, uint8_t farbe) {
  std::vector<uint8_t> p(static_cast<size_t>(breite) * hoehe, farbe);
  std::vector<platform::Farbe> pal(256);
  for (int i = 0; i < 256; ++i) pal[i] = PaletteFarbe(i % 16);
  auto d = platform::PcxKodieren(p.data(), breite, hoehe, pal.data(), false);
  testing::DateiSchreiben(name, std::string(d.begin(), d.end()));
}

// The pictures 0, 1 and 5 with the keys a, b and f; 2 to 4 are holes; 6 has
// the key g and no file. Two help pictures; Help3.pcx is missing.
class KleineAnlage : public BilderPhase {
 protected:
  void SetUp() override {
    BilderPhase::SetUp();
    testing::DateiSchreiben("KLEIN.GTR", testing::TreiberText(64, 48, 16, 3));
    EinfarbigesBild("P0.PCX", 64, 48, 1);
    EinfarbigesBild("P1.PCX", 64, 48, 2);
    EinfarbigesBild("P5.PCX", 64, 48, 5);
    EinfarbigesBild("Help1.pcx", 64, 48, 11);
    EinfarbigesBild("Help2.pcx", 64, 48, 12);
    testing::DateiSchreiben("DefBild.kal",
                            "Null P0.PCX 97\nEins P1.PCX 98\nLeer X2.PCX 65535\n"
                            "Leer X3.PCX 65535\nLeer X4.PCX 65535\nFuenf P5.PCX 102\n");
    testing::DateiSchreiben("DefKKS.kal",
                            "K_MESS bar Druck 1 2 8 9 1 0 100 1 EIN AUS %6.3f\n"
                            "K_MELD - Pumpe 0 0 0.5 1 0 0 1 2 Laeuft Steht %6.2f\n"
                            "K_NC - Frei 0 0 0 0 0 0 1 4 EIN AUS %6.2f\n");
    testing::DateiSchreiben("DefKoo.kal", "");
    dir_.Schreiben(sim_out_file, "0 0 4.5\n1 0 1\n2 0 0\n");
  }

  // The values file as the only source.
  static void QuelleWerteFile() {
    MnuMarker(MARKE_SIMULATION, MNU_LOESCHEN);
    MnuMarker(MARKE_WERTE_FILE, MNU_SETZEN);
  }

  // Starts the plant with the switches, runs the phase on picture n with the
  // script and gives the colour index each screenshot "s<i>.png" shows.
  std::vector<int> Lauf(std::initializer_list<const char*> woerter, uint16_t n,
                        const std::string& skript, int fotos) {
    for (int i = 0; i < fotos; ++i)
      std::remove(dir_.Datei("s" + std::to_string(i) + ".png").c_str());
    Starten(woerter);
    QuelleWerteFile();
    Skript(skript);
    BilderSteuern(n);
    std::vector<int> gezeigt;
    for (int i = 0; i < fotos; ++i) {
      Schirmfoto f = Foto("s" + std::to_string(i) + ".png");
      gezeigt.push_back(f.pixel.empty() ? -1 : static_cast<int>((f.Hauptfarbe() >> 16) / 16));
    }
    return gezeigt;
  }
};

// One key, then a shot once the next pass has drawn.
std::string TasteUndFoto(const std::string& taste, int i) {
  return "key " + taste + "\nwait 1500\nscreenshot s" + std::to_string(i) + ".png\n";
}

struct UmschaltFall {
  const char* name;
  uint16_t start;
  std::vector<const char*> tasten;
  std::vector<int> farben;  // the picture's colour after each key
};

TEST_F(KleineAnlage, PictureAndPageKeysSwitchOverTheHoles) {
  const UmschaltFall faelle[] = {
      {"picture keys", 0, {"b", "f", "a"}, {2, 5, 1}},
      {"PgDn from 5 gives the lowest, not 1", 5, {"PgDn"}, {1}},
      {"PgUp from 1 wraps to the lowest", 1, {"PgUp"}, {1}},
      {"PgDn from 0 gives the highest", 0, {"PgDn"}, {5}},
      {"Home without picture 49 and End", 1, {"Home", "End"}, {1, 5}},
      {"keys without picture keep the picture", 1, {"z", "F12"}, {2, 2}},
  };
  for (const UmschaltFall& f : faelle) {
    SCOPED_TRACE(f.name);
    TearDown();
    SetUp();
    std::string s = "wait 1500\nscreenshot s0.png\n";
    for (size_t i = 0; i < f.tasten.size(); ++i)
      s += TasteUndFoto(f.tasten[i], static_cast<int>(i + 1));
    s += "key Esc\n";
    std::vector<int> erwartet = {f.start == 5 ? 5 : f.start + 1};
    erwartet.insert(erwartet.end(), f.farben.begin(), f.farben.end());
    EXPECT_EQ(erwartet,
              Lauf({"TREIBER=KLEIN.GTR", "-t10"}, f.start, s, static_cast<int>(erwartet.size())));
  }
}

TEST_F(KleineAnlage, SwitchLinesOnlyForPictureKeysAndKeysWithoutPictureWithB) {
  Lauf({"TREIBER=KLEIN.GTR", "-t10", "-b"}, 0, "key b\nwait 1500\nkey PgUp\nwait 1500\nkey Esc\n",
       0);
  const std::string log = Log();
  EXPECT_NE(std::string::npos, log.find("<KALBILD> Es wurde das Bild:    0  aufgeschaltet\n"));
  EXPECT_NE(std::string::npos, log.find("<KALBILD> Es wurde das Bild:    1  aufgeschaltet\n"));
  EXPECT_EQ(2, Anzahl(log, "Es wurde das Bild:")) << "PgUp writes no switch line";
  EXPECT_NE(std::string::npos,
            log.find("<KALBILD> Es wurde eine Taste ohne Bild betätigt (329='I')\n"
                     "<KALBILD> Diese Taste steuert nicht !\n"));
  EXPECT_EQ(1, Anzahl(log, "Diese Taste steuert nicht")) << "a picture key and Esc are silent";
}

TEST_F(KleineAnlage, MissingPictureEndsThePhaseAndTheMenuScreenComesBack) {
  testing::DateiSchreiben("DefBild.kal", "Null P0.PCX 97\nFehlt FEHLT.PCX 103\n");
  Lauf({"TREIBER=KLEIN.GTR", "-t10"}, 0, "key g\nwait 1500\nkey Esc\nkey Esc\n", 0);
  EXPECT_NE(std::string::npos,
            Log().find("Das Bild 1  mit dem Filename 'FEHLT.PCX' ist nicht vorhanden !!"));
  EXPECT_FALSE(platform::GrafikModusAktiv());
  // The menu screen: rows 1 to 23 shaded, the info line empty.
  const platform::TextBildschirm& t = platform::TextSchirm();
  for (int r : {1, 12, 23})
    for (int c : {0, 40, 79}) {
      EXPECT_EQ(177, t.zellen[r][c].zeichen) << r << "," << c;
      EXPECT_EQ(7, t.zellen[r][c].attribut) << r << "," << c;
    }
  EXPECT_NE(177, t.zellen[24][10].zeichen);
}

TEST_F(KleineAnlage, NumbersOutsideThePicturesReturnAtOnce) {
  Starten({"TREIBER=KLEIN.GTR", "-t10", "-b"});
  Skript("key Esc\n");
  VioSwza(0, 1, 80, 23, ' ', 7);
  for (uint16_t n : {50, 51, 499, 501, 65535}) BilderSteuern(n);
  EXPECT_EQ(std::string::npos, Log().find("Es wurde das Bild")) << "no phase was started";
  EXPECT_NE(177, platform::TextSchirm().zellen[5][5].zeichen) << "the menu screen was not redrawn";
}

TEST_F(KleineAnlage, HelpPicturesPageRoundAndTheirEscapeKeepsThePhase) {
  // 501 -> PgUp 502 -> PgUp 503 (missing: a second's pause, then 501) ->
  // PgDn 502 -> F1 501 -> PgDn 510 (missing, 501 shown) -> Esc: the picture
  // again; a second Esc ends the phase.
  std::string s = "key F1\nwait 200\nscreenshot s0.png\n";
  s += "key PgUp\nwait 200\nscreenshot s1.png\n";
  s += "key PgUp\nwait 500\nscreenshot s2.png\nwait 1000\nscreenshot s3.png\n";
  s += "key PgDn\nwait 200\nscreenshot s4.png\n";
  s += "key F1\nwait 200\nscreenshot s5.png\n";
  s += "key PgDn\nwait 1500\nscreenshot s6.png\n";
  s += "key Esc\nwait 1500\nscreenshot s7.png\nkey Esc\n";
  // The missing help 3 shows an empty screen with the message for the
  // second's pause: nothing of help 2 is left on it.
  EXPECT_EQ((std::vector<int>{11, 12, 0, 11, 12, 11, 11, 2}),
            Lauf({"TREIBER=KLEIN.GTR", "-t10"}, 1, s, 8));
  EXPECT_NE(std::string::npos, Log().find("Das Bild 2  mit dem Filename 'Help3.pcx'"));
  EXPECT_NE(std::string::npos, Log().find("Das Bild 9  mit dem Filename 'Help10.pcx'"));
  EXPECT_FALSE(platform::GrafikModusAktiv()) << "the second Esc ended the phase";
}

// A view over the picture that fills the screen with one colour and notes
// what it was given.
class FarbAnsicht : public BildUeberlagerung {
 public:
  void Oeffnen(uint16_t bild) override {
    geoeffnet.push_back(bild);
    setzefarbe(9);
    rechteck_voll(0, 0, maxbreite(), maxhoehe());
  }
  bool Ereignis(const EVENT& e) override {
    if (e.wArt == EVT_TASTE) tasten.push_back(e.wTaste);
    return !(e.wArt == EVT_TASTE && e.wTaste == T_ESC);
  }
  void NachZyklus() override { ++zyklen; }
  std::vector<uint16_t> geoeffnet;
  std::vector<uint16_t> tasten;
  int zyklen = 0;
};

TEST_F(KleineAnlage, AViewOverThePictureTakesTheKeysUntilItsEscapeAndTheCycleGoesOn) {
  FarbAnsicht ansicht;
  UeberlagerungAnmelden(T_F6, &ansicht);
  // F6 opens the view; b (a picture key) and PgUp go to the view; its Esc
  // shows picture 0 again, the second Esc ends the phase.
  std::string s = "wait 200\nkey F6\nwait 2500\nscreenshot s0.png\nkey b\nkey PgUp\n";
  s += "wait 300\nscreenshot s1.png\nkey Esc\nwait 1500\nscreenshot s2.png\nkey Esc\n";
  std::vector<int> farben = Lauf({"TREIBER=KLEIN.GTR", "-t10"}, 0, s, 3);
  UeberlagerungenVergessen();
  EXPECT_EQ((std::vector<int>{9, 9, 1}), farben);
  EXPECT_EQ((std::vector<uint16_t>{0}), ansicht.geoeffnet);
  EXPECT_EQ((std::vector<uint16_t>{'b', T_BILD_AUF, T_ESC}), ansicht.tasten);
  EXPECT_GE(ansicht.zyklen, 2) << "cycles went on while the view was open";
  EXPECT_FALSE(platform::GrafikModusAktiv()) << "the second Esc ended the phase";
}

TEST_F(KleineAnlage, APictureKeyStaysThePicturesKeyWhenAViewWantsIt) {
  FarbAnsicht ansicht;
  UeberlagerungAnmelden('b', &ansicht);
  std::vector<int> farben =
      Lauf({"TREIBER=KLEIN.GTR", "-t10"}, 0, "key b\nwait 1500\nscreenshot s0.png\nkey Esc\n", 1);
  UeberlagerungenVergessen();
  EXPECT_EQ((std::vector<int>{2}), farben);
  EXPECT_TRUE(ansicht.geoeffnet.empty());
}

TEST_F(KleineAnlage, F2TwiceWritesBothBlockFormsOfTheStateProtocol) {
  Lauf({"TREIBER=KLEIN.GTR", "-t10"}, 0,
       "wait 1500\nkey F2\nwait 1500\nkey F2\nwait 100\nkey Esc\n", 0);
  const std::string p = dir_.Lesen(zustands_file);
  const std::vector<std::string> z = Zeilen(p);
  ASSERT_EQ(11u, z.size()) << p;
  const std::regex datum(R"(\d\d\.\d\d\.127,\d\d:\d\d:\d\d)");
  EXPECT_TRUE(std::regex_match(z[0], datum)) << z[0];
  EXPECT_TRUE(std::regex_match(z[7], datum)) << z[7];
  EXPECT_EQ("  KKS- Zeichen       Kanal   Wert/Zustand", z[1]);
  EXPECT_EQ("K MESS                  0:   4.500  ", z[2]);
  EXPECT_EQ("K MELD                  1:  Laeuft  ", z[3]);
  EXPECT_EQ("K NC                    2:  n.c.  ", z[4]);
  EXPECT_EQ("", z[5]);
  EXPECT_EQ(std::string(66, '-'), z[6]);
  EXPECT_EQ("  0:  4.500  ", z[8]);
  EXPECT_EQ("  1: Laeuft  ", z[9]);
  EXPECT_EQ("  2: n.c.  ", z[10]);
  EXPECT_EQ(2, Anzahl(Log(), "Es wurde ein Zustandsprotokoll ausgegeben !"));
}

TEST_F(KleineAnlage, AltXEndsTheProgramFromThePicture) {
  EXPECT_EXIT(
      {
        Starten({"TREIBER=KLEIN.GTR", "-t10"});
        Skript("wait 1500\nkey Alt+x\n");
        VorDemKind();
        BilderSteuern(0);
        std::exit(7);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_NE(std::string::npos, FehlerFileLesen().find("Ende In mitten eines Bildes"));
}

TEST_F(KleineAnlage, PhaseWithoutPictureDrawsNothingUntilAKeyBringsOne) {
  const std::string s =
      "wait 3000\nkey Ins\nwait 1500\nkey f\nwait 1500\nscreenshot s0.png\nkey Esc\n";
  EXPECT_EQ(std::vector<int>{5}, Lauf({"TREIBER=KLEIN.GTR", "-t10", "-b", "-t2"}, 500, s, 1));
  const std::string log = Log();
  EXPECT_EQ(1, Anzahl(log, "Es wurde das Bild:  500  aufgeschaltet"))
      << "only the start line: Ins does nothing without a picture";
  const size_t bild5 = log.find("Es wurde das Bild:    5  aufgeschaltet");
  ASSERT_NE(std::string::npos, bild5);
  EXPECT_GT(log.find("Zyklen (Kanal"), bild5) << "no cycle ran before the picture came";
}

// The sequence control inside the phase, with a script of its own.
struct AblaufFall {
  const char* name;
  const char* ablauf;
  std::vector<int> bilder;  // the pictures the -b lines name, in order
  bool endet_selbst;        // the phase ends before the script's Esc
};

TEST_F(KleineAnlage, SequenceControlSwitchesPicturesInScriptOrder) {
  const AblaufFall faelle[] = {
      {"tour with rewind",
       "START()\nBILDAUFSCHALTEN(1)\nDELAY(2)\nBILDAUFSCHALTEN(5)\n"
       "BILDAUFSCHALTEN(0)\n",
       {1, 5, 0, 1},
       false},
      {"-1 switches nothing", "BILDAUFSCHALTEN(-1)\nDELAY(4)\nbildaufschalten(5)\n", {5, 5}, false},
      {"another negative number ends the phase", "BILDAUFSCHALTEN(-5)\n", {65531}, true},
      {"60 becomes 49, which has no picture", "BILDAUFSCHALTEN(60)\n", {49}, true},
  };
  for (const AblaufFall& f : faelle) {
    SCOPED_TRACE(f.name);
    TearDown();
    SetUp();
    dir_.Schreiben(ablauf_file, f.ablauf);
    const uint64_t beginn = uhr_.ms;
    Lauf({"TREIBER=KLEIN.GTR", "-t10", "-b", "-ablauf"}, 500, "wait 30000\nkey Esc\n", 0);
    EXPECT_EQ(f.endet_selbst, uhr_.ms - beginn < 30000) << uhr_.ms - beginn;
    std::vector<int> bilder;
    const std::string kopf = "Von der Ablaufsteuerung wurde ein Bild: ";
    const std::string log = Log();
    for (size_t p = log.find(kopf); p != std::string::npos; p = log.find(kopf, p + 1))
      bilder.push_back(std::stoi(log.substr(p + kopf.size(), 5)));
    bilder.resize(std::min(bilder.size(), f.bilder.size()));
    EXPECT_EQ(f.bilder, bilder);
  }
}

TEST_F(KleineAnlage, SequenceControlTimingAndMessagesWithT9) {
  dir_.Schreiben(ablauf_file, "START()\nBILDAUFSCHALTEN(1)\nDELAY(3)\nBILDAUFSCHALTEN(5)\n");
  // Picture 1 at the second pass (after the first pause, about 1 s); the
  // switch clears the all-values-drawn bit, so the third pass follows at once
  // with the DELAY line, and picture 5 comes at the first pass after 3 s more.
  EXPECT_EQ((std::vector<int>{2, 2, 5}),
            Lauf({"TREIBER=KLEIN.GTR", "-t10", "-t9", "-ablauf"}, 500,
                 "wait 2500\nscreenshot s0.png\nwait 1000\nscreenshot s1.png\nwait 2000\n"
                 "screenshot s2.png\nkey Esc\n",
                 3));
  const std::string log = Log();
  EXPECT_NE(std::string::npos, log.find("<KALBILD> Die Ablaufsteuerung liefert das Bild: -1\n"));
  EXPECT_NE(std::string::npos, log.find("<KALBILD> Die Ablaufsteuerung liefert das Bild: 1\n"));
  EXPECT_NE(std::string::npos,
            log.find("<KALABL> Der Befehle 'Delay()' wurde mit Wert:3 gefunden"));
}

TEST_F(KleineAnlage, WithoutSequenceControlTheScriptIsNotNeeded) {
  // The small plant has no script: the phase runs its cycles and ends by Esc.
  ASSERT_FALSE(dir_.Vorhanden(ablauf_file));
  Lauf({"TREIBER=KLEIN.GTR", "-t10", "-t2"}, 0, "wait 2000\nkey Esc\n", 0);
  EXPECT_GE(Anzahl(Log(), "Zyklen (Kanal"), 2);
}

TEST_F(KleineAnlage, MissingSequenceScriptEndsTheProgramWhenUsed) {
  EXPECT_EXIT(
      {
        Starten({"TREIBER=KLEIN.GTR", "-t10", "-ablauf"});
        Skript("wait 2000\nkey Esc\n");
        VorDemKind();
        BilderSteuern(500);
        std::exit(7);
      },
      ::testing::ExitedWithCode(3), "");
}

// The demo plant: each value field on a picture has the colour of its
// channel's band.
class DemoAnlage : public BilderPhase {
 protected:
  void SetUp() override {
    BilderPhase::SetUp();
    ASSERT_EQ(
        0, std::system(
               ("cp " + std::string(KALMO_SOURCE_DIR) + "/demo/* '" + dir_.Pfad() + "'").c_str()));
  }
};

TEST_F(DemoAnlage, OnAndOffTextsOfAMessageCoverEachOther) {
  // Both texts are drawn in the same field in turn: a shorter one would leave
  // the end of the longer one standing.
  Starten({"-t10"});
  int meldungen = 0;
  for (const KuerzelSatz* k : Kuerzel) {
    if (k->Typ != TYP_MELDUNG) continue;
    ++meldungen;
    EXPECT_EQ(std::strlen(k->EinText), std::strlen(k->AusText)) << k->kks;
  }
  EXPECT_GT(meldungen, 0);
}

struct BandFall {
  int kanal;
  float wert;
  int farbe;  // column of the coordinate list: 0 normal, 1 OIG, 2 OPG, 3 UPG, 4 UIG
};

TEST_F(DemoAnlage, ValueFieldsHaveTheColourOfTheirBand) {
  // Picture 0 (overview): channel 0 level 400/600/1400/1600, 8 flame
  // temperature 800/900/1150/1250, 15 drum pressure 30/35/45/48, 16 header
  // pressure 28/30/42/45, 17 steam temperature 380/400/450/470, 9 flame on.
  const BandFall faelle[] = {{0, 1000, 0}, {8, 1200, 2}, {15, 50, 1},
                             {16, 20, 4},  {17, 390, 3}, {9, 1, 2}};
  std::string werte;
  for (int k = 0; k <= 17; ++k) {
    float w = 0;
    for (const BandFall& f : faelle)
      if (f.kanal == k) w = f.wert;
    werte += std::to_string(k) + " 0 " + std::to_string(w) + "\n";
  }
  Starten({"-t10"});
  MnuMarker(MARKE_SIMULATION, MNU_LOESCHEN);
  MnuMarker(MARKE_WERTE_FILE, MNU_SETZEN);
  dir_.Schreiben(sim_out_file, werte);
  Skript("wait 2500\nscreenshot s0.png\nkey Esc\n");
  BilderSteuern(0);
  Schirmfoto foto = Foto("s0.png");
  ASSERT_EQ(640, foto.breite);
  ASSERT_EQ(480, foto.hoehe);

  const std::string pcx = dir_.Lesen("UEBERSIC.PCX");
  platform::PcxBild kopf;
  ASSERT_EQ(
      0, platform::PcxKopfLesen(reinterpret_cast<const uint8_t*>(pcx.data()), pcx.size(), &kopf));
  const KooSatz& koo = *Koo[0];
  for (const BandFall& f : faelle) {
    int j = 0;
    while (j < MAX_YX_KOO && !(koo.Kanal[j] == f.kanal && (koo.x[j] || koo.y[j]))) ++j;
    ASSERT_LT(j, MAX_YX_KOO) << "channel " << f.kanal << " has a field on the overview";
    const uint8_t spalten[] = {koo.Farbe[j], koo.FarbeOIG[j], koo.FarbeOPG[j], koo.FarbeUPG[j],
                               koo.FarbeUIG[j]};
    const uint32_t band = Rgb(kopf.palette[spalten[f.farbe]]);
    const uint32_t grund = Rgb(kopf.palette[0]);
    // The character cells: glyphs in the band's colour on colour 0.
    const int oben = 479 - (koo.y[j] + 13), unten = 479 - (koo.y[j] - 2);
    long im_band = 0, fremd = 0;
    for (int z = oben; z <= unten; ++z)
      for (int x = koo.x[j]; x < koo.x[j] + 6 * 8; ++x) {
        const uint32_t p = foto.At(x, z);
        if (p == band) {
          ++im_band;
        } else if (p != grund) {
          ++fremd;
        }
      }
    EXPECT_GT(im_band, 20) << "channel " << f.kanal;
    EXPECT_EQ(0, fremd) << "channel " << f.kanal;
  }
}
TEST_F(KleineAnlage, F4AndF5SwitchTheMouseForTheRestOfTheRun) {
  // -t10: the mouse is off at the start.
  Lauf({"TREIBER=KLEIN.GTR", "-t10"}, 0, "wait 1500\nkey F5\nwait 1500\nkey Esc\n", 0);
  EXPECT_NE(0, kalmo::Test & TEST_MAUS) << "F5: on, and it stays on after the phase";
  platform::PresenterBeenden();
  Skript("wait 1500\nkey F4\nwait 1500\nkey Esc\n");
  BilderSteuern(0);
  EXPECT_EQ(0, kalmo::Test & TEST_MAUS);
}

TEST_F(KleineAnlage, InsertSwitchesThePictureOnForTheEditorAndAgainAfterIt) {
  // The second Ins leaves the editor with its result 1.
  Lauf({"TREIBER=KLEIN.GTR", "-t10", "-b"}, 1,
       "wait 1500\nkey Ins\nwait 1500\nkey Ins\nwait 1500\nkey Esc\n", 0);
  // The start, the picture without values for the editor, the picture again.
  EXPECT_EQ(3, Anzahl(Log(), "Es wurde das Bild:    1  aufgeschaltet"));
}

}  // namespace
}  // namespace kalmo::testhilfe
