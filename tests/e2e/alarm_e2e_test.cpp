// The alarm handling of the built kalmo: on the demo installation's
// simulation, message channels that switch every cycle chatter and stand
// once in the list, measured values that start below their limits are
// alarms, the banner counts them, and Ctrl+Enter acknowledges what is shown.
// On the values file, rewritten while the run goes on, an alarm comes, is
// acknowledged with Enter, goes, and the journal export holds each step;
// switched off, the screens and the journal stay as without alarms. In a
// real terminal (tmux) the list is text and its keys work the same.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../pictures/screenshot_text.h"
#include "../support/log_fixture.h"
#include "demo_run.h"
#include "platform/graphics/pcx_codec.h"
#include "platform/os/cp437.h"
#include "running_kalmo.h"
#include "tmux_session.h"

namespace kalmo::testhilfe {
namespace {

// The words of each line of the demo's channel list.
std::vector<std::vector<std::string>> KanalListe(const TempVerzeichnis& dir) {
  std::vector<std::vector<std::string>> liste;
  for (const std::string& z : Zeilen(dir.Lesen("DefKKS.kal"))) {
    std::vector<std::string> w;
    size_t a = 0;
    while ((a = z.find_first_not_of(' ', a)) != std::string::npos) {
      size_t b = z.find(' ', a);
      w.push_back(z.substr(a, b - a));
      a = b;
    }
    liste.push_back(std::move(w));
  }
  return liste;
}

// The KKS codes of the demo's channel list by type.
std::vector<std::string> Codes(const TempVerzeichnis& dir, const char* typ) {
  std::vector<std::string> codes;
  for (const std::vector<std::string>& w : KanalListe(dir))
    if (w.size() > 10 && w[10] == typ) codes.push_back(w[0]);
  return codes;
}

TEST(AlarmE2e, TheListOnTheSimulationShowsChatteringMessagesOnceAndAcknowledges) {
  TempVerzeichnis dir;
  DemoKopieren(dir, 200);
  dir.Schreiben("Kalmo.ini", "[Alarme]\nanzeige = ja\n");
  auto e =
      DemoLauf(dir,
               std::string("wait 8000\nscreenshot b.png\nkey F7\nwait 1000\nscreenshot s0.png\n"
                           "key Ctrl+Enter\nwait 1000\nscreenshot s1.png\nkey Esc\n") +
                   kEscUndEnde,
               {"BILD=0"});
  ASSERT_EQ(0, e.exit_code) << e.ausgabe;

  Schirmfoto s0;
  ASSERT_TRUE(s0.Lesen(dir.Datei("s0.png")));
  const uint32_t grund = s0.Hauptfarbe();
  std::smatch m;
  const std::string kopf = TextZeile(s0, 0, grund);
  ASSERT_TRUE(
      std::regex_match(kopf, m, std::regex("Alarmliste: (\\d+) Eintr.ge, (\\d+) unquittiert")))
      << kopf;
  const int eintraege = std::stoi(m[1]);
  std::vector<std::string> zeilen;
  for (int r = 2; r < 2 + eintraege && r < 59; ++r) zeilen.push_back(TextZeile(s0, r, grund));
  ASSERT_FALSE(zeilen.empty());
  EXPECT_EQ('>', zeilen[0][0]);

  const std::vector<std::string> meldungen = Codes(dir, "2");
  ASSERT_EQ(13u, meldungen.size());
  for (const std::string& kks : meldungen) {
    int n = 0;
    for (const std::string& z : zeilen) {
      if (z.find(" " + kks + " ") == std::string::npos) continue;
      ++n;
      EXPECT_NE(std::string::npos, z.find("flattert")) << z;
    }
    EXPECT_EQ(1, n) << kks << " stands once";
  }
  // The feed water temperature starts at 0, below its lower alarm limit 95,
  // and takes 190 cycles of 0.5 to leave it: it stands in the list all along.
  int temperatur = -1;
  for (size_t i = 0; i < zeilen.size(); ++i)
    if (zeilen[i].find(" 1LAA10CT001 ") != std::string::npos) temperatur = static_cast<int>(i);
  ASSERT_GE(temperatur, 0);
  EXPECT_EQ('*', zeilen[temperatur][1]);
  EXPECT_NE(std::string::npos, zeilen[temperatur].find("hoch    unquittiert"));

  Schirmfoto s1;
  ASSERT_TRUE(s1.Lesen(dir.Datei("s1.png")));
  bool gefunden = false;
  for (int r = 2; r < 59; ++r) {
    const std::string z = TextZeile(s1, r, grund);
    if (z.find(" 1LAA10CT001 ") == std::string::npos) continue;
    gefunden = true;
    EXPECT_EQ(' ', z[1]) << z;
    EXPECT_NE(std::string::npos, z.find("hoch    quittiert")) << z;
  }
  EXPECT_TRUE(gefunden);

  Schirmfoto b;
  ASSERT_TRUE(b.Lesen(dir.Datei("b.png")));
  const std::string banner = TextZeile(b, 0, grund);
  EXPECT_TRUE(
      std::regex_search(banner, std::regex("^\\d+ unquittiert, neuester \\d\\d:\\d\\d:\\d\\d ")))
      << banner;
}

// The channels of the demo on the values file: every measured value in the
// middle of its normal band and every message off, except the values of
// anders.
void WerteSchreiben(const TempVerzeichnis& dir, const std::map<int, double>& anders) {
  const std::vector<std::vector<std::string>> liste = KanalListe(dir);
  std::map<int, double> werte;
  for (size_t k = 0; k < liste.size(); ++k) {
    const std::vector<std::string>& w = liste[k];
    if (w.size() <= 10 || w[10] == "2") continue;
    double wert = (std::stod(w[4]) + std::stod(w[5])) / 2;
    // A scaled channel maps 0 % to 100 % of its source onto its alarm limits.
    if (w[10] == "3")
      wert = (wert - std::stod(w[3])) / (std::stod(w[6]) - std::stod(w[3])) * std::stod(w[9]) +
             std::stod(w[8]);
    werte[static_cast<int>(k)] = wert;
  }
  for (const auto& [k, wert] : anders) werte[k] = wert;
  DemoWerteSchreiben(dir, werte);
}

// The script file and the environment of a run beside the demo's.
Umgebung SkriptUmgebung(const TempVerzeichnis& dir, const std::string& skript) {
  dir.Schreiben("test.skript", skript);
  return {{"KALMO_SCRIPT", dir.Datei("test.skript")}, {"XDG_CONFIG_HOME", dir.Datei("konfig")}};
}

// A time as kalmo-history takes it under TZ=UTC, and as it prints it
// (with "T"), to the second.
std::string UtcZeit(std::chrono::system_clock::time_point t, char trenner = ' ') {
  const time_t s = std::chrono::system_clock::to_time_t(t);
  struct tm u;
  gmtime_r(&s, &u);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d%c%02d:%02d:%02d", u.tm_year + 1900, u.tm_mon + 1,
                u.tm_mday, trenner, u.tm_hour, u.tm_min, u.tm_sec);
  return text;
}

struct WerkzeugErgebnis {
  int code = -1;
  std::string aus;
};

// The built kalmo-history in dir with the words, times in UTC.
WerkzeugErgebnis KalmoHistory(const TempVerzeichnis& dir, const std::vector<std::string>& worte) {
  const std::string programm = std::string(KALMO_TOOLS_DIR) + "/kalmo-history";
  const std::string ausgabe = dir.Datei("kalmo-history.txt");
  std::vector<std::string> alle{programm};
  alle.insert(alle.end(), worte.begin(), worte.end());
  std::vector<char*> argv;
  for (std::string& w : alle) argv.push_back(w.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.Pfad().c_str()) != 0 || !std::freopen(ausgabe.c_str(), "w", stdout))
      ::_exit(126);
    ::setenv("TZ", "UTC", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::execv(programm.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, dir.Lesen("kalmo-history.txt")};
}

// The alarm list of a screenshot: its head line, the entries' lines (up to
// the first empty one) and the colours each is drawn in.
struct GezeigteListe {
  std::string kopf;
  uint32_t titelfarbe = 0;  // the colour of the column titles
  std::vector<std::string> zeilen;
  std::vector<std::map<uint32_t, int>> farben;
};

GezeigteListe ListeLesen(const TempVerzeichnis& dir, const std::string& datei) {
  GezeigteListe l;
  Schirmfoto f;
  if (!f.Lesen(dir.Datei(datei))) {
    ADD_FAILURE() << datei << " cannot be read";
    return l;
  }
  const uint32_t grund = f.Hauptfarbe();
  l.kopf = TextZeile(f, 0, grund);
  const std::map<uint32_t, int> titel = Farben(f, 1, grund);
  if (titel.size() == 1) l.titelfarbe = titel.begin()->first;
  for (int r = 2; r < f.hoehe / 8 - 1; ++r) {
    std::string z = TextZeile(f, r, grund);
    if (z.empty()) break;
    l.zeilen.push_back(std::move(z));
    l.farben.push_back(Farben(f, r, grund));
  }
  return l;
}

// Colour i of a PCX file's palette.
uint32_t PaletteFarbe(const TempVerzeichnis& dir, const std::string& datei, int i) {
  const std::string pcx = dir.Lesen(datei);
  platform::PcxBild kopf;
  EXPECT_EQ(
      0, platform::PcxKopfLesen(reinterpret_cast<const uint8_t*>(pcx.data()), pcx.size(), &kopf));
  return Rgb(kopf.palette[i]);
}

// The drum pressure (alarm limits 30 and 48) and the live steam temperature
// (alarm limits 380 and 470, warning limits 400 and 450), both with a field
// on the overview whose colours are 12 above the alarm limit and 9 below the
// lower warning limit.
constexpr int kDruck = 15;
constexpr int kTemperatur = 17;

TEST(AlarmE2e, OnTheValuesFileAnAlarmComesIsAcknowledgedGoesAndTheJournalHoldsEachStep) {
  TempVerzeichnis dir;
  DemoKopieren(dir, 200);
  dir.Schreiben("Kalmo.ini", "[Alarme]\nwarnungen = ja\n");
  WerteSchreiben(dir, {{kDruck, 50}});
  // The test rewrites the values file after a.png and after s1.png; the
  // script gives each change 3 s (15 cycles) before it looks.
  const std::string skript = std::string(kNurWerteFile) +
                             "key 1\nwait 1500\nscreenshot a.png\n"
                             "wait 3000\nkey F7\nwait 1000\nscreenshot s0.png\n"
                             "key Enter\nwait 1000\nscreenshot s1.png\n"
                             "wait 3000\nscreenshot s2.png\n"
                             "key Enter\nwait 1000\nscreenshot s3.png\nkey Esc\n" +
                             kEscUndEnde;
  const auto beginn = std::chrono::system_clock::now();
  KalmoErgebnis e;
  {
    LaufendesKalmo kalmo(dir.Pfad(), {}, SkriptUmgebung(dir, skript));
    // The pressure's alarm stands; the temperature falls into its lower
    // warning band and comes as the newer alarm.
    ASSERT_TRUE(kalmo.WartenBis([&] { return dir.Vorhanden("a.png"); }, 60));
    WerteSchreiben(dir, {{kDruck, 50}, {kTemperatur, 390}});
    // With the temperature acknowledged, both values go back to normal.
    ASSERT_TRUE(kalmo.WartenBis([&] { return dir.Vorhanden("s1.png"); }, 60));
    WerteSchreiben(dir, {});
    e = kalmo.Ende(60);
  }
  const auto ende = std::chrono::system_clock::now();
  ASSERT_EQ(0, e.exit_code);

  const uint32_t oig = PaletteFarbe(dir, "UEBERSIC.PCX", 12);
  const uint32_t upg = PaletteFarbe(dir, "UEBERSIC.PCX", 9);
  const std::regex kopf("Alarmliste: (\\d+) Eintr.ge, (\\d+) unquittiert");
  struct Erwartet {
    const char* marken;   // chosen, waits to be seen
    std::string eintrag;  // from the blank before the KKS code to the value
    const char* zustand;
    uint32_t farbe;  // 0: the colour of the column titles
  };
  struct Schirm {
    const char* datei;
    const char* eintraege;
    const char* unquittiert;
    std::vector<Erwartet> liste;
  };
  const std::string druck = " 1HAD10CP001  Trommeldruck       50.0 bar";
  const std::string druck_normal = " 1HAD10CP001  Trommeldruck       40.0 bar";
  const std::string temperatur =
      " 1LBA10CT001  Frischdampftempe    390 \xF8"
      "C";
  const Schirm schirme[] = {
      // Newest first, the first chosen, both in their band's colour.
      {"s0.png",
       "2",
       "2",
       {{">*", temperatur, "niedrig unquittiert", upg}, {" *", druck, "hoch    unquittiert", oig}}},
      // Enter acknowledged the chosen one.
      {"s1.png",
       "2",
       "1",
       {{"> ", temperatur, "niedrig quittiert", 0}, {" *", druck, "hoch    unquittiert", oig}}},
      // Seen and gone leaves the list; gone before it was seen stays, with
      // the value it went with.
      {"s2.png", "1", "1", {{">*", druck_normal, "hoch    gegangen,unquitt.", oig}}},
      {"s3.png", "0", "0", {}},
  };
  for (const Schirm& s : schirme) {
    SCOPED_TRACE(s.datei);
    const GezeigteListe l = ListeLesen(dir, s.datei);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(l.kopf, m, kopf)) << l.kopf;
    EXPECT_EQ(s.eintraege, m[1]);
    EXPECT_EQ(s.unquittiert, m[2]);
    if (s.liste.empty()) {
      EXPECT_EQ(std::vector<std::string>{"  Keine Alarme"}, l.zeilen);
      continue;
    }
    ASSERT_EQ(s.liste.size(), l.zeilen.size());
    for (size_t i = 0; i < s.liste.size(); ++i) {
      const Erwartet& x = s.liste[i];
      const std::string& z = l.zeilen[i];
      EXPECT_EQ(x.marken, z.substr(0, 2)) << z;
      EXPECT_TRUE(std::regex_match(z.substr(2, 8), std::regex("\\d\\d:\\d\\d:\\d\\d"))) << z;
      EXPECT_EQ(x.eintrag, z.substr(10, x.eintrag.size())) << z;
      EXPECT_NE(std::string::npos, z.find(std::string(" ") + x.zustand)) << z;
      const uint32_t farbe = x.farbe ? x.farbe : l.titelfarbe;
      EXPECT_EQ((std::map<uint32_t, int>{{farbe, l.farben[i].begin()->second}}), l.farben[i]) << z;
    }
  }

