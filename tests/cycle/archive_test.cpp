/*
 * Runs measurement cycles on the test plant and compares the archive files byte for byte and line
 * by line. The binary archive collects ten cycles of 128 channels and replaces its file with each
 * full block; the text archive, switched on and off by ArchivUmschalten, gets only what changed.
 * ArchivTestAusgabe turns the binary file into a listing and empties it. The last tests make files
 * fail to open or to write and run the fatal exit in a child process, reading its message from the
 * error file.
 */
#include "cycle/archive.h"

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "cycle/measurement_cycle.h"
#include "logging/fatal_exit.h"
#include "model/status_bits.h"
#include "model/text_fields.h"
#include "plant_fixture.h"
#include "platform/os/dos_path.h"

namespace kalmo {
namespace {

using testplant::Anlage;

// Channel 1 counts 1, 2, 3 ... in the good band; channel 2 is a message
// that the simulation toggles; every other channel is undefined.
class Archive : public Anlage {
 protected:
  void SetUp() override {
    Anlage::SetUp();
    ArchivAnlage();
    Kuerzel[1]->hyst = 1;
  }
  static void Zyklen(int n) {
    for (int i = 0; i < n; ++i) Kalmo(0, ERFASSEN | AUSGEBEN);
  }
  static long Groesse(const char* name) {
    // A missing file gives -1, so it can be told from one that exists but is empty.
    struct stat st;
    return ::stat(name, &st) == 0 ? static_cast<long>(st.st_size) : -1;
  }
  static std::string Satz(const std::string& datei, int r) {
    // A record is 8 bytes: 2 of status, 4 of value, 2 of channel. Record 129 starts at byte 1032.
    return datei.substr(static_cast<size_t>(r) * 8, 8);
  }
  static std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int x : b) s += static_cast<char>(x);
    return s;
  }
};

TEST_F(Archive, BinaryFileHoldsTheLastCompleteBlock) {
  Zyklen(9);
  // Nine cycles are not yet a block. The file exists from the start but stays empty.
  EXPECT_EQ(0, Groesse("ASB.kal"));
  Zyklen(1);
  // 10 cycles x 128 channels x 8 bytes.
  ASSERT_EQ(10240, Groesse("ASB.kal"));
  std::string d = Datei("ASB.kal");
  // Status, Wert (IEEE single), Kanal, each little-endian.
  EXPECT_EQ(Bytes({0x80, 0, 0, 0, 0, 0, 0, 0}), Satz(d, 0)) << "forced undefined channel";
  // The status bytes read low byte first give 0x4082, which is the 16514 that the text archive
  // prints for this channel.
  EXPECT_EQ(Bytes({0x82, 0x40, 0, 0, 0x80, 0x3F, 1, 0}), Satz(d, 1)) << "1.0, GUT, counting up";
  EXPECT_EQ(Bytes({0x80, 0x03, 0, 0, 0, 0, 2, 0}), Satz(d, 2)) << "message on";
  EXPECT_EQ(Bytes({0x80, 0, 0, 0, 0, 0, 0x7F, 0}), Satz(d, 127));
  EXPECT_EQ(Bytes({0x80, 0x25, 0, 0, 0, 0, 2, 0}), Satz(d, 128 + 2)) << "message off";
  EXPECT_EQ(Bytes({0x82, 0x40, 0, 0, 0x80, 0x40, 1, 0}), Satz(d, 3 * 128 + 1)) << "4.0";
  EXPECT_EQ(Bytes({0, 0, 0, 0, 0, 0, 0x7F, 0}), Satz(d, 9 * 128 + 127));
  for (int r = 0; r < MAX_ARCHIV_LNG; ++r) {
    // The channel number is put together from bytes 6 and 7, low byte first, and has to repeat
    // every 128 records.
    ASSERT_EQ(r % 128, static_cast<unsigned char>(d[r * 8 + 6]) | (d[r * 8 + 7] << 8)) << r;
  }

  // That makes 29 cycles. The last full block covers cycles 11 to 20, so its fourth cycle holds
  // 14.0 and its tenth 20.0; the nine cycles after it are not in the file yet.
  Zyklen(19);
  EXPECT_EQ(10240, Groesse("ASB.kal"));
  d = Datei("ASB.kal");
  EXPECT_EQ(Bytes({0x82, 0x40, 0, 0, 0x60, 0x41, 1, 0}), Satz(d, 3 * 128 + 1)) << "14.0";
  EXPECT_EQ(Bytes({0x82, 0x40, 0, 0, 0xA0, 0x41, 1, 0}), Satz(d, 9 * 128 + 1)) << "20.0";
}

