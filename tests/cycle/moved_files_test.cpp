// Archive and protocol files deleted or moved while the program runs (a log
// rotation): the next cycle opens the file again by its name, with one log
// line, and nothing more is written into the file that has gone.
#include <cstdio>
#include <string>

#include "cycle/archive.h"
#include "cycle/measurement_cycle.h"
#include "model/status_bits.h"
#include "model/text_fields.h"
#include "plant_fixture.h"

namespace kalmo {
namespace {

using testplant::Anlage;

class MovedFiles : public Anlage {
 protected:
  void SetUp() override {
    Anlage::SetUp();
    ArchivAnlage();
  }
  // Ten cycles: every file has been written once more.
  static void Zyklen() {
    for (int i = 0; i < MAX_ARCHIV_ZYK; ++i) {
      Kalmo(0, ERFASSEN | AUSGEBEN);
      Werte[2]->Status |= GEAENDERT;
      MeldungenInProtokoll();
    }
  }
};

TEST_F(MovedFiles, FileThatWasDeletedOrMovedIsOpenedAgainByName) {
  ArchivUmschalten();
  OpenCloseMeldeProtokoll();
  Zyklen();
  const char* dateien[] = {"Archiv.kal", "Prot.kal", "ASB.kal"};
  for (bool verschieben : {true, false}) {
    SCOPED_TRACE(verschieben ? "moved" : "deleted");
    for (const char* d : dateien) {
      if (verschieben) {
        ASSERT_EQ(0, std::rename(d, (std::string(d) + ".alt").c_str())) << d;
      } else {
        ASSERT_EQ(0, std::remove(d)) << d;
      }
    }
    const std::string alt_archiv = verschieben ? Datei("Archiv.kal.alt") : "";
    Zyklen();
    for (const char* d : dateien) {
      EXPECT_FALSE(Datei(d).empty()) << d << " written again under its name";
      EXPECT_EQ(1, Vorkommen(Log(), "Der File '" + std::string(d) +
                                        "' ist nicht mehr vorhanden, er wird neu angelegt !\n"))
          << d;
    }
    if (verschieben) {
      EXPECT_EQ(alt_archiv, Datei("Archiv.kal.alt")) << "nothing more into the moved file";
    }
    EXPECT_EQ(10240u, Datei("ASB.kal").size());
    // The next pass counts its own lines.
    OpenCloseFehlerFile();
    OpenCloseFehlerFile();
  }
}

}  // namespace
}  // namespace kalmo