  const WerkzeugErgebnis h = KalmoHistory(dir, {"alarms", "--db", dir.Datei("Historie.db"),
                                                "--from", UtcZeit(beginn - std::chrono::seconds(2)),
                                                "--to", UtcZeit(ende + std::chrono::seconds(2))});
  ASSERT_EQ(0, h.code) << h.aus;
  const std::vector<std::string> z = Zeilen(h.aus);
  ASSERT_FALSE(z.empty());
  EXPECT_EQ("time,kks,event,priority,value", z[0]);
  std::vector<std::string> schritte;
  std::string vorige = UtcZeit(beginn - std::chrono::seconds(1), 'T');
  for (size_t i = 1; i < z.size(); ++i) {
    const size_t komma = z[i].find(',');
    ASSERT_NE(std::string::npos, komma) << z[i];
    // In order of time, within the run.
    const std::string zeit = z[i].substr(0, komma);
    EXPECT_LE(vorige, zeit) << z[i];
    vorige = zeit;
    schritte.push_back(z[i].substr(komma + 1));
  }
  EXPECT_LE(vorige, UtcZeit(ende + std::chrono::seconds(1), 'T'));
  ASSERT_EQ(6u, schritte.size()) << h.aus;
  EXPECT_EQ("1HAD10CP001,kam,hoch,50", schritte[0]);
  EXPECT_EQ("1LBA10CT001,kam,niedrig,390", schritte[1]);
  EXPECT_EQ(0u, schritte[2].find("1LBA10CT001,quittiert,niedrig,")) << schritte[2];
  // Both went in the same cycle.
  std::set<std::string> gingen;
  for (const std::string& s : {schritte[3], schritte[4]}) gingen.insert(s.substr(0, s.rfind(',')));
  EXPECT_EQ((std::set<std::string>{"1HAD10CP001,ging,hoch", "1LBA10CT001,ging,niedrig"}), gingen);
  EXPECT_EQ(0u, schritte[5].find("1HAD10CP001,quittiert,hoch,")) << schritte[5];
}

