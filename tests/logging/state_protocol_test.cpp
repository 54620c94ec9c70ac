/*
 * Checks the text that ZuStaendeAusgeben appends to ZuSt.Kal, byte for byte where the layout
 * matters. SetUp puts a fixed clock in place and fills a few channels in the shared tables Kuerzel
 * and Werte; a test then alters a channel, calls the output and reads the file back through
 * Inhalt. The clock must be in place before Zeit runs, and the tables must exist before Kanal
 * writes into them.
 */
#include "logging/state_protocol.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "../support/log_fixture.h"
#include "model/settings.h"
#include "model/status_bits.h"
#include "model/tables.h"
#include "model/time_functions.h"
#include "platform/os/clock.h"

namespace kalmo {
namespace {

class FesteUhr : public platform::Uhr {
 public:
  time_t Jetzt() override {
    struct tm z {};
    // tm counts years from 1900 and months from 0, so this is 22 December 2026. The expected
    // headers show the year as 126.
    z.tm_year = 126, z.tm_mon = 11, z.tm_mday = 22, z.tm_hour = 8, z.tm_min = 5, z.tm_sec = 9;
    z.tm_isdst = -1;
    return std::mktime(&z);
  }
  uint64_t MonotonMs() override { return 0; }
  void Warten(uint32_t) override {}
};

class StateProtocol : public testhilfe::ImTempVerzeichnis {
 protected:
  void SetUp() override {
    ImTempVerzeichnis::SetUp();
    platform::SetzeUhr(&uhr_);
    Zeit();
    TabellenAnlegen();
    Kanal(0, TYP_MESSWERT, "LAB10 CP001", "%7.3f", 1.5f, 0);
    Kanal(1, TYP_MELDUNG, "HHA10 AA001", "%6.2f", 0.0f, MELDUNGEIN);
    Kanal(2, TYP_MELDUNG, "HHA10 AA002", "%6.2f", 0.0f, 0);
    Kanal(3, 4, "XYZ", "%6.2f", 7.0f, 0);
    Kanal(5, TYP_SKALIERT, "LBA10 CF001", "%6.2f", 50.0f, 0);
  }
  void TearDown() override {
    // uhr_ is a member of the fixture, so the pointer to it has to be withdrawn before the fixture
    // is destroyed.
    platform::SetzeUhr(nullptr);
    ImTempVerzeichnis::TearDown();
  }
  static void Kanal(int i, int16_t typ, const char* kks, const char* format, float wert,
                    uint16_t status) {
    Kuerzel[i]->Typ = typ;
    snprintf(Kuerzel[i]->kks, sizeof Kuerzel[i]->kks, "%s", kks);
    snprintf(Kuerzel[i]->Ausgabe, sizeof Kuerzel[i]->Ausgabe, "%s", format);
    Werte[i]->Wert = wert;
    Werte[i]->Status = status;
  }
  static std::string Inhalt() {
    // Binary mode keeps line ends as written. If the file can't be opened, the result is an empty
    // string.
    std::ifstream in("ZuSt.Kal", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  FesteUhr uhr_;
};

// With "%7.3f", 1.5 becomes "  1.500"; the first block puts two spaces before it, later blocks
// one. Channel 4 is not set up and gets no row, and type 4 shows as n.c.
TEST_F(StateProtocol, FirstBlockCarriesCodesLaterBlocksOnlyNumbers) {
  ZuStaendeAusgeben();
  const std::string erster =
      "22.12.126,08:05:09\n"
      "  KKS- Zeichen       Kanal   Wert/Zustand\n"
      "LAB10 CP001             0:    1.500  \n"
      "HHA10 AA001             1:  EIN  \n"
      "HHA10 AA002             2:  AUS  \n"
      "XYZ                     3:  n.c.  \n"
      "LBA10 CF001             5:   50.00  \n";
  EXPECT_EQ(erster, Inhalt());

  Werte[1]->Status = 0;
  ZuStaendeAusgeben();
  const std::string zweiter =
      "\n------------------------------------------------------------------\n"
      "22.12.126,08:05:09\n"
      "  0:   1.500  \n"
      "  1: AUS  \n"
      "  2: AUS  \n"
      "  3: n.c.  \n"
      "  5:  50.00  \n";
  EXPECT_EQ(erster + zweiter, Inhalt());
}

TEST_F(StateProtocol, UnsafeFormatIsNeverUsed) {
  Kanal(0, TYP_MESSWERT, "A", "%s%n", 2.0f, 0);
  ZuStaendeAusgeben();
  // The value comes out as with "%6.2f": two separating spaces, then "  2.00".
  EXPECT_NE(std::string::npos, Inhalt().find("  0:    2.00  \n"));
}

TEST_F(StateProtocol, WideLegalFormatGivesItsWholeField) {
  Kanal(0, TYP_MESSWERT, "A", "%150.2f", 2.0f, 0);
  ZuStaendeAusgeben();
  // A field of 150 characters is 146 blanks and the four of "2.00", so a cut at a smaller buffer
  // size would show here.
  EXPECT_NE(std::string::npos, Inhalt().find("  0:  " + std::string(146, ' ') + "2.00  \n"));
}

TEST_F(StateProtocol, UnwritableFileEndsWithFileError) {
  snprintf(zustands_file, sizeof zustands_file, "%s", "kein/ordner/ZuSt.Kal");
  // The call ends the process, so gtest runs it in a child; the empty pattern accepts whatever is
  // on stderr.
  EXPECT_EXIT(ZuStaendeAusgeben(), ::testing::ExitedWithCode(3), "");
}

}  // namespace
}  // namespace kalmo
