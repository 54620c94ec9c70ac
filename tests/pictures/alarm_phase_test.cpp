// The alarm handling in a picture phase on a small plant: the list on F7
// with its keys, the banner, and a plant whose alarms are switched off (or
// whose banner is) that looks and writes exactly as without alarm handling.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "../platform/graphics_test_support.h"
#include "cycle/alarm_evaluation.h"
#include "model/snapshot.h"
#include "outputs/common/ini_settings.h"
#include "picture_phase_fixture.h"
#include "pictures/picture_overlay.h"
#include "screenshot_text.h"
#include "startup/alarm_start.h"

namespace kalmo::testhilfe {
namespace {

// Colour index i of the picture's palette.
platform::Farbe PaletteFarbe(int i) {
  return platform::Farbe{static_cast<uint8_t>(i * 16), 100, static_cast<uint8_t>(255 - i * 16)};
}

class PhasenSammler : public Ausgabe {
 public:
  const char* Name() const override { return "Sammler"; }
  void Uebernehmen(const MomentaufnahmeZeiger& m) override { bilder.push_back(m); }
  void Beenden(std::chrono::milliseconds) override {}
  std::vector<MomentaufnahmeZeiger> bilder;
};

std::string Uhrzeit(int64_t ms) {
  const time_t s = static_cast<time_t>(ms / 1000);
  struct tm t;
  localtime_r(&s, &t);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &t);
  return text;
}

// Pictures 0 and 1 (keys a and b) of one colour each, 0 with a field for each channel: the measured
// one above its upper alarm limit, the message on, the third below its lower alarm limit. Band
// colours: OIG 4, OPG 6, UIG 5.
class AlarmPhase : public BilderPhase {
 protected:
  void SetUp() override {
    BilderPhase::SetUp();
    testing::DateiSchreiben("GROSS.GTR", testing::TreiberText(640, 480, 16, 3));
    std::vector<uint8_t> p(640 * 480, 1);
    std::vector<platform::Farbe> pal(256);
    for (int i = 0; i < 256; ++i) pal[i] = PaletteFarbe(i % 16);
    auto d = platform::PcxKodieren(p.data(), 640, 480, pal.data(), false);
    testing::DateiSchreiben("P0.PCX", std::string(d.begin(), d.end()));
    std::fill(p.begin(), p.end(), 2);
    d = platform::PcxKodieren(p.data(), 640, 480, pal.data(), false);
    testing::DateiSchreiben("P1.PCX", std::string(d.begin(), d.end()));
    testing::DateiSchreiben("DefBild.kal", "Null P0.PCX 97\nEins P1.PCX 98\n");
    testing::DateiSchreiben("DefKKS.kal",
                            "K_MESS bar Druck 1 2 8 9 1 0 100 1 EIN AUS %6.3f\n"
                            "K_MELD - Pumpe 0 0 0.5 1 0 0 1 2 Laeuft Steht %6.2f\n"
                            "K_TIEF m Pegel 0 1 8 9 1 0 100 1 EIN AUS %6.1f\n");
    testing::DateiSchreiben("DefKoo.kal",
                            "0 0 300 100 0 1 1 2 10 4 6 9 5\n"
                            "0 1 300 60 1 1 1 2 10 4 6 9 5\n"
                            "0 2 300 20 2 1 1 2 10 4 6 9 5\n");
    dir_.Schreiben(sim_out_file, "0 0 9.5\n1 0 1\n2 0 -5\n");
  }
  void TearDown() override {
    Beenden();
    BilderPhase::TearDown();
  }
  void Beenden() {
    AusgabenBeenden(std::chrono::milliseconds(0));
    Alarme().Ausschalten();
    UeberlagerungenVergessen();
  }

  // A phase on picture 0 with the script; with alarme, start-up's step reads
  // Kalmo.ini (ini, when not empty) and sets the alarm handling up.
  void Lauf(bool alarme, const std::string& ini, const std::string& skript) {
    if (!ini.empty()) dir_.Schreiben("Kalmo.ini", ini);
    Starten({"TREIBER=GROSS.GTR", "-t10", "-b"});
    MnuMarker(MARKE_SIMULATION, MNU_LOESCHEN);
    MnuMarker(MARKE_WERTE_FILE, MNU_SETZEN);
    if (alarme) {
      KalmoIniNeuLesen();
      AlarmeStarten();
    }
    AusgabeAnmelden(&sammler_);
    Skript(skript);
    BilderSteuern(0);
  }

