/*
 * Checks reading of the INI file, from finding it on disk to the typed values a section hands out.
 * Most tests write a small file, read it into an IniDatei and query it directly or through an
 * IniAbschnitt, which falls back to the caller's default and logs bad entries. Tests that look at
 * the log open the error file before anything is read.
 */
#include "outputs/common/ini_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../../support/log_fixture.h"
#include "model/settings.h"
#include "model/text_fields.h"

namespace kalmo {
namespace {

class KalmoIniTest : public testhilfe::ImTempVerzeichnis {
 protected:
  // The file is written as KALMO.INI but read as Kalmo.ini, so each test using this also needs the
  // name to be found regardless of case. EXPECT is used because gtest's ASSERT macros can't stand
  // in a function that returns a value.
  IniDatei Datei(const std::string& inhalt, const char* name = "KALMO.INI") {
    dir_.Schreiben(name, inhalt);
    IniDatei d;
    EXPECT_TRUE(d.Lesen("Kalmo.ini"));
    return d;
  }
};

TEST_F(KalmoIniTest, SectionsAndKeysAreFoundWithoutRegardToCase) {
  IniDatei d = Datei("; comment\n[Web]\nAdresse = 127.0.0.1:8080\n\n[historie]\ntage=7\n");
  ASSERT_NE(d.Finden("web", "adresse"), nullptr);
  EXPECT_EQ(d.Finden("WEB", "ADRESSE")->wert, "127.0.0.1:8080");
  // Lines count from 1 and include comments and blank lines: the comment is 1, [Web] 2, Adresse 3,
  // the blank 4, [historie] 5 and tage 6.
  EXPECT_EQ(d.Finden("Historie", "tage")->zeile, 6);
  EXPECT_EQ(d.Finden("Historie", "max_mb"), nullptr);
}

TEST_F(KalmoIniTest, AMissingFileMeansTheDefaults) {
  IniDatei d;
  EXPECT_FALSE(d.Lesen("Kalmo.ini"));
  IniAbschnitt a(d, "Historie", "KALTEST");
  EXPECT_EQ(a.Zahl("tage", 30, 1, 3650), 30);
  EXPECT_TRUE(a.JaNein("aus", true));
}

TEST_F(KalmoIniTest, TheDosEndOfFileByteEndsTheFile) {
  // The byte 0x1A marks the end of text in old DOS files, and what follows it is ignored. The hex
  // escape ends at the bracket; a following hex digit would become part of it.
  IniDatei d = Datei("[Web]\r\nadresse=a:1\r\n\x1A[MQTT]\nbroker=x\n");
  EXPECT_NE(d.Finden("Web", "adresse"), nullptr);
  EXPECT_EQ(d.Finden("MQTT", "broker"), nullptr);
}

// One line of the INI file with the number and the log result it must lead to.
struct WertFall {
  const char* name;
  const char* zeile;
  long erwartet;  // for tage, default 30, 1..3650
  bool log_erwartet;
};

class IniValues : public KalmoIniTest, public ::testing::WithParamInterface<WertFall> {};

TEST_P(IniValues, ABadValueLogsFileLineAndKeyAndKeepsTheDefault) {
  const WertFall& f = GetParam();
  FehlerFileOeffnen();
  IniDatei d = Datei(std::string("[Historie]\n\n") + f.zeile + "\n");
  IniAbschnitt a(d, "Historie", "KALTEST");
  EXPECT_EQ(a.Zahl("tage", 30, 1, 3650), f.erwartet);
  // Called after Zahl has asked for tage. The good case shows that a key asked for is not
  // reported, while tagen is, although reading tage simply gave the default.
  a.UnbekannteMelden();
  std::string log = FehlerFileLesen();
  if (f.log_erwartet) {
    EXPECT_NE(log.find("Kalmo.ini, Zeile 3: [Historie] "), std::string::npos) << log;
  } else {
    EXPECT_EQ(log.find("Kalmo.ini, Zeile"), std::string::npos) << log;
  }
}

INSTANTIATE_TEST_SUITE_P(Faelle, IniValues,
                         ::testing::Values(WertFall{"good", "tage = 7", 7, false},
                                           WertFall{"not_a_number", "tage = sieben", 30, true},
                                           WertFall{"trailing_text", "tage = 7x", 30, true},
                                           WertFall{"out_of_range", "tage = 0", 30, true},
                                           WertFall{"huge", "tage = 99999999999999999999", 30,
                                                    true},
                                           WertFall{"empty", "tage =", 30, true},
                                           WertFall{"unknown_key", "tagen = 7", 30, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both values begin with geheim, so one search covers the unknown key and the malformed number.
// The log is to name the key and the reason only.
TEST_F(KalmoIniTest, TheLogLineNeverShowsTheValue) {
  FehlerFileOeffnen();
  IniDatei d = Datei("[MQTT]\npasswort = geheim123\nkeepalive = geheim456\n");
  IniAbschnitt a(d, "MQTT", "KALTEST");
  a.Zahl("keepalive", 60, 5, 3600);
  a.UnbekannteMelden();
  std::string log = FehlerFileLesen();
  EXPECT_NE(log.find("[MQTT] passwort: unbekannter Schl"), std::string::npos) << log;
  EXPECT_NE(log.find("[MQTT] keepalive: keine ganze Zahl"), std::string::npos) << log;
  EXPECT_EQ(log.find("geheim"), std::string::npos) << log;
}

TEST_F(KalmoIniTest, YesNoAndDecimalValues) {
  IniDatei d = Datei("[A]\nx = Ja\ny = nein\nz = vielleicht\nd = 0,5\n");
  IniAbschnitt a(d, "A", "KALTEST");
  // The defaults for x and y are the opposite of the stored values, so a fallback would fail the
  // test. For z, which is neither yes nor no, the default true is expected.
  EXPECT_TRUE(a.JaNein("x", false));
  EXPECT_FALSE(a.JaNein("y", true));
  EXPECT_TRUE(a.JaNein("z", true));
  // A decimal comma is accepted: "0,5" gives 0.5.
  EXPECT_DOUBLE_EQ(a.Dezimal("d", 0.0, 0.0, 10.0), 0.5);
}

TEST_F(KalmoIniTest, TheFileBesideTheConfigurationIsRead) {
  std::filesystem::create_directory(dir_.Pfad() + "/anlage");
  dir_.Schreiben("anlage/kalmo.ini", "[Web]\nadresse=127.0.0.1:1\n");
  // The path has a backslash and capitals, while the directory on disk is anlage and the file
  // kalmo.ini. Both differences must be bridged to find it.
  TextKopieren(p_cnf_file, sizeof p_cnf_file, "ANLAGE\\KALMO.CNF");
  KalmoIniNeuLesen();
  EXPECT_NE(KalmoIni().Finden("web", "adresse"), nullptr);
  // With no configuration path, rereading finds no such entry, which shows that the earlier
  // contents are dropped and not merged. It also leaves the global path empty for later tests.
  p_cnf_file[0] = '\0';
  KalmoIniNeuLesen();
  EXPECT_EQ(KalmoIni().Finden("web", "adresse"), nullptr);
}

// Blanks and the carriage return at the ends go, the blank inside stays. An empty first line
// counts as no secret, just like a missing file.
TEST_F(KalmoIniTest, ASecretIsTheFirstLineTrimmed) {
  dir_.Schreiben("token", "  abc def \r\nzweite\n");
  std::string g;
  ASSERT_TRUE(GeheimnisLesen("token", &g));
  EXPECT_EQ(g, "abc def");
  dir_.Schreiben("leer", "\n");
  EXPECT_FALSE(GeheimnisLesen("leer", &g));
  EXPECT_FALSE(GeheimnisLesen("fehlt", &g));
}

}  // namespace
}  // namespace kalmo
