/*
 * Exercises WerteAusFileLaden(), which reads text records of channel, status and value into the
 * Werte table, the first record into channel 0 and so on. A table of cases covers number forms,
 * incomplete records and the -x and -sim switches; single tests cover the end of the table, the
 * file name, fatal endings and FIFOs. VorigerZyklus() plants old contents before a read, so that
 * untouched channels can be told from written ones. Fatal cases run in death-test children that
 * write to the same error file, which the parent then reads.
 */
#include "sources/values_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "logging/error_file.h"
#include "logging/fatal_exit.h"
#include "model/tables.h"
#include "platform/os/signals.h"
#include "source_test_fixture.h"

namespace kalmo {
namespace {

using testing::SourceTest;

// Channel k expected after the read.
struct Erwartet {
  int kanal;
  // Old contents are 100 + k, so 227.0 at channel 127 means untouched. A channel whose record was
  // begun but has no readable value holds 0.0: the record "1 5" under -x leaves 0.0 and status 5.
  float wert;
  // Compared in every case. Without -x it stays 0x0F00. With -x, -1 and 65535 both give 0xFFFF and
  // -32768 gives 0x8000, while 65537 does not fit and leaves 0.
  uint16_t status;
};

struct LeseFall {
  const char* name;
  // Records are split by white space and not by lines, so a CR LF between status and value does no
  // harm, whereas a 0x1A byte ends the text. The literal with that byte is split in two because a
  // hex escape would take in the digit after it.
  std::string inhalt;
  std::vector<std::string> schalter;
  std::vector<Erwartet> kanaele;
  std::vector<std::string> log;  // lines that the error file must hold
};
void PrintTo(const LeseFall& f, std::ostream* os) {
  *os << f.name;
}

// Before each read every channel holds 100 + k and status 0x0F00.
const std::vector<LeseFall> kLeseFaelle = {
    {"a DOS end-of-file byte ends the file",
     "0 0 1.5\n1 0 -2\n\x1a"
     "2 0 3.25\n",
     {},
     {{0, 1.5f, 0x0F00}, {1, -2.0f, 0x0F00}, {2, 102.0f, 0x0F00}},
     {}},
    {"three records, channels after them keep their values",
     "0 0 1.5\n1 0 -2\n2 0 3.25\n",
     {},
     {{0, 1.5f, 0x0F00},
      {1, -2.0f, 0x0F00},
      {2, 3.25f, 0x0F00},
      {3, 103.0f, 0x0F00},
      {127, 227.0f, 0x0F00}},
     {}},
    {"no line end after the last record",
     "0 0 1\n1 0 2",
     {},
     {{1, 2.0f, 0x0F00}, {2, 102.0f, 0x0F00}},
     {}},
    {"CR LF, tabs and records across lines",
     "0\t7\t1.25\r\n1 7\r\n-2.5e1\r\n\r\n",
     {},
     {{0, 1.25f, 0x0F00}, {1, -25.0f, 0x0F00}, {2, 102.0f, 0x0F00}},
     {}},
    {"number forms of the value field",
     "0 0 +3\n1 0 .5\n2 0 7.\n3 0 -0.125E+2\n4 0 1e-2\n",
     {},
     {{0, 3.0f, 0x0F00},
      {1, 0.5f, 0x0F00},
      {2, 7.0f, 0x0F00},
      {3, -12.5f, 0x0F00},
      {4, 0.01f, 0x0F00}},
     {}},
    {"without -x the status column is ignored",
     "0 4 1\n1 65535 2\n",
     {},
     {{0, 1.0f, 0x0F00}, {1, 2.0f, 0x0F00}},
     {}},
    {"-x takes the status; channels after the last record keep theirs",
     "0 0 0\n1 0 0\n2 0 0\n3 4 1.5\n",
     {"-x"},
     {{0, 0.0f, 0}, {3, 1.5f, 4}, {4, 104.0f, 0x0F00}},
     {}},
    {"-x: status as a 16-bit word",
     "0 -1 1\n1 65535 2\n2 -32768 3\n",
     {"-x"},
     {{0, 1.0f, 0xFFFF}, {1, 2.0f, 0xFFFF}, {2, 3.0f, 0x8000}},
     {}},
    {"-x: a status too large for 16 bits is not taken, the value is",
     "0 65537 1\n1 99999999999999999999999 2\n2 -32769 3\n3 8 4\n",
     {"-x"},
     {{0, 1.0f, 0}, {1, 2.0f, 0}, {2, 3.0f, 0}, {3, 4.0f, 8}},
     {}},
    {"a value missing at the end leaves 0.0",
     "0 0 1\n1 5",
     {"-x"},
     {{0, 1.0f, 0}, {1, 0.0f, 5}, {2, 102.0f, 0x0F00}},
     {}},
    {"status and value missing at the end",
     "0 0 1\n1\n",
     {"-x"},
     {{1, 0.0f, 0}, {2, 102.0f, 0x0F00}},
     {}},
    {"a value too large for a float is not read, the next record still is",
     "0 0 1e39\n1 0 -4e38\n2 0 3.4e38\n3 0 1e99999999999999999999\n4 0 5\n",
     {},
     {{0, 0.0f, 0x0F00},
      {1, 0.0f, 0x0F00},
      {2, 3.4e38f, 0x0F00},
      {3, 0.0f, 0x0F00},
      {4, 5.0f, 0x0F00}},
     {}},
    {"an exponent without digits: the value is not read, its characters are gone",
     "0 0 1e\n1 0 2E+\n2 0 3\n",
     {},
     {{0, 0.0f, 0x0F00}, {1, 0.0f, 0x0F00}, {2, 3.0f, 0x0F00}},
     {}},
    {"a value too small for a float becomes 0",
     "0 0 1e-60\n1 0 -1e-99999999999999999999\n2 0 6\n",
     {},
     {{0, 0.0f, 0x0F00}, {1, 0.0f, 0x0F00}, {2, 6.0f, 0x0F00}},
     {}},
    {"a value of 300 digits does not fit its field",
     "0 0 " + std::string(300, '9') + "\n1 0 2\n",
     {},
     {{0, 0.0f, 0x0F00}, {1, 2.0f, 0x0F00}},
     {}},
    {"an empty file changes nothing", "", {"-x"}, {{0, 100.0f, 0x0F00}, {127, 227.0f, 0x0F00}}, {}},
    {"only white space changes nothing", " \r\n\t\n", {"-x"}, {{0, 100.0f, 0x0F00}}, {}},
    {"-sim echoes every record",
     "0 3 1.5\n1 9 -2\n",
     {"-sim", "-x"},
     {{1, -2.0f, 9}},
     {" 0> kanal: 0 Status:    3 gelesener Status:    3 Wert:1.5000\n"
      " 1> kanal: 1 Status:    9 gelesener Status:    9 Wert:-2.0000\n"}},
    {"-sim without -x shows the status word kept",
     "0 3 1.5\n",
     {"-sim"},
     {{0, 1.5f, 0x0F00}},
     {" 0> kanal: 0 Status: 3840 gelesener Status:    3 Wert:1.5000\n"}},
};

class WerteFileLesen : public SourceTest, public ::testing::WithParamInterface<LeseFall> {};

TEST_P(WerteFileLesen, ValuesStatusWordsAndLogLines) {
  const LeseFall& fall = GetParam();
  Schalter(fall.schalter);
  VorigerZyklus();
  std::string datei = Schreiben("SimOut.Dat", fall.inhalt);
  EXPECT_EQ(WerteAusFileLaden(datei.c_str()), 1);
  for (const Erwartet& e : fall.kanaele) {
    EXPECT_FLOAT_EQ(Werte[e.kanal]->Wert, e.wert) << "channel " << e.kanal;
    EXPECT_EQ(Werte[e.kanal]->Status, e.status) << "channel " << e.kanal;
  }
  std::string log = FehlerText();
  for (const std::string& zeile : fall.log) EXPECT_NE(log.find(zeile), std::string::npos) << log;
  if (fall.log.empty()) {
    // A case without log lines also demands that no record was echoed, which ties the echo to
    // -sim.
    EXPECT_EQ(log.find("> kanal:"), std::string::npos) << log;
  }
}

INSTANTIATE_TEST_SUITE_P(Faelle, WerteFileLesen, ::testing::ValuesIn(kLeseFaelle),
                         [](const auto& info) { return "Fall" + std::to_string(info.index); });

using WerteFileGrenzen = SourceTest;

// Records beyond the table are not read, and the clearing of the values-file
// source is per record: the record after the table is never touched.
TEST_F(WerteFileGrenzen, OnlyTheFirst128Of130RecordsAreRead) {
  std::string inhalt;
  // Two records more than the table holds, with matching channel numbers, so the limit and not a
  // mismatch stops the reading. The last one taken is 127 with 254.
  for (int k = 0; k < 130; ++k) inhalt += std::to_string(k) + " 0 " + std::to_string(k * 2) + "\n";
  VorigerZyklus();
  std::string datei = Schreiben("SimOut.Dat", inhalt);
  EXPECT_EQ(WerteAusFileLaden(datei.c_str()), 1);
  for (int k = 0; k < MAX_KANAELE; ++k) EXPECT_FLOAT_EQ(Werte[k]->Wert, 2.0f * k) << k;
}

// The values file is found through the DOS-name resolver.
TEST_F(WerteFileGrenzen, FileNameWithoutRegardToCase) {
  Schreiben("SIMOUT.DAT", "0 0 42\n");
  // Differs from the written name in case alone, so on a case-sensitive file system a plain open
  // would fail.
  std::string dos = Pfad("SimOut.Dat");
  EXPECT_EQ(WerteAusFileLaden(dos.c_str()), 1);
  EXPECT_FLOAT_EQ(Werte[0]->Wert, 42.0f);
}

// A file read twice gives the same values: nothing is carried over inside
// the reader from one cycle to the next.
TEST_F(WerteFileGrenzen, EveryCycleReadsTheFileAnew) {
  std::string datei = Schreiben("SimOut.Dat", "0 0 1\n1 0 2\n");
  EXPECT_EQ(WerteAusFileLaden(datei.c_str()), 1);
  Schreiben("SimOut.Dat", "0 0 5\n");
  EXPECT_EQ(WerteAusFileLaden(datei.c_str()), 1);
  EXPECT_FLOAT_EQ(Werte[0]->Wert, 5.0f);
  // The second file has no record for channel 1, which keeps the 2.0 of the first. The
  // external-program source behaves differently and clears all values before its first record.
  EXPECT_FLOAT_EQ(Werte[1]->Wert, 2.0f);
}

struct FatalFall {
  const char* name;
  // A std::string because of the row with a zero byte. Its length is given as 12, that is 6
  // characters, the zero byte and 5 more; without it the text would end after 6.
  std::string inhalt;
};
void PrintTo(const FatalFall& f, std::ostream* os) {
  *os << f.name;
}

// Every one of these ends the program with kind 1 and the mismatch lines.
const std::vector<FatalFall> kKanalUngleich = {
    {"second record carries channel 5", "0 0 1\n5 0 2\n"},
    {"text where the value belongs", "0 0 abc\n1 0 1\n"},
    {"text where the channel belongs", "0 0 1\nzwei 0 1\n"},
    {"a file of text only", "Werte"},
    {"channel number too large for any field", "0 0 1\n99999999999999999999 0 2\n"},
    {"channel number that a 32-bit field would wrap to 0", "4294967296 0 1\n"},
    {"a value in hexadecimal", "0 0 0x10\n1 0 1\n"},
    {"a value written as nan", "0 0 nan\n1 0 1\n"},
    {"a comma between the fields", "0,0,1\n1 0 1\n"},
    {"a zero byte", std::string("0 0 1\n\0 0 1\n", 12)},
    {"more than a megabyte of blanks without a record",
     "0 0 1\n" + std::string(size_t{2} << 20, ' ') + "1 0 2\n"},
};

class WerteFileKanalUngleich : public SourceTest,
                               public ::testing::WithParamInterface<FatalFall> {};

// The record's position is the channel it must carry: in second place 1 is due, so "5 0 2" ends
// the run. 4294967296 is 2^32 and would pass as channel 0 if it were cut to 32 bits.
TEST_P(WerteFileKanalUngleich, EndsWithKind1) {
  std::string datei = Schreiben("SimOut.Dat", GetParam().inhalt);
  std::fflush(FehlerFile);
  EXPECT_EXIT(WerteAusFileLaden(datei.c_str()), ::testing::ExitedWithCode(1), "");
  std::string log = FehlerText();
  EXPECT_NE(log.find("<    KALWFILE:"), std::string::npos) << log;
  EXPECT_NE(log.find("> Kanal ungleich eingelesener Kanal !\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Text  : Kanal ungleich eingelesener Kanal !\n"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Faelle, WerteFileKanalUngleich, ::testing::ValuesIn(kKanalUngleich),
                         [](const auto& info) { return "Fall" + std::to_string(info.index); });

// The mismatch comes after the record's echo line.
TEST_F(WerteFileGrenzen, MismatchIsLoggedAfterTheEchoOfItsRecord) {
  Schalter({"-sim"});
  std::string datei = Schreiben("SimOut.Dat", "0 0 1\n5 0 2\n");
  std::fflush(FehlerFile);
  EXPECT_EXIT(WerteAusFileLaden(datei.c_str()), ::testing::ExitedWithCode(1), "");
  std::string log = FehlerText();
  // The first status is the word in the table, the second the one from the file. VorigerZyklus()
  // is not called here, so the table still has its start-up 0.
  size_t echo = log.find(" 1> kanal: 5 Status:    0 gelesener Status:    0 Wert:2.0000\n");
  size_t ungleich = log.find("Kanal ungleich eingelesener Kanal !");
  ASSERT_NE(echo, std::string::npos) << log;
  EXPECT_GT(ungleich, echo) << log;
}

TEST_F(WerteFileGrenzen, MissingFileEndsWithKind3AndItsName) {
  std::string datei = Pfad("Fehlt.Dat");
  std::fflush(FehlerFile);
  EXPECT_EXIT(WerteAusFileLaden(datei.c_str()), ::testing::ExitedWithCode(3), "");
  std::string log = FehlerText();
  EXPECT_NE(log.find("Der File " + datei + " konnte nicht gelesen werden !\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("File- Fehler aufgetreten >" + datei + "<"), std::string::npos) << log;
}

// A directory opens on this system, but reading it fails: that is no empty
// values file.
TEST_F(WerteFileGrenzen, DirectoryAsValuesFileEndsWithKind3) {
  VorigerZyklus();
  std::string datei = Pfad("SimOut.Dat");
  ASSERT_TRUE(std::filesystem::create_directory(datei));
  std::fflush(FehlerFile);
  EXPECT_EXIT(WerteAusFileLaden(datei.c_str()), ::testing::ExitedWithCode(3), "");
  EXPECT_NE(FehlerText().find("Der File " + datei + " konnte nicht gelesen werden !\n"),
            std::string::npos);
}

TEST_F(WerteFileGrenzen, FileThatDisappearsBetweenTwoCyclesEndsWithKind3) {
  std::string datei = Schreiben("SimOut.Dat", "0 0 1\n");
  std::fflush(FehlerFile);
  // Both reads and the removal happen in the child. A file kept open from the first cycle would
  // still be readable after remove(), so the exit shows that the second cycle opens it again.
  EXPECT_EXIT(
      {
        WerteAusFileLaden(datei.c_str());
        std::remove(datei.c_str());
        WerteAusFileLaden(datei.c_str());
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_NE(FehlerText().find("File- Fehler aufgetreten >" + datei + "<"), std::string::npos);
}

// A FIFO as the values file: opening never waits for a writer (one without
// reads as empty), and a writer that never sends does not keep the program
// from an end request. alarm() bounds the children should they block.
TEST_F(WerteFileGrenzen, FifoWithoutWriterReadsAsEmptyAtOnce) {
  std::string fifo = Pfad("SimOut.Dat");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::fflush(FehlerFile);
  // The child's table is not visible to the parent, so the check on channel 0 travels back as the
  // exit status. If the open blocks, alarm() kills the child by a signal, which does not count as
  // status 0.
  EXPECT_EXIT(
      {
        ::alarm(10);
        VorigerZyklus();
        WerteAusFileLaden(fifo.c_str());
        std::exit(Werte[0]->Wert == 100.0f ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

void NormalesEnde() {
  // Ends with status 0 and writes the "ENDE ! Freispeicher:" line that the test below looks for.
  ppexit("KALTEST", __LINE__, PPEXIT_NORMAL, nullptr);
}

TEST_F(WerteFileGrenzen, SilentFifoEndsInOrderOnAnEndRequest) {
  std::string fifo = Pfad("SimOut.Dat");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::fflush(FehlerFile);
  // Opening the FIFO for reading and writing works without a second process on Linux and keeps a
  // writer present, so the reader waits for data instead of seeing the end. The thread sends
  // SIGTERM after 300 ms, when the read should be waiting. The handlers must be set before that,
  // or the signal would kill the child. Status 90 means the FIFO could not be opened, 91 that the
  // read returned although nothing was sent.
  EXPECT_EXIT(
      {
        ::alarm(20);
        platform::SignaleEinrichten();
        platform::SetzeEndeHandler(NormalesEnde);
        int schreiber = ::open(fifo.c_str(), O_RDWR);  // a writer that never writes
        if (schreiber < 0) std::exit(90);
        std::thread spaeter([] {
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          ::kill(::getpid(), SIGTERM);
        });
        spaeter.detach();
        WerteAusFileLaden(fifo.c_str());
        std::exit(91);
      },
      ::testing::ExitedWithCode(0), "");
  // Tells the orderly end from any other exit with status 0.
  EXPECT_NE(FehlerText().find("ENDE ! Freispeicher:"), std::string::npos);
}

}  // namespace
}  // namespace kalmo
