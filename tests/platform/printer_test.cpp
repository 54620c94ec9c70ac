/*
 * Runs the printer output against a plain file, a command and a device that refuses data, chosen
 * through KALMO_PRN, where a leading | marks a command. OpenCloseDrucker works as a toggle on the
 * shared Drucker: it opens when that is null and closes otherwise, so the number and order of
 * calls matter in each test. printDrucker formats text into whatever is open. Results are read
 * back from what the printer target received and from the error file, which the fixture opens
 * beforehand.
 */
#include "platform/devices/printer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../support/log_fixture.h"
#include "logging/error_file.h"
#include "platform/os/dos_path.h"

namespace kalmo {
namespace {

class Druckerausgabe : public testhilfe::ImTempVerzeichnis {
 protected:
  void SetUp() override {
    ImTempVerzeichnis::SetUp();
    const char* alt = std::getenv("KALMO_PRN");
    hatte_ = alt != nullptr;
    // Copied because a later setenv or unsetenv in a test can invalidate the pointer getenv
    // returned.
    if (alt) alt_ = alt;
    FehlerFileOeffnen();
  }
  void TearDown() override {
    // A failed ASSERT can leave the printer open. The check is needed because the toggle would
    // open a printer if none were.
    if (Drucker) OpenCloseDrucker();
    if (hatte_) {
      ::setenv("KALMO_PRN", alt_.c_str(), 1);
    } else {
      ::unsetenv("KALMO_PRN");
    }
    ImTempVerzeichnis::TearDown();
  }
  // Tells an unset variable from one set to an empty text; alt_ is empty in both cases.
  bool hatte_ = false;
  std::string alt_;
};

TEST_F(Druckerausgabe, WithoutASettingTheProgramRunsWithoutPrinter) {
  ::unsetenv("KALMO_PRN");
  OpenCloseDrucker();
  EXPECT_EQ(Drucker, nullptr);
  // A null Drucker is a permitted state here: the call returns 0 and the program goes on.
  EXPECT_EQ(printDrucker("KALTEST", 5, "x\n"), 0);
  EXPECT_NE(FehlerFileLesen().find("> ACHTUNG !! Der Drucker konnte nicht geöffnet werden !!\n"),
            std::string::npos);
}

TEST_F(Druckerausgabe, PrinterFileGetsTheWholeLine) {
  ::setenv("KALMO_PRN", dir_.Datei("drucker.txt").c_str(), 1);
  OpenCloseDrucker();
  ASSERT_NE(Drucker, nullptr);
  printDrucker("KALTEST", 5, "Meldung %d\n", 7);
  // Line number 0 leaves out the prefix, so this text continues directly after the first line.
  // With number 5 the name is padded to 12 characters and the number to 4.
  printDrucker("KALTEST", 0, "weiter\n");
  OpenCloseDrucker();
  EXPECT_EQ(Drucker, nullptr);
  std::string gedruckt = dir_.Lesen("drucker.txt");
  EXPECT_NE(gedruckt.find(" <     KALTEST:   5> Meldung 7\nweiter\n"), std::string::npos);
  std::string log = FehlerFileLesen();
  EXPECT_NE(log.find("> Drucker ist OK !\n"), std::string::npos);
  EXPECT_EQ(log.find("Meldung"), std::string::npos);
}

TEST_F(Druckerausgabe, PrinterCommandGetsTheLinesOnItsInput) {
  std::string ziel = dir_.Datei("kopie.txt");
  ::setenv("KALMO_PRN", ("|cp /dev/stdin " + ziel).c_str(), 1);
  OpenCloseDrucker();
  ASSERT_NE(Drucker, nullptr);
  printDrucker("KALTEST", 0, "Zeile\n");
  // The copy is read right after this, so closing has to deliver buffered text and wait for cp to
  // end.
  OpenCloseDrucker();
  EXPECT_EQ(dir_.Lesen("kopie.txt"), "Zeile\n");
  EXPECT_EQ(FehlerFileLesen().find("Schließen"), std::string::npos);
}

TEST_F(Druckerausgabe, FailingCommandIsReportedWhenClosed) {
  ::setenv("KALMO_PRN", "|false", 1);
  OpenCloseDrucker();
  // Opening succeeds although the command exits with status 1; the failure shows only when closing
  // collects that status.
  ASSERT_NE(Drucker, nullptr);
  OpenCloseDrucker();
  EXPECT_NE(FehlerFileLesen().find("> Fehler beim Schließen von 'PRN'\n"), std::string::npos);
}

TEST_F(Druckerausgabe, WriteErrorEndsWithKindOne) {
  struct Fall {
    const char* drucker;
  };
  // A full device, and a command that has ended before the line comes.
  for (const Fall& f : {Fall{"/dev/full"}, Fall{"|true"}}) {
    ::setenv("KALMO_PRN", f.drucker, 1);
    VorDemKind();
    // The write error ends the process, hence a child. Exit code 90 means the printer did not
    // open, 91 that all 200 lines of 4001 bytes, about 800 KB, passed without an error. One line
    // might not be enough, since it could sit in a buffer or reach the pipe before the command has
    // ended.
    EXPECT_EXIT(
        {
          OpenCloseDrucker();
          if (!Drucker) std::exit(90);
          for (int i = 0; i < 200; ++i) printDrucker("KALTEST", 0, "%4000s\n", "x");
          std::exit(91);
        },
        ::testing::ExitedWithCode(1), "")
        << f.drucker;
    std::string log = FehlerFileLesen();
    EXPECT_NE(log.find("> Drucker-Fehler !(PRN:) !!\n"), std::string::npos) << f.drucker;
    EXPECT_NE(log.find("Text  : Drucker-Fehler !(PRN:) !!\n"), std::string::npos) << f.drucker;
  }
}

// Arguments with blanks reach the command through quotes and backslashes.
TEST_F(Druckerausgabe, PrinterCommandTakesQuotedArguments) {
  ::setenv("KALMO_PRN", ("|cp /dev/stdin '" + dir_.Datei("mit blank.txt") + "'").c_str(), 1);
  OpenCloseDrucker();
  ASSERT_NE(Drucker, nullptr);
  printDrucker("KALTEST", 0, "Zeile\n");
  OpenCloseDrucker();
  EXPECT_EQ(dir_.Lesen("mit blank.txt"), "Zeile\n");
}

// A command that does not read: once its pipe is full the printer counts as
// failed (one line, the run goes on), and closing does not wait for it.
TEST_F(Druckerausgabe, CommandThatDoesNotReadTimesOutAndIsEnded) {
  ::setenv("KALMO_PRN", "|sleep 600", 1);
  OpenCloseDrucker();
  ASSERT_NE(Drucker, nullptr);
  // Up to 100 lines of 4001 bytes make 400,100 bytes, well beyond the usual 64 KiB of a Linux
  // pipe. The loop stops as soon as the timeout has set Drucker to null.
  for (int i = 0; i < 100 && Drucker; ++i) printDrucker("KALTEST", 0, "%4000s\n", "x");
  EXPECT_EQ(Drucker, nullptr);
  // Drucker is null after the timeout, so this call opens a new printer and the next one closes it
  // while sleep is still running.
  OpenCloseDrucker();
  ASSERT_NE(Drucker, nullptr);
  OpenCloseDrucker();
  EXPECT_EQ(Drucker, nullptr);

  std::string log = FehlerFileLesen();
  const std::string zeile = "> ACHTUNG !! Der Drucker nimmt keine Daten an !!\n";
  size_t erste = log.find(zeile);
  ASSERT_NE(erste, std::string::npos) << log;
  EXPECT_EQ(log.find(zeile, erste + 1), std::string::npos) << "one line only";
  EXPECT_EQ(log.find("Drucker-Fehler"), std::string::npos) << log;
  EXPECT_NE(log.find("> Fehler beim Schließen von 'PRN'\n", erste), std::string::npos)
      << "the command that had not ended was ended by a signal";
}

// The command inherits none of the program's files: it lists what it was
// started with, while the error file and an archive are open.
TEST_F(Druckerausgabe, CommandInheritsNoOpenFile) {
  FILE* archiv = platform::DateiOeffnen(dir_.Datei("Archiv.kal").c_str(), "a");
  ASSERT_NE(archiv, nullptr);
  dir_.Schreiben("sim.opt", "deskriptoren " + dir_.Datei("fds.txt") + "\n");
  ::setenv("KALMO_SIM_OPTIONEN", dir_.Datei("sim.opt").c_str(), 1);
  ::setenv("KALMO_PRN",
           ("|" + std::string(KALMO_TOOLS_DIR) + "/kalmo_sim " + dir_.Datei("werte.dat")).c_str(),
           1);
  OpenCloseDrucker();
  ASSERT_NE(Drucker, nullptr);
  OpenCloseDrucker();
  ::unsetenv("KALMO_SIM_OPTIONEN");
  std::fclose(archiv);
  // Without the list the search below would prove nothing. The archive lies in the test directory,
  // so an inherited descriptor would show that path.
  ASSERT_TRUE(dir_.Vorhanden("fds.txt"));
  const std::string offen = dir_.Lesen("fds.txt");
  EXPECT_EQ(offen.find(dir_.Pfad()), std::string::npos) << offen;
}

}  // namespace
}  // namespace kalmo
