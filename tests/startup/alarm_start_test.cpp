// The settings of the alarm handling from [Alarme] of Kalmo.ini.
#include "startup/alarm_start.h"

#include <gtest/gtest.h>

#include <cstring>

#include "../support/log_fixture.h"
#include "model/status_bits.h"
#include "model/tables.h"

namespace kalmo {
namespace {

// The fixture fills rows 0 to 2 of Kuerzel, and Lesen runs one INI text through the reader. SetUp
// also opens the error file, because the tests search it for messages.
class AlarmEinstellungenTest : public testhilfe::ImTempVerzeichnis {
 protected:
  void SetUp() override {
    ImTempVerzeichnis::SetUp();
    TabellenAnlegen();
    const char* codes[] = {"TI101", "PI202", "LS 303"};
    for (int k = 0; k < 3; ++k) {
      std::strcpy(Kuerzel[k]->kks, codes[k]);
      Kuerzel[k]->Typ = k == 2 ? TYP_MELDUNG : TYP_MESSWERT;
    }
    FehlerFileOeffnen();
  }
  AlarmEinstellungen Lesen(const std::string& inhalt) {
    dir_.Schreiben("Kalmo.ini", inhalt);
    IniDatei d;
    // A failed parse marks the test as failed but still returns settings. ASSERT_TRUE would not
    // compile here, since it needs a function that returns void.
    EXPECT_TRUE(d.Lesen("Kalmo.ini"));
    return AlarmEinstellungenLesen(d);
  }
};

TEST_F(AlarmEinstellungenTest, WithoutTheSectionAlarmsAreOnAndQuiet) {
  const AlarmEinstellungen e = Lesen("[Web]\nport=1\n");
  EXPECT_TRUE(e.an);
  EXPECT_FALSE(e.warnungen);
  EXPECT_FALSE(e.ton);
  EXPECT_FALSE(e.anzeige);
  EXPECT_TRUE(e.ausnahmen.empty());
  EXPECT_EQ(FLATTERN_VORGABE, e.flattern);
  EXPECT_EQ(std::string::npos, FehlerFileLesen().find("Alarme"));
}

TEST_F(AlarmEinstellungenTest, EveryKeyIsRead) {
  const AlarmEinstellungen e = Lesen(
      "[alarme]\naus = ja\nwarnungen=ja\nton=ja\nanzeige=ja\nflattern=12\n"
      "ausnahmen = pi202, LS_303;TI101\n");
  EXPECT_FALSE(e.an);
  EXPECT_TRUE(e.warnungen);
  EXPECT_TRUE(e.ton);
  EXPECT_TRUE(e.anzeige);
  EXPECT_EQ(12, e.flattern);
  // The exceptions are row numbers in the order of the words: pi202 is row 1, LS_303 is row 2
  // because the underscore stands for the blank in the table, and TI101 is row 0. Case does not
  // matter.
  EXPECT_EQ((std::vector<int>{1, 2, 0}), e.ausnahmen);
  EXPECT_EQ(std::string::npos, FehlerFileLesen().find("Alarme"));
}

TEST_F(AlarmEinstellungenTest, BadValuesAndUnknownCodesLogTheKeyButNeverTheValue) {
  const AlarmEinstellungen e =
      Lesen("[Alarme]\nton=vielleicht\nflattern=0\nausnahmen=GEHEIM1 TI101 GEHEIM2\nlaut=ja\n");
  EXPECT_FALSE(e.ton);
  // A count of 0 is refused like text would be, so the default stays.
  EXPECT_EQ(FLATTERN_VORGABE, e.flattern);
  EXPECT_EQ((std::vector<int>{0}), e.ausnahmen);
  const std::string log = FehlerFileLesen();
  EXPECT_NE(std::string::npos, log.find("Zeile 2: [Alarme] ton:")) << log;
  EXPECT_NE(std::string::npos, log.find("Zeile 3: [Alarme] flattern:")) << log;
  // Unknown codes are only counted: GEHEIM1 and GEHEIM2 give 2, while TI101 between them is still
  // accepted.
  EXPECT_NE(std::string::npos, log.find("Zeile 4: [Alarme] ausnahmen: 2 KKS-Code(s) unbekannt"))
      << log;
  EXPECT_NE(std::string::npos, log.find("Zeile 5: [Alarme] laut: unbekannter Schl")) << log;
  EXPECT_EQ(std::string::npos, log.find("GEHEIM")) << log;
  EXPECT_EQ(std::string::npos, log.find("vielleicht")) << log;
}

}  // namespace
}  // namespace kalmo
