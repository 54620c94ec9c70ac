// The 8-channel module as the data source of the built kalmo: the emulated
// module (KALMO_COM1=emulated-module) with its inputs from a file, and a
// serial device that is not there, each chosen in the menu; the ASCII
// archive shows what every cycle read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/log_fixture.h"
#include "../support/run_kalmo.h"
#include "model/status_bits.h"
#include "source_installation.h"

namespace kalmo {
namespace {

// One step of the converter, and the rounding of the archive's "%5.2f".
constexpr double kToleranz = 5.0 / 1023.0 + 0.005;

TEST(ConradModuleE2e, ArchiveShowsTheModulesInputsOnChannels0To7) {
  struct Fall {
    const char* name;
    std::string geraet;
    std::vector<double> erster;  // channels 0 to 7 in the first cycle
    std::vector<double> danach;  // channels 0 to 7 from the second cycle on
    const char* meldung;         // a line each cycle must log, or nullptr
  };
  const std::vector<double> eingaenge = {0.25, 0.9, 1.6, 2.2, 2.95, 3.6, 4.3, 4.95};
  // The module's result comes one control word late: in the very first
  // cycle channel 0 reads the converter's initial 0.
  std::vector<double> erster = eingaenge;
  erster[0] = 0.0;
  const std::vector<double> fuenf(8, 5.0);
  const Fall faelle[] = {
      {"emulated module", "emulated-module", erster, eingaenge, nullptr},
      // No device: CTS reads clear, which is 5.0 V on every channel.
      {"missing device", "/dev/kalmo-kein-modul", fuenf, fuenf,
       "Modemleitungen nicht nutzbar: /dev/kalmo-kein-modul: "},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    testhilfe::TempVerzeichnis dir;
    testhilfe::AnlageSchreiben(dir, 8);
    // The inputs file: eight voltages with a line end after every fourth.
    dir.Schreiben("eingaenge.txt", "0.25 0.9 1.6 2.2\n2.95 3.6 4.3 4.95\n");
    // A 2 s cycle time leaves room for the module's 0.7 s in the check; -a
    // archives every channel in every cycle and makes the cycles follow
    // without a pause.
    testhilfe::KonfigurationSchreiben(dir, {{1, "2000"}, {2, "100"}});
    dir.Schreiben("test.skript", testhilfe::QuelleSkript('c', 2500));
    auto e = testhilfe::KalmoStarten(dir.Pfad(), {"-a"},
                                     {{"KALMO_PRN", ""},
                                      {"KALMO_COM1", f.geraet},
                                      {"KALMO_MODULE_INPUTS", dir.Datei("eingaenge.txt")},
                                      {"KALMO_SCRIPT", dir.Datei("test.skript")}},
                                     60);
    std::string log = dir.Lesen("Fehler.kal");
    ASSERT_EQ(e.exit_code, 0) << e.ausgabe << log;

    std::vector<testhilfe::ArchivZyklus> zyklen = testhilfe::ArchivLesen(dir.Lesen("Archiv.kal"));
    ASSERT_GE(zyklen.size(), 2u) << log;
    for (size_t z = 0; z < zyklen.size(); ++z) {
      SCOPED_TRACE("cycle " + std::to_string(z + 1));
      const auto& kanaele = zyklen[z].kanaele;
      ASSERT_EQ(kanaele.size(), 128u);
      const std::vector<double>& soll = z == 0 ? f.erster : f.danach;
      for (int k = 0; k < 8; ++k) {
        EXPECT_NEAR(kanaele.at(k).wert, soll[k], kToleranz) << k;
        EXPECT_EQ(kanaele.at(k).status, GEAENDERT | GUT) << k;
      }
      for (int k = 8; k < 128; ++k) EXPECT_EQ(kanaele.at(k).wert, 0.0) << k;
    }
    if (f.meldung) {
      EXPECT_EQ(testhilfe::Anzahl(log, f.meldung), static_cast<int>(zyklen.size())) << log;
    }
  }
}

}  // namespace
}  // namespace kalmo
