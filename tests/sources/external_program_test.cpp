/*
 * Runs real child programs through WerteAusProgLaden() and checks what reaches the Werte table,
 * the error file and the exit status. The fixture gives a test its own option file and values
 * file; the child finds its options through KALMO_SIM_OPTIONEN, while the values path is passed in
 * the call. Three parameterized groups cover exit codes after which the values are read, failures
 * that return -1 and leave the table alone, and codes or signals that end the process. The
 * process-ending cases run in death-test children, so they are judged by exit status and by the
 * error file on disk.
 */
#include "sources/external_program.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "logging/error_file.h"
#include "model/tables.h"
#include "source_test_fixture.h"

namespace kalmo {
namespace {

const std::string kSampleProgramm = std::string(KALMO_TOOLS_DIR) + "/kalmo_sim";

// The sample acquisition program, set up by its option file in the test's
// directory.
class ErfassungsprogrammTest : public testing::SourceTest {
 protected:
  // The base class has to run first, because Pfad() needs the directory created there. The option
  // path travels through the environment, which the started program inherits.
  void SetUp() override {
    SourceTest::SetUp();
    optionen_ = Pfad("kalmo_sim.opt");
    setenv("KALMO_SIM_OPTIONEN", optionen_.c_str(), 1);
    werte_file_ = Pfad("SimOut.Dat");
  }
  void TearDown() override {
    // Without this the path of a deleted directory would stay in the environment for the tests
    // that follow in this process.
    unsetenv("KALMO_SIM_OPTIONEN");
    SourceTest::TearDown();
  }

  void Optionen(const std::string& text) { Schreiben("kalmo_sim.opt", text); }

  // Returns 1 after a read and -1 when the program gave nothing to read. Fatal cases do not
  // return, so tests of those wrap the call in EXPECT_EXIT.
  int Laden(const std::string& programm = kSampleProgramm) {
    return WerteAusProgLaden(programm.c_str(), werte_file_.c_str());
  }

  struct Satz {
    int kanal;
    int status;
    float wert;
  };
  // The records the program wrote, read here on their own.
  std::vector<Satz> Geschrieben() const {
    // Extraction stops at the first field that does not parse, and a missing file gives an empty
    // vector, so callers check the size before they index.
    std::vector<Satz> saetze;
    std::istringstream in(Lesen(werte_file_));
    Satz s;
    while (in >> s.kanal >> s.status >> s.wert) saetze.push_back(s);
    return saetze;
  }

