/*
 * Calls AblaufSteuerung() again and again on a script file written by the test and checks the
 * picture number each call returns, or -1 when it gives none. A call reads at most one line or
 * piece of a line, and only once the period set by the last DELAY has run out on a clock the tests
 * move by hand. Script position and period outlive a fixture object, so set-up and tear-down both
 * call AblaufBeenden(). Messages are checked by reading back the error file, which a test must
 * open itself beforehand.
 */
#include "pictures/sequence_control.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/log_fixture.h"
#include "logging/error_file.h"
#include "model/options.h"
#include "model/settings.h"
#include "model/time_functions.h"
#include "platform/os/clock.h"

namespace kalmo {
namespace {

// Monotonic time stands still until a test adds to ms or the program waits. The calendar time
// never moves, so a delay can only run out on the monotonic clock.
class StellbareUhr : public platform::Uhr {
 public:
  time_t Jetzt() override { return 1000000; }
  uint64_t MonotonMs() override { return ms; }
  void Warten(uint32_t w) override { ms += w; }
  uint64_t ms = 5000;
};

class SequenceControl : public testhilfe::ImTempVerzeichnis {
 protected:
  void SetUp() override {
    ImTempVerzeichnis::SetUp();
    platform::SetzeUhr(&uhr_);
    AblaufBeenden();
  }
  void TearDown() override {
    AblaufBeenden();
    // Only some tests open the error file. The pointer is cleared so that the next test does not
    // meet a closed stream.
    if (FehlerFile) {
      std::fclose(FehlerFile);
      FehlerFile = nullptr;
    }
    platform::SetzeUhr(nullptr);
    ImTempVerzeichnis::TearDown();
  }
  // The stream is a temporary and closes with the statement, so the whole script is on disk before
  // the control opens it.
  void Skript(const std::string& text) { std::ofstream("AbLauf.Kal", std::ios::binary) << text; }
  void Fehlerdatei() { FehlerFile = std::fopen("Fehler.kal", "w"); }
  // Needs Fehlerdatei() first. The file is still open for writing, so buffered messages must be
  // flushed before a second stream can read them.
  std::string Fehlertext() {
    std::fflush(FehlerFile);
    std::ifstream in("Fehler.kal");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Calls the control once per "pass" of pass_ms and returns the pictures it gave.
  std::vector<int> Durchlaeufe(int anzahl, uint64_t pass_ms) {
    std::vector<int> bilder;
    for (int i = 0; i < anzahl; ++i) {
      int b = AblaufSteuerung();
      if (b != -1) bilder.push_back(b);
      uhr_.ms += pass_ms;
    }
    return bilder;
  }
  StellbareUhr uhr_;
};

TEST_F(SequenceControl, SwitchesOnTheDelayAndStartsOverAtTheEnd) {
  Skript("START()\nBILDAUFSCHALTEN(1)\nDELAY(10)\nBILDAUFSCHALTEN(2)\n");
  // No DELAY has been read yet, so these three calls read a line each without the clock moving.
  EXPECT_EQ(-1, AblaufSteuerung());  // START()
  EXPECT_EQ(1, AblaufSteuerung());
  EXPECT_EQ(-1, AblaufSteuerung());  // DELAY(10) read, from now on 10 s a line
  // 9900 ms are too few, and the 100 ms that follow make exactly 10 s: a period is over when it is
  // reached, not only when it is exceeded.
  uhr_.ms += 9900;
  EXPECT_EQ(-1, AblaufSteuerung());
  uhr_.ms += 100;
  EXPECT_EQ(2, AblaufSteuerung());
  uhr_.ms += 10000;
  EXPECT_EQ(-1, AblaufSteuerung());  // the end of the file: nothing read
  uhr_.ms += 10000;
  EXPECT_EQ(-1, AblaufSteuerung());  // rewound, START() again
  uhr_.ms += 10000;
  EXPECT_EQ(1, AblaufSteuerung());
}

// The passes (one a period) in which a picture came.
TEST_F(SequenceControl, WithoutFinalLineEndTheEmptyReadIsSaved) {
  auto durchlaeufe = [this] {
    std::vector<int> mit_bild;
    for (int i = 0; i < 7; ++i) {
      if (AblaufSteuerung() != -1) mit_bild.push_back(i);
      uhr_.ms += 2100;
    }
    return mit_bild;
  };
  Skript("DELAY(2)\nBILDAUFSCHALTEN(4)\nBILDAUFSCHALTEN(5)");
  // Pass 0 reads DELAY, passes 1 and 2 give pictures, and pass 3 already reads DELAY again. With
  // the final line end below, pass 3 finds only the end of the file, so the second round comes one
  // pass later.
  EXPECT_EQ((std::vector<int>{1, 2, 4, 5}), durchlaeufe());
  AblaufBeenden();
  Skript("DELAY(2)\nBILDAUFSCHALTEN(4)\nBILDAUFSCHALTEN(5)\n");
  EXPECT_EQ((std::vector<int>{1, 2, 5, 6}), durchlaeufe());
}

// What follows a DOS end-of-file byte is not read; the script starts over.
TEST_F(SequenceControl, DosEndOfFileByteEndsTheScript) {
  // The literal is split because the hex escape would otherwise take the B of the next command as
  // a further digit.
  Skript(
      "BILDAUFSCHALTEN(1)\n\x1a"
      "BILDAUFSCHALTEN(7)\n");
  EXPECT_EQ((std::vector<int>{1, 1, 1}), Durchlaeufe(6, 100));
}

TEST_F(SequenceControl, EmptyScriptRewindsAndGivesNothing) {
  Skript("");
  EXPECT_TRUE(Durchlaeufe(5, 100).empty());
}

TEST_F(SequenceControl, ValuesAreCorrectedWithTheirMessages) {
  Fehlerdatei();
  Skript("bildaufschalten(60)\nBILDAUFSCHALTEN(-1)\nBILDAUFSCHALTEN(-7)\ndelay(0)\n");
  EXPECT_EQ(49, AblaufSteuerung());
  EXPECT_EQ(-1, AblaufSteuerung());
  EXPECT_EQ(-7, AblaufSteuerung());
  EXPECT_EQ(-1, AblaufSteuerung());
  std::string t = Fehlertext();
  // Split so that the two question marks and the parenthesis do not form a trigraph, which
  // compilers before C++17 may turn into a bracket.
  EXPECT_NE(std::string::npos,
            t.find("In der Ablaufsteuerung wurde ein falsches Bild gewäht ! (BildNr:60  ?"
                   "?)"));
  EXPECT_NE(std::string::npos, t.find("Die Ablaufzeit ist < 1s !?   Sie wurde auf 5s gesetzt!"));
  uhr_.ms += 4900;
  EXPECT_EQ(-1, AblaufSteuerung());  // 5 s are not over yet
}

TEST_F(SequenceControl, NegativeDelayIsTooLarge) {
  Fehlerdatei();
  Skript("DELAY(-1)\nBILDAUFSCHALTEN(3)\n");
  AblaufSteuerung();
  EXPECT_NE(std::string::npos, Fehlertext().find("Die Ablaufzeit ist zu groß ! (-1) max ist 3600"));
  // The delay was cut to 3600 s: nothing comes after 3599 s, and picture 3 comes one second later.
  uhr_.ms += 3599000;
  EXPECT_EQ(-1, AblaufSteuerung());
  uhr_.ms += 1000;
  EXPECT_EQ(3, AblaufSteuerung());
}

TEST_F(SequenceControl, LongLinesAreReadInPieces) {
  // 150 characters: two pieces (99 + 51 with the line end), each a line of its own.
  Skript(std::string(140, 'x') + "DELAY(3)\n" + "BILDAUFSCHALTEN(7)\n");
  EXPECT_EQ(-1, AblaufSteuerung());  // first piece, no command
  EXPECT_EQ(-1, AblaufSteuerung());  // second piece holds DELAY(3)
  uhr_.ms += 3100;
  EXPECT_EQ(7, AblaufSteuerung());
}

TEST_F(SequenceControl, TraceLinesUnderT9) {
  Fehlerdatei();
  // Qualified because inside a fixture the plain name Test means the GoogleTest base class.
  kalmo::Test = TEST_T9;
  Skript("START()\n");
  AblaufSteuerung();
  std::string t = Fehlertext();
  EXPECT_NE(std::string::npos, t.find("Die Zeit für die Ablaufsteuerun ist ABGELAUFEN !\n"));
  // START() has 7 characters; the count of 8 includes the line end.
  EXPECT_NE(std::string::npos, t.find("Zeile   1,Zeichen   8: START()\n\n"));
  EXPECT_NE(std::string::npos, t.find("Der Befehle 'Start()' wurde gefunden\n"));
}

TEST_F(SequenceControl, MissingScriptEndsWithFileError) {
  EXPECT_EXIT(AblaufSteuerung(), ::testing::ExitedWithCode(3), "");
}

// A directory opens, but cannot be read: that is no empty script.
TEST_F(SequenceControl, DirectoryAsScriptIsAFileError) {
  ASSERT_TRUE(std::filesystem::create_directory("AbLauf.Kal"));
  Fehlerdatei();
  EXPECT_EXIT(AblaufSteuerung(), ::testing::ExitedWithCode(3), "");
  // The message was written by the child process of the death test and is found here because both
  // use the same file on disk.
  EXPECT_NE(Fehlertext().find("ppexit: Es ist ein File- Fehler aufgetreten >AbLauf.Kal<"),
            std::string::npos);
}

// The digits behind each parenthesis form one number, so (3) and (2) give 32. Larger values keep
// their low 16 bits: 70000 - 65536 = 4464.
TEST(SequenceControlValue, JoinsEveryParenthesisAndWrapsTo16Bits) {
  struct Fall {
    const char* zeile;
    int16_t wert;
  } faelle[] = {
      {"BILDAUFSCHALTEN(3) DELAY(2)", 32},
      {"DELAY( 12)", 12},
      {"DELAY(-1)", -1},
      {"DELAY(65536)", 0},
      {"DELAY(70000)", 4464},
      {"DELAY(abc)", 0},
      {"DELAY(7", 7},
      {"OHNE KLAMMER", 0},
  };
  for (const Fall& f : faelle) EXPECT_EQ(f.wert, getwert(f.zeile)) << f.zeile;
}

}  // namespace
}  // namespace kalmo