// The shot outside the clock (top right) differs from the other in how many pixels.
long AbweichungenOhneUhr(const Schirmfoto& a, const Schirmfoto& b) {
  return Abweichungen(a, b, 0, 0, a.breite - 1, a.hoehe - 1) -
         Abweichungen(a, b, a.breite - 160, 0, a.breite - 1, 23);
}

TEST(AlarmE2e, SwitchedOffTheScreensAndTheJournalStayAsWithoutAlarms) {
  // The same values with alarm handling as it comes and switched off with
  // every display of it asked for.
  struct Lauf {
    const char* ini;
    bool liste;  // F7 opens the list
  };
  const Lauf laeufe[] = {{nullptr, true},
                         {"[Alarme]\naus = ja\nanzeige = ja\nton = ja\nwarnungen = ja\n", false}};
  std::vector<Schirmfoto> bilder;
  std::vector<std::set<std::string>> dateien;
  std::vector<std::string> protokolle;
  for (const Lauf& l : laeufe) {
    SCOPED_TRACE(l.ini ? l.ini : "no section");
    TempVerzeichnis dir;
    DemoKopieren(dir, 200);
    if (l.ini) dir.Schreiben("Kalmo.ini", l.ini);
    WerteSchreiben(dir, {{kDruck, 50}, {kTemperatur, 390}});
    const auto beginn = std::chrono::system_clock::now();
    auto e = DemoLauf(dir, std::string(kNurWerteFile) +
                               "key 1\nwait 1500\nscreenshot p0.png\nkey F7\nwait 500\n"
                               "screenshot p1.png\n" +
                               (l.liste ? "key Esc\n" : "") + kEscUndEnde);
    const auto ende = std::chrono::system_clock::now();
    ASSERT_EQ(0, e.exit_code) << e.ausgabe;
    Schirmfoto p0, p1;
    ASSERT_TRUE(p0.Lesen(dir.Datei("p0.png")));
    ASSERT_TRUE(p1.Lesen(dir.Datei("p1.png")));
    EXPECT_EQ("UEBERSIC.PCX", GezeigtesBild(dir, p0, DemoBilder()));
    EXPECT_EQ(l.liste, TextZeile(p1, 0, p1.Hauptfarbe()).rfind("Alarmliste: ", 0) == 0);
    if (!l.liste) {
      EXPECT_EQ(0, AbweichungenOhneUhr(p0, p1)) << "F7 changes nothing";
    }
    bilder.push_back(std::move(p0));
    std::set<std::string> namen;
    for (const auto& d : std::filesystem::directory_iterator(dir.Pfad()))
      if (d.path().filename() != "Kalmo.ini") namen.insert(d.path().filename().string());
    dateien.push_back(std::move(namen));
    // The error file with its times and memory figures masked.
    protokolle.push_back(
        std::regex_replace(dir.Lesen("Fehler.kal"), std::regex("\\$[0-9a-f]+|[0-9]+"), "#"));

    const WerkzeugErgebnis h =
        KalmoHistory(dir, {"alarms", "--from", UtcZeit(beginn - std::chrono::seconds(2)), "--to",
                           UtcZeit(ende + std::chrono::seconds(2))});
    ASSERT_EQ(0, h.code) << h.aus;
    const std::vector<std::string> z = Zeilen(h.aus);
    ASSERT_FALSE(z.empty());
    EXPECT_EQ("time,kks,event,priority,value", z[0]);
    // Without the section the pressure's alarm came (the temperature is only
    // a warning); switched off nothing did.
    EXPECT_EQ(l.liste ? 2u : 1u, z.size()) << h.aus;
  }
  ASSERT_EQ(2u, bilder.size());
  EXPECT_EQ(0, AbweichungenOhneUhr(bilder[0], bilder[1])) << "the same picture";
  EXPECT_EQ(dateien[0], dateien[1]) << "the same files";
  EXPECT_EQ(protokolle[0], protokolle[1]);
}