TEST_F(Archive, AsciiLinesWhileMarkIsSet) {
  Zyklen(1);  // before the switch: nothing
  ArchivUmschalten();
  EXPECT_EQ(1, MnuMarker(MARKE_ARCHIV, MNU_LESEN));
  // With this bit cleared the next cycle writes every channel, changed or not, which gives the
  // full listing expected below.
  Flag &= static_cast<uint16_t>(~FLAG_ALLE_GEZEICHNET);  // a picture switch
  Zyklen(1);
  std::string erwartet = "22.12.126,08:05:09\n   0   128  0.00\n   1 16514  2.00\n   2  9600 zu\n";
  for (int i = 3; i < MAX_KANAELE; ++i) {
    char zeile[32];
    std::snprintf(zeile, sizeof zeile, "%4d   128  0.00\n", i);
    erwartet += zeile;
  }
  // 08:05:09 plus 61 seconds is 08:06:10, so minute and second both change.
  uhr_.jetzt += 61;
  Zyklen(1);
  // The undefined channels did not change and are left out; only the counter and the message
  // appear.
  erwartet += "22.12.126,08:06:10\n   1 16514  3.00\n   2   896 offen\n";
  EXPECT_EQ(erwartet, Datei("Archiv.kal"));

  // Without a source only the message goes off; then nothing changes and
  // not even the time line is written.
  MnuMarker(MARKE_SIMULATION, MNU_LOESCHEN);
  Zyklen(1);
  erwartet += "22.12.126,08:06:10\n   2  9600 zu\n";
  Zyklen(1);
  EXPECT_EQ(erwartet, Datei("Archiv.kal"));

  ArchivUmschalten();
  EXPECT_EQ(nullptr, ArchivFile1);
  EXPECT_EQ(0, MnuMarker(MARKE_ARCHIV, MNU_LESEN));
  MnuMarker(MARKE_SIMULATION, MNU_SETZEN);
  // Counts to 4 and toggles the message while the archive is closed, so neither reaches the file.
  Zyklen(1);
  ArchivUmschalten();
  Zyklen(1);
  ArchivUmschalten();
  // The message was "zu" in the last line written before as well. It appears again because a
  // change is measured against the previous cycle, not against the last line in the file.
  erwartet += "22.12.126,08:06:10\n   1 16514  5.00\n   2  9600 zu\n";
  EXPECT_EQ(erwartet, Datei("Archiv.kal")) << "appended after reopening";
}

TEST_F(Archive, ReadBackListsTheBlockAndStartsAnEmptyFile) {
  Zyklen(10);
  // The error file already holds text from the start, so only what is added from here on is
  // searched.
  const size_t anfang = Log().size();
  ArchivTestAusgabe();
  const std::string liste = Datei("ASB_Test.kal");
  EXPECT_EQ(1280, Vorkommen(liste, "\n"));
  EXPECT_EQ(0u, liste.find("   0   128  0.00\n   1 16514  1.00\n   2   896  0.00\n"));
  EXPECT_EQ(0, Groesse("ASB.kal"));
  const std::string log = Log().substr(anfang);
  // The total runs on for the whole process and other tests may have raised it, so the starting
  // figure is read from the log and not assumed.
  int vorher = 0;
  ASSERT_EQ(1, std::sscanf(log.c_str(), "gelesene Archivzyklen in ArchivTestAusgabe() %d", &vorher))
      << log;

  // An empty file adds nothing; a new block counts again (a run-long total).
  ArchivTestAusgabe();
  EXPECT_EQ("", Datei("ASB_Test.kal"));
  Zyklen(10);
  ArchivTestAusgabe();
  const std::string zeilen = Log().substr(anfang);
  // The figure appears twice: after the first block, and again after the empty file, which adds
  // nothing. The line end in the search text keeps 1 from also matching 10.
  EXPECT_EQ(2, Vorkommen(zeilen, "gelesene Archivzyklen in ArchivTestAusgabe() " +
                                     std::to_string(vorher) + "\n"));
  EXPECT_EQ(1, Vorkommen(zeilen, "gelesene Archivzyklen in ArchivTestAusgabe() " +
                                     std::to_string(vorher + 1) + "\n"));
}

TEST_F(Archive, ShortFileCountsItsPartBlock) {
  FILE* f = std::fopen("ASB.kal", "wb");
  ASSERT_NE(nullptr, f);
  // Status 130, value 1.0, channel 5. Three of these and the torn rest make a file of 27 bytes.
  const std::string satz = Bytes({0x82, 0, 0, 0, 0x80, 0x3F, 5, 0});
  for (int i = 0; i < 3; ++i) std::fwrite(satz.data(), 1, satz.size(), f);
  std::fwrite("xyz", 1, 3, f);  // a torn record is not listed
  std::fclose(f);
  ArchivTestAusgabe();
  EXPECT_EQ("   5   130  1.00\n   5   130  1.00\n   5   130  1.00\n", Datei("ASB_Test.kal"));
}

// The write calls this process has made so far.
long SchreibAufrufe() {
  // The kernel's own counters for this process; syscw is the number of write calls. Without such a
  // line the result stays -1, which the test refuses to go on with.
  std::ifstream io("/proc/self/io");
  std::string wort;
  long n = -1;
  while (io >> wort)
    if (wort == "syscw:") io >> n;
  return n;
}

