// A disk that fills while a text file is written: the run ends with a file
// error, and the file holds whole lines only, so that the next run does not
// write onto half a line. The file size limit of the child process makes
// the writes fail at a chosen size (no root needed).
#include <signal.h>
#include <sys/resource.h>

#include <csignal>
#include <string>

#include "cycle/archive.h"
#include "cycle/measurement_cycle.h"
#include "logging/state_protocol.h"
#include "model/status_bits.h"
#include "model/text_fields.h"
#include "plant_fixture.h"

namespace kalmo {
namespace {

using testplant::Anlage;

// Not a multiple of any line length here: the limit falls inside a line.
constexpr rlim_t kGrenze = 4099;

// From here on every write beyond kGrenze bytes of a file fails.
void DateiGrenzeSetzen() {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit grenze{kGrenze, kGrenze};
  setrlimit(RLIMIT_FSIZE, &grenze);
}

struct VollFall {
  const char* datei;
  void (*einrichten)();
  void (*schritt)(int i);
};

class TornLines : public Anlage {
 protected:
  void SetUp() override {
    Anlage::SetUp();
    ArchivAnlage();
    for (int k = 10; k < 110; ++k) Kuerzel[k]->Typ = TYP_MESSWERT;
    for (int k = 110; k < MAX_KANAELE; ++k) Kuerzel[k]->Typ = TYP_MELDUNG;
  }
};

TEST_F(TornLines, FullDiskLeavesWholeLinesOnly) {
  const VollFall faelle[] = {
      {"Archiv.kal", [] { ArchivUmschalten(); }, [](int) { Kalmo(0, ERFASSEN | AUSGEBEN); }},
      {"Prot.kal", [] { OpenCloseMeldeProtokoll(); },
       [](int) {
         for (int k = 110; k < MAX_KANAELE; ++k) Werte[k]->Status = GEAENDERT;
         MeldungenInProtokoll();
       }},
      {"ZuSt.Kal", [] {}, [](int) { ZuStaendeAusgeben(); }},
      {"Fehler.kal", [] {},
       [](int i) { printz("KALTEST", __LINE__, "Eine Zeile mit etwas Text, Nummer %d\n", i); }},
  };
  for (const VollFall& f : faelle) {
    SCOPED_TRACE(f.datei);
    std::fflush(FehlerFile);
    EXPECT_EXIT(
        {
          f.einrichten();
          DateiGrenzeSetzen();
          for (int i = 0; i < 100000; ++i) f.schritt(i);
          std::exit(90);
        },
        ::testing::ExitedWithCode(3), "");
    const std::string inhalt = Datei(f.datei);
    ASSERT_FALSE(inhalt.empty());
    EXPECT_LE(inhalt.size(), kGrenze);
    EXPECT_EQ('\n', inhalt.back()) << "ends inside a line";
    // A full error file cannot take the fatal exit's line itself.
    if (std::string(f.datei) != "Fehler.kal") {
      EXPECT_EQ(1, Vorkommen(Log(), "ppexit: Es ist ein File- Fehler aufgetreten >")) << Log();
    }
    if (FehlerFile) OpenCloseFehlerFile();
    OpenCloseFehlerFile();
  }
}

}  // namespace
}  // namespace kalmo