  std::string optionen_;
  std::string werte_file_;
};

const char* const kKorrekt = "Das externe Erfassungsprogramm hat die Daten korrekt erzeugt !\n";

struct LeseFall {
  const char* name;
  int ende;
  std::vector<std::string> schalter;
  bool korrekt_zeile;  // the "korrekt erzeugt" line is expected
};
void PrintTo(const LeseFall& f, std::ostream* os) {
  *os << f.name;
}

// Codes 0 and 22 read the file alike; only 22 under -sim says so.
const std::vector<LeseFall> kGelesen = {
    {"code 0", 0, {}, false},
    {"code 0 with -sim", 0, {"-sim"}, false},
    {"code 22", 22, {}, false},
    {"code 22 with -sim", 22, {"-sim"}, true},
};

class ProgrammLiest : public ErfassungsprogrammTest,
                      public ::testing::WithParamInterface<LeseFall> {};

TEST_P(ProgrammLiest, ValuesOfTheProgramAndZeroAfterThem) {
  const LeseFall& fall = GetParam();
  Schalter(fall.schalter);
  Optionen("kanaele 5\nende " + std::to_string(fall.ende) + "\n");
  // Old contents make the clearing visible: channel 5 starts at 105, so the 0.0 expected below can
  // come about in Laden() alone.
  VorigerZyklus();
  EXPECT_EQ(Laden(), 1);
  std::vector<Satz> saetze = Geschrieben();
  ASSERT_EQ(saetze.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(saetze[k].kanal, k);
    EXPECT_NEAR(Werte[k]->Wert, saetze[k].wert, 1e-4) << k;
    EXPECT_EQ(Werte[k]->Status, 0x0F00) << "status without -x stays";
  }
  // All values are cleared before the first record.
  for (int k = 5; k < MAX_KANAELE; ++k) EXPECT_EQ(Werte[k]->Wert, 0.0f) << k;

  std::string log = FehlerText();
  EXPECT_EQ(log.find(kKorrekt) != std::string::npos, fall.korrekt_zeile) << log;
  // In kGelesen the one switch in use is -sim, so a non-empty list means -sim. A row with another
  // switch would need a different test here.
  bool sim = !fall.schalter.empty();
  EXPECT_EQ(log.find("sim_file:" + kSampleProgramm + ", sim_out_file:" + werte_file_ + "\n") !=
                std::string::npos,
            sim)
      << log;
  EXPECT_EQ(log.find(" 4> kanal: 4 Status: 3840 gelesener Status:") != std::string::npos, sim)
      << log;
}

// The names come from the index because test names may not contain spaces, as "code 0" does. A row
// inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Faelle, ProgrammLiest, ::testing::ValuesIn(kGelesen),
                         [](const auto& info) { return "Fall" + std::to_string(info.index); });

TEST_F(ErfassungsprogrammTest, StatusWordsOfTheProgramUnderX) {
  Schalter({"-x"});
  Optionen("kanaele 128\n");
  EXPECT_EQ(Laden(), 1);
  std::vector<Satz> saetze = Geschrieben();
  // Guards the index below: the loop runs to MAX_KANAELE, and with fewer records the vector would
  // be indexed past its end.
  ASSERT_EQ(saetze.size(), 128u);
  for (int k = 0; k < MAX_KANAELE; ++k) {
    EXPECT_EQ(Werte[k]->Status, saetze[k].status) << k;
    // Shows that the equality above was not met by two zero words.
    EXPECT_NE(Werte[k]->Status & 0x0080, 0) << "the sample program marks every value changed";
  }
}

struct FehlerFall {
  const char* name;
  std::string optionen;  // of the sample program; empty: a program that cannot start
  const char* zeile;
};
void PrintTo(const FehlerFall& f, std::ostream* os) {
  *os << f.name;
}

// Nothing is read or cleared: the previous cycle's values and status stay.
const std::vector<FehlerFall> kNichtGelesen = {
    {"code 33", "ende 33\n",
     "Beim Schreiben der Daten des externen Erfassungsprogramms trat ein Fehler auf !\n"},
    {"code 44", "ende 44\n", "File-Fehler beim Startversuch des externen Erfassungsprogramms !\n"},
    {"bad option file: the program's own 44", "kanaele viele\n",
     "File-Fehler beim Startversuch des externen Erfassungsprogramms !\n"},
    {"cannot be started", "", "Externes Erfassungsprogramm konnte nicht gestartet werden !\n"},
};

class ProgrammLiestNicht : public ErfassungsprogrammTest,
                           public ::testing::WithParamInterface<FehlerFall> {};

TEST_P(ProgrammLiestNicht, ResultMinus1AndTheValuesStay) {
  const FehlerFall& fall = GetParam();
  // Under -x a read would also replace the status, so the kept 0x0F00 is evidence for both
  // columns.
  Schalter({"-x"});
  std::string programm = kSampleProgramm;
  if (fall.optionen.empty()) {
    // A file that is there but no program this system can run.
    programm = Schreiben("Sim.exe", "MZ\x90\x00 no program for this system");
    // With the execute bit set, the start has to fail on the contents and not on the permission,
    // which has its own test below.
    chmod(programm.c_str(), 0755);
  } else {
    Optionen(fall.optionen);
  }
  // A valid record lies ready before the run. Were it read, channel 0 would hold 2.0 and status 1
  // instead of 100 and 0x0F00.
  Schreiben("SimOut.Dat", "0 1 2\n");
  VorigerZyklus();
  EXPECT_EQ(Laden(programm), -1);
  for (int k = 0; k < MAX_KANAELE; ++k) {
    EXPECT_EQ(Werte[k]->Wert, 100.0f + k) << k;
    EXPECT_EQ(Werte[k]->Status, 0x0F00) << k;
  }
  std::string log = FehlerText();
  EXPECT_NE(log.find(std::string("<      KALSIM:")), std::string::npos) << log;
  EXPECT_NE(log.find(fall.zeile), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Faelle, ProgrammLiestNicht, ::testing::ValuesIn(kNichtGelesen),
                         [](const auto& info) { return "Fall" + std::to_string(info.index); });

TEST_F(ErfassungsprogrammTest, ProgramWithoutExecutePermissionCannotBeStarted) {
  // The script itself would run, so the mode 0644 is the sole reason for the failure. The result
  // is -1, whereas a missing file ends the process.
  std::string programm = Schreiben("Sim.exe", "#!/bin/sh\nexit 0\n");
  chmod(programm.c_str(), 0644);
  EXPECT_EQ(Laden(programm), -1);
  EXPECT_NE(FehlerText().find("Externes Erfassungsprogramm konnte nicht gestartet werden !\n"),
            std::string::npos);
}

struct FatalFall {
  const char* name;
  std::string optionen;
  // The closing parenthesis belongs to the text, so the match covers the whole number.
  std::string fcode;
};
void PrintTo(const FatalFall& f, std::ostream* os) {
  *os << f.name;
}

// Any other code ends the program with kind 1; a signal ends it the same way
// and is logged as the signal.
const std::vector<FatalFall> kFatal = {
    {"code 1", "ende 1\n", "FCode=1)"},
    {"code 255", "ende 255\n", "FCode=255)"},
    {"killed by SIGKILL", "signal 9\n", "Signal=9)"},
    {"crashed with SIGSEGV", "signal 11\n", "Signal=11)"},
    {"signal 44 is not the code 44", "signal 44\n", "Signal=44)"},
};

class ProgrammFatal : public ErfassungsprogrammTest,
                      public ::testing::WithParamInterface<FatalFall> {};

TEST_P(ProgrammFatal, EndsWithKind1AndTheCode) {
  Optionen(GetParam().optionen);
  // The forked child gets a copy of the stdio buffer. Unflushed text would be written twice, once
  // by the child's exit and once by the parent.
  std::fflush(FehlerFile);
  // The exit status is 1 whatever the child program returned; 255 or the signal number shows up
  // just in the log.
  EXPECT_EXIT(Laden(), ::testing::ExitedWithCode(1), "");
  std::string log = FehlerText();
  EXPECT_NE(
      log.find("Fehler beim Aufruf vom externen Erfassungsprog. ! (" + GetParam().fcode + "\n"),
      std::string::npos)
      << log;
  EXPECT_NE(log.find("Text  : Fehlercode != 0 während des externen Erfassungsprogs. !\n"),
            std::string::npos)
      << log;
}

INSTANTIATE_TEST_SUITE_P(Faelle, ProgrammFatal, ::testing::ValuesIn(kFatal),
                         [](const auto& info) { return "Fall" + std::to_string(info.index); });

TEST_F(ErfassungsprogrammTest, MissingProgramEndsWithKind3AndItsPath) {
  std::string programm = Pfad("Sim.exe");
  std::fflush(FehlerFile);
  EXPECT_EXIT(Laden(programm), ::testing::ExitedWithCode(3), "");
  EXPECT_NE(FehlerText().find("File- Fehler aufgetreten >" + programm + "<"), std::string::npos);
}

TEST_F(ErfassungsprogrammTest, WrongChannelFromTheProgramEndsWithKind1) {
  Optionen("kanaele 4\nkanal_falsch 1 5\n");
  std::fflush(FehlerFile);
  EXPECT_EXIT(Laden(), ::testing::ExitedWithCode(1), "");
  std::string log = FehlerText();
  const char* text = "Externes Erfassungsprogramm: Kanal ungleich eingelesener Kanal !";
  EXPECT_NE(log.find(std::string("<      KALSIM:")), std::string::npos) << log;
  EXPECT_NE(log.find(std::string("> ") + text + "\n"), std::string::npos) << log;
  EXPECT_NE(log.find(std::string("Text  : ") + text + "\n"), std::string::npos) << log;
}

// A program that reports success but leaves no values file.
TEST_F(ErfassungsprogrammTest, NoValuesFileAfterCode0EndsWithKind3) {
  std::string programm = Schreiben("Sim.exe", "#!/bin/sh\nexit 0\n");
  // Executable this time, so the start succeeds and code 0 leads on to the read, which finds no
  // SimOut.Dat.
  chmod(programm.c_str(), 0755);
  std::fflush(FehlerFile);
  EXPECT_EXIT(Laden(programm), ::testing::ExitedWithCode(3), "");
  std::string log = FehlerText();
  EXPECT_NE(log.find("Der File " + werte_file_ + " konnte nicht gelesen werden !\n"),
            std::string::npos)
      << log;
}

}  // namespace
}  // namespace kalmo