// The line of a terminal's text that holds stueck, "" when none does.
std::string TerminalZeile(const TmuxSitzung& t, const std::string& stueck) {
  std::istringstream text(t.Text());
  for (std::string z; std::getline(text, z);)
    if (z.find(stueck) != std::string::npos) return z;
  return "";
}

TEST(AlarmE2e, InARealTerminalTheListIsTextAndEnterAcknowledges) {
  TempVerzeichnis dir;
  DemoKopieren(dir, 200);
  dir.Schreiben("Kalmo.ini", "[Alarme]\nwarnungen = ja\n");
  WerteSchreiben(dir, {{kDruck, 50}, {kTemperatur, 390}});
  dir.Schreiben("test.skript", std::string(kNurWerteFile) + "key 1\n");
  // 60 rows: one for each 8-pixel row of text on the screen.
  TmuxSitzung t(200, 60, TerminalLaufBefehl(dir));
  // The pressure's field shows its value on the overview: the alarms stand.
  ASSERT_TRUE(t.WartenAufText("50.0")) << t.Text();
  t.Tasten({"F7"});
  const std::string kopf = platform::Cp437GlyphenUtf8("Alarmliste: 2 Eintr\x84ge, ");
  ASSERT_TRUE(t.WartenAufText(kopf + "2 unquittiert")) << t.Text();
  const std::regex zeit("\\d\\d:\\d\\d:\\d\\d");
  struct Fall {
    const char* kks;
    const char* anfang;  // the marks: chosen, waits to be seen
    const char* rest;    // value, priority and state
  };
  const Fall vorher[] = {{"1LBA10CT001", ">*",
                          "390 \xF8"
                          "C    niedrig unquittiert"},
                         {"1HAD10CP001", " *", "50.0 bar   hoch    unquittiert"}};
  const Fall nachher[] = {{"1LBA10CT001", "> ",
                           "390 \xF8"
                           "C    niedrig quittiert"},
                          {"1HAD10CP001", " *", "50.0 bar   hoch    unquittiert"}};
  auto pruefen = [&](const Fall(&faelle)[2]) {
    // The rows may reach the terminal a little after the head line.
    t.WartenBis([&](const std::string& text) {
      for (const Fall& f : faelle)
        if (text.find(platform::Cp437GlyphenUtf8(f.rest)) == std::string::npos) return false;
      return true;
    });
    for (const Fall& f : faelle) {
      const std::string z = TerminalZeile(t, std::string(" ") + f.kks + " ");
      const size_t k = z.find(f.kks);
      ASSERT_NE(std::string::npos, k) << f.kks << "\n" << t.Text();
      ASSERT_GE(k, 11u) << z;
      EXPECT_EQ(f.anfang, z.substr(k - 11, 2)) << z;
      EXPECT_TRUE(std::regex_match(z.substr(k - 9, 8), zeit)) << z;
      EXPECT_NE(std::string::npos, z.find(platform::Cp437GlyphenUtf8(f.rest), k)) << z;
    }
  };
  pruefen(vorher);
  // Enter acknowledges the chosen, newest entry.
  t.Tasten({"Enter"});
  ASSERT_TRUE(t.WartenAufText(kopf + "1 unquittiert")) << t.Text();
  pruefen(nachher);
  // Esc returns to the picture, Alt+X ends the program there.
  t.Tasten({"Escape"});
  ASSERT_TRUE(t.WartenBis([&](const std::string& text) {
    return text.find("Alarmliste") == std::string::npos;
  })) << t.Text();
  t.Tasten({"M-x"});
  EXPECT_TRUE(t.WartenAufText("KALMO-ENDE 0")) << t.Text();
}

}  // namespace
}  // namespace kalmo::testhilfe
