// The alarm handling of the built kalmo on the demo installation's
// simulation: message channels that switch every cycle chatter and stand
// once in the list, measured values that start below their limits are
// alarms, the banner counts them, and Ctrl+Enter acknowledges what is shown.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "../pictures/screenshot_text.h"
#include "../support/log_fixture.h"
#include "demo_run.h"

namespace kalmo::testhilfe {
namespace {

// The KKS codes of the demo's channel list by type.
std::vector<std::string> Codes(const TempVerzeichnis& dir, const char* typ) {
  std::vector<std::string> codes;
  for (const std::string& z : Zeilen(dir.Lesen("DefKKS.kal"))) {
    std::vector<std::string> w;
    size_t a = 0;
    while ((a = z.find_first_not_of(' ', a)) != std::string::npos) {
      size_t b = z.find(' ', a);
      w.push_back(z.substr(a, b - a));
      a = b;
    }
    if (w.size() > 10 && w[10] == typ) codes.push_back(w[0]);
  }
  return codes;
}

TEST(AlarmE2e, TheListOnTheSimulationShowsChatteringMessagesOnceAndAcknowledges) {
  TempVerzeichnis dir;
  DemoKopieren(dir, 200);
  dir.Schreiben("Kalmo.ini", "[Alarme]\nanzeige = ja\n");
  auto e = DemoLauf(dir,
                    std::string("wait 4000\nscreenshot b.png\nkey F7\nwait 400\nscreenshot s0.png\n"
                                "key Ctrl+Enter\nwait 400\nscreenshot s1.png\nkey Esc\n") +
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

}  // namespace
}  // namespace kalmo::testhilfe