  uint32_t Grund() const { return Rgb(PaletteFarbe(0)); }

  PhasenSammler sammler_;
};

TEST_F(AlarmPhase, F7ListsTheAlarmsNewestFirstAndTheKeysAcknowledgeThem) {
  Lauf(true, "",
       "wait 2500\nkey F7\nwait 300\nscreenshot s0.png\n"
       "key Enter\nkey Down\nwait 300\nscreenshot s1.png\n"
       "key Enter\nkey Ctrl+Enter\nkey Up\nwait 1500\nscreenshot s2.png\n"
       "key Esc\nwait 1500\nscreenshot s3.png\nkey Esc\n");
  ASSERT_FALSE(sammler_.bilder.empty());
  const std::vector<AlarmUebergang>& erste = sammler_.bilder.front()->alarm_uebergaenge;
  ASSERT_EQ(3u, erste.size());
  const std::string kam = Uhrzeit(erste[0].zeit_ms);

  Schirmfoto s0 = Foto("s0.png");
  EXPECT_EQ("Alarmliste: 3 Einträge, 3 unquittiert", TextZeile(s0, 0, Grund()));
  EXPECT_EQ(">*" + kam + " K TIEF       Pegel              -5.0 m     hoch    unquittiert",
            TextZeile(s0, 2, Grund()));
  EXPECT_EQ(" *" + kam + " K MELD       Pumpe            Laeuft       hoch    unquittiert",
            TextZeile(s0, 3, Grund()));
  EXPECT_EQ(" *" + kam + " K MESS       Druck             9.500 bar   hoch    unquittiert",
            TextZeile(s0, 4, Grund()));
  EXPECT_EQ("", TextZeile(s0, 5, Grund()));
  // Unacknowledged entries in the colour of their band on the picture.
  const int band[] = {5, 6, 4};
  for (int i = 0; i < 3; ++i) {
    std::map<uint32_t, int> f = Farben(s0, 2 + i, Grund());
    ASSERT_EQ(1u, f.size()) << "row " << 2 + i;
    EXPECT_EQ(Rgb(PaletteFarbe(band[i])), f.begin()->first) << "row " << 2 + i;
  }

  Schirmfoto s1 = Foto("s1.png");
  EXPECT_EQ("Alarmliste: 3 Einträge, 2 unquittiert", TextZeile(s1, 0, Grund()));
  EXPECT_EQ("  " + kam + " K TIEF       Pegel              -5.0 m     hoch    quittiert",
            TextZeile(s1, 2, Grund()));
  EXPECT_EQ(">*" + kam + " K MELD       Pumpe            Laeuft       hoch    unquittiert",
            TextZeile(s1, 3, Grund()));
  const std::map<uint32_t, int> quittiert = Farben(s1, 2, Grund());
  ASSERT_EQ(1u, quittiert.size());
  EXPECT_EQ(Rgb(PaletteFarbe(15)), quittiert.begin()->first)
      << "an acknowledged entry is drawn in the plain colour";

  Schirmfoto s2 = Foto("s2.png");
  EXPECT_EQ("Alarmliste: 3 Einträge, 0 unquittiert", TextZeile(s2, 0, Grund()));
  EXPECT_EQ("> " + kam + " K TIEF       Pegel              -5.0 m     hoch    quittiert",
            TextZeile(s2, 2, Grund()));
  EXPECT_EQ(Rgb(PaletteFarbe(1)), Foto("s3.png").Hauptfarbe()) << "Esc shows the picture again";

  // The journal: three came in the first cycle, then the acknowledgements in
  // the order of the keys.
  std::vector<std::pair<int, AlarmEreignis>> journal;
  for (const auto& m : sammler_.bilder)
    for (const AlarmUebergang& u : m->alarm_uebergaenge) journal.emplace_back(u.kanal, u.ereignis);
  const std::vector<std::pair<int, AlarmEreignis>> erwartet = {
      {0, AlarmEreignis::Kam},       {1, AlarmEreignis::Kam},       {2, AlarmEreignis::Kam},
      {2, AlarmEreignis::Quittiert}, {1, AlarmEreignis::Quittiert}, {0, AlarmEreignis::Quittiert}};
  EXPECT_EQ(erwartet, journal);
  EXPECT_FALSE(platform::GrafikModusAktiv()) << "the second Esc ended the phase";
}

TEST_F(AlarmPhase, TheBannerShowsTheCountAndTheNewestAndGoesWhenAllAreSeen) {
  Lauf(true, "[Alarme]\nanzeige = ja\n",
       "wait 2500\nscreenshot b0.png\nkey F7\nkey Ctrl+Enter\nkey Esc\nwait 2500\n"
       "screenshot b1.png\nkey Esc\n");
  ASSERT_FALSE(sammler_.bilder.empty());
  const std::string kam = Uhrzeit(sammler_.bilder.front()->alarm_uebergaenge.at(0).zeit_ms);
  Schirmfoto b0 = Foto("b0.png");
  const uint32_t bild = Rgb(PaletteFarbe(1));
  // The banner's cells have colour 0 under the glyphs; the picture goes on
  // right of it.
  // 60 characters, leaving room for the clock on the right.
  const std::string banner = TextZeile(b0, 0, Grund());
  std::string erwartet = "3 unquittiert, neuester " + kam + " K TIEF Pegel -5.0 m";
  erwartet.resize(60, ' ');
  EXPECT_EQ(erwartet, banner.substr(0, 60));
  EXPECT_EQ(std::string(20, '\xDB'), banner.substr(60)) << "the picture, not the background";
  EXPECT_EQ(bild, b0.At(639, 3));
  EXPECT_EQ(bild, b0.At(300, 8));

  Schirmfoto b1 = Foto("b1.png");
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 480; ++x) ASSERT_EQ(bild, b1.At(x, y)) << x << "," << y;
}

