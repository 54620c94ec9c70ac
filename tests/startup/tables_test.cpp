/*
 * Tests allocation and initial values of the channel, value, archive, picture and coordinate
 * tables, and the report that allocation writes to the error file. The fixture supplies a
 * temporary directory and frees the tables afterwards. Tests of the report open the error file
 * before they allocate, because the lines are written while allocation runs.
 */
#include "model/tables.h"

#include <gtest/gtest.h>

#include <string>

#include "../support/log_fixture.h"
#include "logging/error_file.h"
#include "model/options.h"
#include "platform/os/memory.h"
#include "startup/table_allocation.h"

namespace kalmo {
namespace {

using testhilfe::Anzahl;

class Tabellen : public testhilfe::ImTempVerzeichnis {};

TEST_F(Tabellen, InitialValuesBeforeAnyList) {
  TabellenAnlegen();
  for (int k = 0; k < MAX_KANAELE; ++k) {
    const KuerzelSatz& c = *Kuerzel[k];
    EXPECT_STREQ(c.kks, "kein KKS-Zeichen");
    EXPECT_STREQ(c.Einheit, "Einheit  ");
    EXPECT_STREQ(c.Text, "Klartext ");
    EXPECT_STREQ(c.EinText, "EIN");
    EXPECT_STREQ(c.AusText, "AUS");
    EXPECT_STREQ(c.Ausgabe, "%6.2f");
    EXPECT_EQ(c.Typ, 0);
    EXPECT_EQ(c.Kanal, 0);
    EXPECT_EQ(c.Zyklen, 0u);
    EXPECT_TRUE(c.uig == 0 && c.upg == 0 && c.opg == 0 && c.oig == 0 && c.hyst == 0);
    EXPECT_EQ(c.HundertWert, 100.0f);
    EXPECT_EQ(c.NullWert, 0.0f);
    EXPECT_EQ(Werte[k]->Status, 0);
    EXPECT_EQ(Werte[k]->Wert, 0.0f);
    EXPECT_EQ(Werte[k]->AltWert, 1.0f);
  }
  struct Slot {
    int i, kanal;
  };
  // Archive slots repeat the channels in runs of 128: slot 129 is 128 + 1 and gives channel 1,
  // slot 1279 is 9 * 128 + 127 and gives channel 127. The channel number also serves as the
  // initial value.
  for (Slot s : {Slot{0, 0}, Slot{129, 1}, Slot{1279, 127}}) {
    EXPECT_EQ(Archiv[s.i]->Kanal, s.kanal);
    EXPECT_EQ(Archiv[s.i]->Wert, static_cast<float>(s.kanal));
    EXPECT_EQ(Archiv[s.i]->Status, 0);
  }
  for (int p = 0; p < MAX_FILES; ++p) {
    EXPECT_EQ(File[p]->Taste, -1);
    EXPECT_EQ(File[p]->BildNr, 0);
    EXPECT_EQ(File[p]->Name[0], '\0');
    EXPECT_EQ(File[p]->Prozess[0], '\0');
    const KooSatz& k = *Koo[p];
    for (int j = 0; j < MAX_YX_KOO; ++j) {
      // ASSERT ends the test at the first wrong coordinate instead of reporting each one.
      ASSERT_TRUE(k.x[j] == 0 && k.y[j] == 0 && k.Kanal[j] == 0 && k.Status[j] == 0);
      ASSERT_TRUE(k.Breite[j] == 1 && k.Hoehe[j] == 1);
      ASSERT_TRUE(k.Farbe[j] == 10 && k.FarbeOIG[j] == 12 && k.FarbeOPG[j] == 14 &&
                  k.FarbeUPG[j] == 9 && k.FarbeUIG[j] == 13);
    }
  }
}

TEST_F(Tabellen, InitResetsChangedRecords) {
  TabellenAnlegen();
  Kuerzel[5]->Typ = 2;
  // Leaves "Xein KKS-Zeichen", so the text check below passes just when the reset rewrites the
  // text as well as the numbers.
  Kuerzel[5]->kks[0] = 'X';
  Koo[3]->x[7] = 44;
  File[2]->Taste = 65;
  Werte[1]->Wert = 3.0f;
  SpeicherInit();
  EXPECT_EQ(Kuerzel[5]->Typ, 0);
  EXPECT_STREQ(Kuerzel[5]->kks, "kein KKS-Zeichen");
  EXPECT_EQ(Koo[3]->x[7], 0);
  EXPECT_EQ(File[2]->Taste, -1);
  EXPECT_EQ(Werte[1]->Wert, 0.0f);
}

constexpr const char* kTrenner = "-----------------------------------------------\n";

TEST_F(Tabellen, WithoutT5OnlyTheSeparatorIsWritten) {
  FehlerFileOeffnen();
  TabellenAnlegen();
  std::string log = FehlerFileLesen();
  EXPECT_EQ(Anzahl(log, kTrenner), 1);
  EXPECT_EQ(Anzahl(log, "Freispeicher nach alloc"), 0);
}

TEST_F(Tabellen, WithT5EveryTableIsReportedInOrder) {
  // The bit is added to the flags that SetUp has set, which stay on.
  kalmo::Test |= TEST_T5;
  FehlerFileOeffnen();
  TabellenAnlegen();
  std::string log = FehlerFileLesen();
  EXPECT_EQ(Anzahl(log, kTrenner), 2);
  // vorher moves from one hit to the next, so a table reported too early fails the comparison. The
  // closing separator must then lie behind the last table.
  size_t vorher = log.find(kTrenner);
  for (const char* name : {"*Kuerzel[]", "*Werte[]", "*Archiv[]", "*File[]", "*Koo[]"}) {
    size_t p = log.find(std::string("> Freispeicher nach alloc '") + name + "': $");
    ASSERT_NE(p, std::string::npos) << name;
    EXPECT_GT(p, vorher) << name;
    vorher = p;
    EXPECT_NE(log.find(" kB) (diff= ", p), std::string::npos);
  }
  EXPECT_GT(log.rfind(kTrenner), vorher);
  EXPECT_NE(log.find("<       KALSP:"), std::string::npos);
}

TEST_F(Tabellen, FailingThirdTableEndsWithKindTwo) {
  kalmo::Test |= TEST_T5;
  FehlerFileOeffnen();
  // Kuerzel and Werte hold 128 records each: the first Archiv record fails.
  VorDemKind();
  // The failure is armed inside the statement, which runs in the child, so the parent's
  // allocations are untouched. With 128 records in each of the first two tables, 256 allocations
  // succeed and number 257 fails.
  EXPECT_EXIT(
      {
        platform::SetzeBelegungsFehler(2 * MAX_KANAELE + 1);
        SpeicherAlloc();
      },
      ::testing::ExitedWithCode(2), "");
  std::string log = FehlerFileLesen();
  size_t werte = log.find("'*Werte[]'");
  size_t fehler = log.find(
      "> ppexit: Fehler bei malloc() für >*Archiv[]<\nEs ist nicht genug Speicher vorhanden !?\n");
  EXPECT_NE(log.find("'*Kuerzel[]'"), std::string::npos);
  ASSERT_NE(werte, std::string::npos);
  ASSERT_NE(fehler, std::string::npos);
  EXPECT_LT(werte, fehler);
  // The error message writes the name as >*Archiv[]<, so this search for the quoted form finds
  // just a success report, which must be missing.
  EXPECT_EQ(log.find("'*Archiv[]'"), std::string::npos);
  EXPECT_NE(log.find("ENDE ! Freispeicher: $"), std::string::npos);
}

TEST(Belegen, NthAllocationFromNowFails) {
  // Counting starts at this call: the first allocation succeeds, the second returns null and the
  // third succeeds again.
  platform::SetzeBelegungsFehler(2);
  void* a = platform::Belegen(16);
  void* b = platform::Belegen(16);
  void* c = platform::Belegen(16);
  EXPECT_NE(a, nullptr);
  EXPECT_EQ(b, nullptr);
  EXPECT_NE(c, nullptr);  // a single failure
  platform::Freigeben(a);
  platform::Freigeben(c);
  EXPECT_GT(platform::FreierSpeicher(), 0u);
}

}  // namespace
}  // namespace kalmo
