// The external acquisition program as the data source of the built kalmo:
// the sample program kalmo_sim named as sim_file, chosen in the menu, with
// and without -x; the ASCII archive holds the values it wrote and, under -x,
// its status words.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../support/log_fixture.h"
#include "../support/run_kalmo.h"
#include "model/status_bits.h"
#include "source_installation.h"

namespace kalmo {
namespace {

constexpr int kKanaele = 12;
// The status words the sample program writes: above 80 and below 20 are
// "not good" with the upper or lower warning band.
constexpr int kProgrammHoch = GEAENDERT | NICHTGUT | UEBEROPG;
constexpr int kProgrammTief = GEAENDERT | NICHTGUT | UNTERUPG;
constexpr int kProgrammGut = GEAENDERT | GUT;

// Whether the status is the one the program gives the value; values within
// the archive's rounding of a band limit pass either way.
bool ProgrammStatus(int status, double wert) {
  if (std::fabs(wert - 80.0) < 0.01 || std::fabs(wert - 20.0) < 0.01) return true;
  if (wert > 80.0) return status == kProgrammHoch;
  if (wert < 20.0) return status == kProgrammTief;
  return status == kProgrammGut;
}

TEST(ExternalProgramE2e, ArchiveHoldsTheProgramsValuesAndUnderXItsStatusWords) {
  const std::string programm = std::string(KALMO_TOOLS_DIR) + "/kalmo_sim";
  ASSERT_LE(programm.size(), 75u) << "sim_file holds at most 75 characters";
  for (bool x : {true, false}) {
    SCOPED_TRACE(x ? "-x" : "without -x");
    testhilfe::TempVerzeichnis dir;
    testhilfe::AnlageSchreiben(dir, kKanaele);
    testhilfe::KonfigurationSchreiben(dir, {{2, "100"}, {19, programm}});
    dir.Schreiben("kalmo_sim.opt", "kanaele 12\naufruf aufruf.txt\n");
    dir.Schreiben("test.skript", testhilfe::QuelleSkript('r', x ? 1500 : 2500));
    std::vector<std::string> worte;
    if (x) worte.push_back("-x");
    auto e = testhilfe::KalmoStarten(
        dir.Pfad(), worte,
        {{"KALMO_PRN", ""}, {"KALMO_SIM_OPTIONEN", ""}, {"KALMO_SCRIPT", dir.Datei("test.skript")}},
        60);
    std::string log = dir.Lesen("Fehler.kal");
    ASSERT_EQ(e.exit_code, 0) << e.ausgabe << log;
    EXPECT_EQ(log.find("Erfassungsprog"), std::string::npos) << log;

    // Every cycle called the program with its configured path and the
    // values file, and nothing else.
    std::vector<std::string> aufruf = testhilfe::Zeilen(dir.Lesen("aufruf.txt"));
    ASSERT_FALSE(aufruf.empty());
    ASSERT_EQ(aufruf.size() % 3, 0u);
    for (size_t i = 0; i < aufruf.size(); i += 3) {
      EXPECT_EQ(aufruf[i], "argc=2");
      EXPECT_EQ(aufruf[i + 1], "argv[0]=" + programm);
      EXPECT_EQ(aufruf[i + 2], "argv[1]=SimOut.Dat");
    }

    std::vector<testhilfe::ArchivZyklus> zyklen = testhilfe::ArchivLesen(dir.Lesen("Archiv.kal"));
    ASSERT_GE(zyklen.size(), 2u) << log;
    // Each call's values changed, so each cycle has its lines.
    EXPECT_EQ(zyklen.size(), aufruf.size() / 3);
    bool hoch_gesehen = false;
    for (size_t z = 0; z < zyklen.size(); ++z) {
      SCOPED_TRACE("cycle " + std::to_string(z + 1));
      const auto& kanaele = zyklen[z].kanaele;
      // Under -x the evaluation leaves the status words to the program, so
      // nothing forces the channels it does not write; without -x the first
      // cycle on the picture names every channel.
      EXPECT_EQ(kanaele.size(), !x && z == 0 ? 128u : static_cast<size_t>(kKanaele));
      for (int k = 0; k < kKanaele; ++k) {
        ASSERT_EQ(kanaele.count(k), 1u) << k;
        const testhilfe::ArchivZeile& a = kanaele.at(k);
        EXPECT_GE(a.wert, 9.99) << k;
        EXPECT_LE(a.wert, 90.01) << k;
        if (x) {
          EXPECT_TRUE(ProgrammStatus(a.status, a.wert)) << k << ": " << a.status << " " << a.wert;
          hoch_gesehen = hoch_gesehen || a.status == kProgrammHoch;
        } else {
          EXPECT_EQ(a.status, GEAENDERT | GUT) << k;
        }
      }
    }
    // Twelve channels spread over a full swing: one of them is always above 80.
    if (x) {
      EXPECT_TRUE(hoch_gesehen);
    }

    // The last cycle read the values file the program left behind.
    std::vector<std::string> datei = testhilfe::Zeilen(dir.Lesen("SimOut.Dat"));
    ASSERT_EQ(datei.size(), static_cast<size_t>(kKanaele));
    const auto& letzter = zyklen.back().kanaele;
    for (int k = 0; k < kKanaele; ++k) {
      int kanal = -1, status = -1;
      double wert = 0.0;
      ASSERT_EQ(std::sscanf(datei[k].c_str(), "%d %d %lf", &kanal, &status, &wert), 3);
      EXPECT_EQ(kanal, k);
      EXPECT_NEAR(letzter.at(k).wert, wert, 0.0051) << k;
      if (x) {
        EXPECT_EQ(letzter.at(k).status, status) << k;
      }
    }
  }
}

}  // namespace
}  // namespace kalmo