TEST_F(AlarmPhase, TheBannerOnAPictureSwitchedToPutsBackThatPicture) {
  Lauf(true, "[Alarme]\nanzeige = ja\n",
       "wait 2500\nkey b\nwait 1500\nscreenshot c0.png\nkey F7\nkey Ctrl+Enter\nkey Esc\n"
       "wait 2500\nscreenshot c1.png\nkey Esc\n");
  const uint32_t bild1 = Rgb(PaletteFarbe(2));
  Schirmfoto c0 = Foto("c0.png");
  EXPECT_EQ(0u, TextZeile(c0, 0, Grund()).find("3 unquittiert, neuester "));
  EXPECT_EQ(bild1, c0.At(639, 3));
  Schirmfoto c1 = Foto("c1.png");
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 480; ++x) ASSERT_EQ(bild1, c1.At(x, y)) << x << "," << y;
}

TEST_F(AlarmPhase, ALongListPagesAndCtrlEnterAcknowledgesOnlyWhatIsShown) {
  // 60 channels above their upper alarm limit come in one cycle: K59 is the
  // newest; a screen shows 57 of them.
  std::string kks, werte;
  for (int k = 0; k < 60; ++k) {
    kks += "K" + std::to_string(k) + " bar Druck 1 2 8 9 1 0 100 1 EIN AUS %6.3f\n";
    werte += std::to_string(k) + " 0 9.5\n";
  }
  dir_.Schreiben("DefKKS.kal", kks);
  dir_.Schreiben("DefKoo.kal", "");
  dir_.Schreiben(sim_out_file, werte);
  Lauf(true, "",
       "wait 2500\nkey F7\nkey Ctrl+Enter\nwait 300\nscreenshot l0.png\n"
       "key PgDn\nwait 300\nscreenshot l1.png\nkey End\nkey Up\nwait 300\n"
       "screenshot l2.png\nkey Home\nkey PgUp\nwait 300\nscreenshot l3.png\n"
       "key Esc\nkey Esc\n");
  // The two marks and the KKS code of a row.
  auto zeile = [this](const Schirmfoto& f, int r) {
    const std::string t = TextZeile(f, r, Grund());
    return t.size() > 11 ? t.substr(0, 2) + t.substr(11, t.find(' ', 11) - 11) : t;
  };
  Schirmfoto l0 = Foto("l0.png");
  EXPECT_EQ("Alarmliste: 60 Einträge, 3 unquittiert", TextZeile(l0, 0, Grund()));
  EXPECT_EQ("> K59", zeile(l0, 2));
  EXPECT_EQ("  K3", zeile(l0, 58));
  EXPECT_EQ("Auf/Ab/Bild wählen  Enter quittiert  Strg+Enter alle gezeigten  ESC zurück",
            TextZeile(l0, 59, Grund()));
  // Bild AB: 57 entries further, the chosen one at the bottom.
  Schirmfoto l1 = Foto("l1.png");
  EXPECT_EQ("  K58", zeile(l1, 2));
  EXPECT_EQ(">*K2", zeile(l1, 58));
  // ENDE, then one up.
  Schirmfoto l2 = Foto("l2.png");
  EXPECT_EQ("  K56", zeile(l2, 2));
  EXPECT_EQ(">*K1", zeile(l2, 57));
  EXPECT_EQ(" *K0", zeile(l2, 58));
  // POS1, and Bild AUF stays at the first.
  EXPECT_EQ("> K59", zeile(Foto("l3.png"), 2));
}