// The block goes to the file in one write: a crash cannot leave a block that
// is part this cycle's and part the one before.
TEST_F(Archive, BinaryBlockIsWrittenInOneCall) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizers make write calls of their own";
#endif
  // Eight cycles leave two to measure: the ninth does not fill the block and gives the baseline,
  // the tenth completes it.
  Zyklen(8);
  // Without the error file a cycle writes nothing but the block.
  OpenCloseFehlerFile();
  long vorher = SchreibAufrufe();
  ASSERT_GE(vorher, 0);
  Zyklen(1);
  const long ohne_block = SchreibAufrufe() - vorher;
  Zyklen(1);
  const long mit_block = SchreibAufrufe() - vorher - ohne_block;
  OpenCloseFehlerFile();
  ASSERT_EQ(10240, Groesse("ASB.kal"));
  EXPECT_EQ(0, ohne_block);
  EXPECT_EQ(1, mit_block);
}

// Created at start-up: the fatal exit names the start-up's module.
TEST_F(Archive, BinaryArchiveThatCannotBeCreatedIsAStartUpFileError) {
  // The folder does not exist, so the file cannot be created.
  snprintf(archiv2_file, sizeof archiv2_file, "%s", "kein/ordner/ASB.kal");
  // The exit runs in a forked child that inherits a copy of the stream buffer. Text still waiting
  // in it could be written by both processes and upset the counts below.
  std::fflush(FehlerFile);
  EXPECT_EXIT(ArchivAnlegen(), ::testing::ExitedWithCode(3), "");
  const std::string log = Datei(fehler_file);
  EXPECT_EQ(1, Vorkommen(log, "<     KALMOMA:")) << log;
  EXPECT_EQ(1, Vorkommen(log, "ppexit: Es ist ein File- Fehler aufgetreten >kein/ordner/ASB.kal<"));
}

TEST_F(Archive, FailedBinaryWriteIsFileError) {
  // This device opens normally and fails each write as if the disk were full, so creating the
  // archive succeeds and only the block runs into the error.
  snprintf(archiv2_file, sizeof archiv2_file, "%s", "/dev/full");
  ArchivAnlegen();
  // Nothing is written during these nine cycles. The tenth, in the child, completes the block and
  // fails.
  Zyklen(9);
  std::fflush(FehlerFile);
  EXPECT_EXIT(Zyklen(1), ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(1, Vorkommen(Datei(fehler_file), "<       KALMO:"));
  EXPECT_EQ(
      1, Vorkommen(Datei(fehler_file), "ppexit: Es ist ein File- Fehler aufgetreten >/dev/full<"));
}

TEST_F(Archive, FailedAsciiWriteIsFileError) {
  snprintf(archiv1_file, sizeof archiv1_file, "%s", "/dev/full");
  ArchivUmschalten();
  std::fflush(FehlerFile);
  // One cycle has to be enough to notice the failed write, and not only the closing of the file.
  EXPECT_EXIT(Zyklen(1), ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(
      1, Vorkommen(Datei(fehler_file), "ppexit: Es ist ein File- Fehler aufgetreten >/dev/full<"));
}

TEST_F(Archive, UnwritableListingIsFileError) {
  snprintf(archiv3_file, sizeof archiv3_file, "%s", "kein/ordner/ASB_Test.kal");
  std::fflush(FehlerFile);
  EXPECT_EXIT(ArchivTestAusgabe(), ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(1, Vorkommen(Datei(fehler_file), "aufgetreten >kein/ordner/ASB_Test.kal<"));
}

TEST_F(Archive, TooLittleSpaceForTheAsciiArchiveEndsTheProgram) {
  // Replaces the measurement of free disk space. With 511 KB reported, the message says 1 KB too
  // little, so the archive asks for 512 KB.
  platform::SetzeFreiMessung([](const char*, uint64_t* bytes) {
    *bytes = 511 * 1024;
    return true;
  });
  std::fflush(FehlerFile);
  EXPECT_EXIT(ArchivUmschalten(), ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(1, Vorkommen(Datei(fehler_file), "hat nur 511 KBytes frei. 1 KBytes zu wenig !!\n"));
  EXPECT_EQ(1, Vorkommen(Datei(fehler_file), "aufgetreten >ARCHIV.KAL<"));
  // The space is checked before the file is opened, so a refusal leaves no empty file behind.
  EXPECT_FALSE(platform::DateiVorhanden("Archiv.kal"));
}

TEST_F(Archive, OrderlyEndLeavesWholeFiles) {
  ArchivUmschalten();
  // Ten of these cycles make one block. The other five are not a full block and are not written at
  // the end, so the file keeps its 10240 bytes.
  Zyklen(15);
  std::fflush(FehlerFile);
  EXPECT_EXIT(ppexit("TEST", __LINE__, 0, nullptr), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(10240, Groesse("ASB.kal"));
  const std::string a = Datei("Archiv.kal");
  ASSERT_FALSE(a.empty());
  // The text archive has to end with a complete line.
  EXPECT_EQ('\n', a.back());
}

}  // namespace
}  // namespace kalmo
