/*
 * Puts the input files of a small plant into a temporary directory, composes the key script that
 * drives a run, and turns the archive text left behind into cycles. The writers and the script
 * belong before the start of the program, the reader after its end; what links them is the file
 * names, which the configuration and the plant must agree on. Problems are reported as gtest
 * failures inside the helpers.
 */
#include "source_installation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace kalmo::testhilfe {
namespace {

// A file that cannot be opened gives an empty string, which the caller has to check.
std::string Demodatei(const std::string& name) {
  std::ifstream f(std::string(KALMO_SOURCE_DIR) + "/demo/" + name, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

const char* const kVoreinstellungen[22] = {
    "1000",       "2000",       "100",          "19200",       "101",        "1",
    "8",          "1",          "8X8.fnt",      "VGA.GTR",     "Fehler.kal", "Prot.kal",
    "Archiv.kal", "ASB.kal",    "ASB_Test.kal", "DefBild.kal", "DefKKS.kal", "DefKoo.kal",
    "Sim.exe",    "SimOut.Dat", "AbLauf.Kal",   "ZuSt.Kal"};

}  // namespace

void KonfigurationSchreiben(const TempVerzeichnis& dir, const std::map<int, std::string>& werte) {
  std::string text;
  for (int zeile = 1; zeile <= 22; ++zeile) {
    auto w = werte.find(zeile);
    // Only keys 1 to 22 are looked up; any other key in werte has no effect.
    text += (w != werte.end() ? w->second : kVoreinstellungen[zeile - 1]);
    text += "  ;\n";
  }
  dir.Schreiben("Kalmo.cnf", text);
}

void AnlageSchreiben(const TempVerzeichnis& dir, int kanaele) {
  std::string gtr = Demodatei("VGA.GTR");
  std::string bild = Demodatei("KESSEL.PCX");
  // A failed assertion leaves only this function; the calling test runs on unless it checks for
  // the failure.
  ASSERT_FALSE(gtr.empty());
  ASSERT_FALSE(bild.empty());
  dir.Schreiben("VGA.GTR", gtr);
  dir.Schreiben("KESSEL.PCX", bild);
  std::string liste;
  char satz[128];
  for (int k = 0; k < kanaele; ++k) {
    std::snprintf(satz, sizeof satz,
                  "K%03d V Kanal_%d -10000 -10000 10000 10000 0 0 100 1 EIN AUS %%6.2f\n", k, k);
    liste += satz;
  }
  dir.Schreiben("DefKKS.kal", liste);
  // The fifth column is the channel: the field shows channel 1, which is defined only when kanaele
  // is at least 2.
  dir.Schreiben("DefKoo.kal",
                "     0      0    100    400      1    1    1    1   10   12   14    9   13\n");
  dir.Schreiben("DefBild.kal", "Kesselhaus KESSEL.PCX 49 \n");
}

std::string QuelleSkript(char hotkey, int wait_ms) {
  return std::string("waittext ins Men\n") +
         "key Alt+D\n"
         "key " +
         hotkey +
         "\n"
         "key F10\nkey Right\nkey Down\nkey a\n"  // "#Ausgaben", "#Archiv"
         "key 1\n"
         "wait " +
         std::to_string(wait_ms) +
         "\n"
         "key Esc\n"
         "waittext Ende mit [F3]\n"
         "key F3\n";
}

std::vector<ArchivZyklus> ArchivLesen(const std::string& text) {
  std::vector<ArchivZyklus> zyklen;
  for (const std::string& zeile : Zeilen(text)) {
    int t[6];
    char rest = 0;
    // The final %c catches anything after the seconds: a clean time line converts exactly 6 items,
    // one with a tail 7 and is refused. A value line such as "5 1 3.2" stops after the first
    // number, since no dot follows it.
    if (std::sscanf(zeile.c_str(), "%d.%d.%d,%d:%d:%d%c", &t[0], &t[1], &t[2], &t[3], &t[4], &t[5],
                    &rest) == 6) {
      zyklen.push_back({zeile, {}});
      continue;
    }
    int kanal = 0;
    ArchivZeile z;
    // A value line belongs to the latest time line, so one that comes before the first time line
    // falls through to the failure below.
    if (std::sscanf(zeile.c_str(), "%d %d %lf%c", &kanal, &z.status, &z.wert, &rest) == 3 &&
        !zyklen.empty()) {
      EXPECT_EQ(zyklen.back().kanaele.count(kanal), 0u) << "twice in one cycle: " << zeile;
      zyklen.back().kanaele[kanal] = z;
      continue;
    }
    ADD_FAILURE() << "not an archive line: >" << zeile << "<";
  }
  return zyklen;
}

}  // namespace kalmo::testhilfe