// The files a run leaves in the directory, with their bytes.
std::map<std::string, std::string> Dateien(const std::string& pfad) {
  std::map<std::string, std::string> d;
  for (const auto& e : std::filesystem::directory_iterator(pfad)) {
    FILE* f = std::fopen(e.path().c_str(), "rb");
    std::string inhalt;
    char puffer[4096];
    for (size_t n; f && (n = std::fread(puffer, 1, sizeof puffer, f)) > 0;)
      inhalt.append(puffer, n);
    if (f) std::fclose(f);
    d[e.path().filename().string()] = inhalt;
  }
  return d;
}

// The error file's header and its first line carry the wall clock of the run,
// which the test clock does not replace; two runs may straddle a second.
std::string OhneUhrzeit(const std::string& text) {
  static const std::regex kUhrzeit("[0-9]{2}:[0-9]{2}:[0-9]{2}");
  return std::regex_replace(text, kUhrzeit, "hh:mm:ss");
}

TEST_F(AlarmPhase, SwitchedOffOrWithoutBannerEveryScreenAndFileStaysAsWithoutAlarms) {
  struct Fall {
    const char* name;
    const char* ini;
    const char* skript;
  };
  // Switched off, F7 is a key without a picture as before; switched on with
  // the defaults, the picture shows nothing of the alarms that are there.
  const Fall faelle[] = {
      {"aus", "[Alarme]\naus = ja\nanzeige = ja\nton = ja\n",
       "wait 2500\nscreenshot a.png\nkey F7\nwait 1500\nscreenshot b.png\nkey Esc\n"},
      {"an ohne Anzeige", "[Alarme]\nwarnungen = ja\n",
       "wait 2500\nscreenshot a.png\nkey PgUp\nwait 1500\nscreenshot b.png\nkey Esc\n"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    std::map<std::string, std::string> ergebnis[2];
    for (int mit = 0; mit < 2; ++mit) {
      Lauf(mit == 1, mit == 1 ? f.ini : "", f.skript);
      FehlerFileLesen();  // closes it
      TearDown();
      ergebnis[mit] = Dateien(dir_.Pfad());
      ergebnis[mit].erase("Kalmo.ini");
      for (const auto& [name, inhalt] : ergebnis[mit])
        if (name != sim_out_file && name.find(".kal") == std::string::npos &&
            name.find(".PCX") == std::string::npos && name.find(".GTR") == std::string::npos &&
            name != "skript.txt")
          std::remove(dir_.Datei(name).c_str());
      std::remove(dir_.Datei("Kalmo.ini").c_str());
      SetUp();
      uhr_.ms = 0;
    }
    ASSERT_TRUE(ergebnis[0].count("a.png"));
    ASSERT_TRUE(ergebnis[0].count("b.png"));
    EXPECT_EQ(ergebnis[0].size(), ergebnis[1].size());
    for (const auto& [name, inhalt] : ergebnis[0]) {
      ASSERT_TRUE(ergebnis[1].count(name)) << name;
      const bool bild = name.find(".png") != std::string::npos;
      const std::string ohne = bild ? inhalt : OhneUhrzeit(inhalt);
      const std::string mit = bild ? ergebnis[1][name] : OhneUhrzeit(ergebnis[1][name]);
      EXPECT_TRUE(ohne == mit) << name << (bild ? "" : ":\n" + ohne + "\n---\n" + mit);
    }
  }
}

}  // namespace
}  // namespace kalmo::testhilfe
