/*
 * Checks the error log with its three print functions, the free space check and some small text
 * helpers. Protokoll sets the time zone to UTC and lets a test stop the clock, so that the
 * expected lines can hold exact times; DiskFreeTest also replaces the measurement of free space.
 * Cases that end the program run in the child process of EXPECT_EXIT, and the parent then reads
 * the files the child has left.
 */
#include "logging/error_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "../support/konsole_mitschnitt.h"
#include "../support/log_fixture.h"
#include "model/settings.h"
#include "model/text_fields.h"
#include "model/time_functions.h"
#include "platform/os/clock.h"
#include "platform/os/file_system.h"

namespace kalmo {
namespace {

using testhilfe::Zeilen;

// A calendar clock standing at one moment.
class FesteUhr : public platform::Uhr {
 public:
  explicit FesteUhr(time_t t) : t_(t) {}
  time_t Jetzt() override { return t_; }
  // The millisecond counter stands still and waiting returns at once, so a loop that waits for
  // this counter to advance would not end.
  uint64_t MonotonMs() override { return 0; }
  void Warten(uint32_t) override {}

 private:
  time_t t_;
};

// Takes the full year and the month from 1 to 12; struct tm counts from 1900 and from 0, so
// December 2004 becomes 104 and 11. timegm() reads the fields as UTC whatever TZ says.
time_t Utc(int jahr, int monat, int tag, int std, int min, int sek) {
  struct tm z {};
  z.tm_year = jahr - 1900;
  z.tm_mon = monat - 1;
  z.tm_mday = tag;
  z.tm_hour = std;
  z.tm_min = min;
  z.tm_sec = sek;
  return timegm(&z);
}

// Remembers the value of TZ and, separately, whether it was set at all, because an empty TZ and a
// missing one do not mean the same to the C library. Tests call ZeitSetzen() before they write
// lines whose times they compare.
class Protokoll : public testhilfe::ImTempVerzeichnis {
 protected:
  void SetUp() override {
    ImTempVerzeichnis::SetUp();
    const char* tz = std::getenv("TZ");
    // Copied into a string at once, as the setenv() below may invalidate the pointer from
    // getenv().
    tz_vorher_ = tz ? tz : "";
    hatte_tz_ = tz != nullptr;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
  void TearDown() override {
    ImTempVerzeichnis::TearDown();
    // The platform was given a plain pointer to uhr_, which is destroyed with the fixture, so it
    // is taken back here.
    platform::SetzeUhr(nullptr);
    if (hatte_tz_) {
      ::setenv("TZ", tz_vorher_.c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
    // Comes last, when clock and zone are both reset, so that the test's moment does not linger in
    // the program's time.
    Zeit();
  }
  void ZeitSetzen(time_t t) {
    uhr_ = std::make_unique<FesteUhr>(t);
    platform::SetzeUhr(uhr_.get());
    Zeit();
  }

 private:
  std::unique_ptr<FesteUhr> uhr_;
  std::string tz_vorher_;
  bool hatte_tz_ = false;
};

TEST_F(Protokoll, PrefixesOfTheThreeLogFunctions) {
  struct Fall {
    time_t zeit;
    std::string kopf, zeile_z, zeile_t, ende;
  };
  // The year is printed as the years since 1900: 1994 appears as 94, 2004 as 104.
  const Fall faelle[] = {
      {Utc(1994, 3, 5, 7, 8, 9), "Fehler- File vom 05.03.94  Zeit:  07:08:09",
       "05.03.94 07:08:09 <     KALMOMA:  42> Text 1", "05.03.94 07:08:09 Text 2",
       "Fehler- File End 05.03.94  Zeit:  07:08:09"},
      {Utc(2004, 12, 31, 23, 59, 58), "Fehler- File vom 31.12.104  Zeit:  23:59:58",
       "31.12.104 23:59:58 <     KALMOMA:  42> Text 1", "31.12.104 23:59:58 Text 2",
       "Fehler- File End 31.12.104  Zeit:  23:59:58"},
  };
  for (const Fall& f : faelle) {
    ZeitSetzen(f.zeit);
    FehlerFileOeffnen();
    printz("KALMOMA", 42, "Text %d\n", 1);
    printt("Text %d\n", 2);
    print("Text %d\n", 3);
    // Line number 0 leaves out the prefix; this is how a message is continued or written plain.
    printz("KALMOMA", 0, "Text %d\n", 4);
    // The whole file is compared, so the second case would also fail if lines of the first were
    // still there. The end line is expected although the test itself closes nothing before
    // reading.
    EXPECT_EQ(Zeilen(FehlerFileLesen()),
              (std::vector<std::string>{f.kopf, f.zeile_z, f.zeile_t, "Text 3", "Text 4", f.ende}));
  }
}

// The module name is padded to 12 characters and the line number to 4; longer values are printed
// in full and push the rest to the right.
TEST_F(Protokoll, ModuleAndLineAreRightAligned) {
  ZeitSetzen(Utc(2026, 1, 2, 3, 4, 5));
  FehlerFileOeffnen();
  printz("KALSP", 7, "a");
  printz("EINSEHRLANGERNAME", 12345, "b\n");
  printz("X", 0, "c\n");
  std::vector<std::string> z = Zeilen(FehlerFileLesen());
  ASSERT_EQ(z.size(), 4u);
  // The first message has no line feed, so the prefix of the second follows in the same line. That
  // makes four lines: head, this one, "c" and the end line.
  EXPECT_EQ(z[1],
            "02.01.126 03:04:05 <       KALSP:   7> a02.01.126 03:04:05 <EINSEHRLANGERNAME:12345> "
            "b");
  EXPECT_EQ(z[2], "c");
}

TEST_F(Protokoll, LogCallsBeforeTheFileIsOpenWriteNothing) {
  EXPECT_EQ(print("x\n"), 0);
  EXPECT_EQ(printt("x\n"), 0);
  EXPECT_EQ(printz("M", 1, "x\n"), 0);
  FehlerFileOeffnen();
  EXPECT_EQ(print("abc%s", "de"), 5);
  // Two lines only: the head, and "abcde" with the end line directly behind it, as the text has no
  // line feed.
  EXPECT_EQ(Zeilen(FehlerFileLesen()).size(), 2u);
}

// Each line is in the file as soon as it is written: a process killed right
// after its log calls leaves every line, whole.
TEST_F(Protokoll, EveryLineReachesTheFileAtOnce) {
  FehlerFileOeffnen();
  VorDemKind();
  // SIGKILL runs no exit handlers and flushes no stream buffers, so the parent finds only what had
  // already left the child.
  EXPECT_EXIT(
      {
        print("erste Zeile\n");
        printz("KALTEST", 7, "zweite ");
        printz("KALTEST", 0, "Zeile\n");
        std::raise(SIGKILL);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  std::string log = FehlerFileLesen();
  EXPECT_NE(log.find("erste Zeile\n"), std::string::npos) << log;
  EXPECT_NE(log.find("<     KALTEST:   7> zweite Zeile\n"), std::string::npos) << log;
}

// In the first case the directory is missing and the open fails. /dev/full can be opened, but
// writing to it fails for lack of space, so there the error only shows once print() has output to
// hand over.
TEST_F(Protokoll, ErrorFileThatCannotBeWrittenEndsTheProgram) {
  struct Fall {
    const char* name;
    int exit_code;
    std::string schirm;
  };
  // Not creatable: a plain message and code 1; a write error: kind 3.
  for (const Fall& f :
       {Fall{"KEIN_ORDNER/F.KAL", 1, "ACHTUNG !!\n\nFehler- File konnte nicht geöffnet werden.\n"},
        Fall{"/dev/full", 3, "\nppexit: Es ist ein File- Fehler aufgetreten >/dev/full<\n"}}) {
    TextKopieren(fehler_file, CNF_NAME_LAENGE, f.name);
    VorDemKind();
    EXPECT_EXIT(
        {
          testhilfe::KonsolenMitschnitt m("konsole.txt");
          OpenCloseFehlerFile();
          print("%s\n", std::string(20000, 'x').c_str());  // more than a stream buffer
        },
        ::testing::ExitedWithCode(f.exit_code), "");
    // rfind() with position 0 can only match at the start, so this asks whether the screen begins
    // with the text and leaves open what follows.
    EXPECT_EQ(dir_.Lesen("konsole.txt").rfind(f.schirm, 0), 0u) << f.name;
  }
}

// ---- DiskFree ----

struct FreiFall {
  const char* pfad;
  uint64_t bytes;
  const char* gross;  // the path afterwards
  int exit_code;      // -1: it returns
  // The log lines directly behind the head; more may follow them.
  std::vector<std::string> zeilen;
};

// Found by googletest when it prints a parameter; without it a failing case would show the bytes
// of the struct.
void PrintTo(const FreiFall& f, std::ostream* os) {
  *os << f.pfad << " " << f.bytes;
}

class DiskFreeTest : public Protokoll, public ::testing::WithParamInterface<FreiFall> {
 protected:
  void TearDown() override {
    // The function set by the test refers to locals of the test body, which are gone by now, so it
    // must not be called again.
    platform::SetzeFreiMessung(nullptr);
    Protokoll::TearDown();
  }
};

// The size is rounded down to whole KB before it is compared: 512 * 1024 + 1023 bytes still count
// as 512 and are enough, 511 * 1024 + 1023 count as 511, which is 1 KB short and ends the program
// with code 3.
TEST_P(DiskFreeTest, BoundaryAt512KB) {
  const FreiFall& f = GetParam();
  ZeitSetzen(Utc(1994, 3, 5, 7, 8, 9));
  std::string gemessen;
  platform::SetzeFreiMessung([&](const char* pfad, uint64_t* bytes) {
    gemessen = pfad;
    *bytes = f.bytes;
    return true;
  });
  char pfad[80];
  TextKopieren(pfad, sizeof pfad, f.pfad);
  FehlerFileOeffnen();
  if (f.exit_code < 0) {
    EXPECT_EQ(DiskFree(pfad), f.bytes / 1024);
    EXPECT_STREQ(pfad, f.gross);  // changed in the caller's own string
    EXPECT_EQ(gemessen, f.gross);
  } else {
    VorDemKind();
    // The child's changes to pfad and gemessen do not reach the parent, so here only the exit code
    // and the log can be checked.
    EXPECT_EXIT(DiskFree(pfad), ::testing::ExitedWithCode(f.exit_code), "");
  }
  std::vector<std::string> z = Zeilen(FehlerFileLesen());
  ASSERT_GE(z.size(), f.zeilen.size() + 1);
  EXPECT_EQ(std::vector<std::string>(z.begin() + 1, z.begin() + 1 + f.zeilen.size()), f.zeilen);
}

// A path without a drive letter is reported as drive C:.
INSTANTIATE_TEST_SUITE_P(
    Protokoll, DiskFreeTest,
    ::testing::Values(
        FreiFall{"d:\\anlage\\prot.kal",
                 512 * 1024,
                 "D:\\ANLAGE\\PROT.KAL",
                 -1,
                 {"05.03.94 07:08:09 DiskFree: D:  hat 512 KBytes frei."}},
        FreiFall{"prot.kal",
                 512 * 1024 + 1023,
                 "PROT.KAL",
                 -1,
                 {"05.03.94 07:08:09 DiskFree: C:  hat 512 KBytes frei."}},
        FreiFall{"prot.kal",
                 511 * 1024 + 1023,
                 "PROT.KAL",
                 3,
                 {"05.03.94 07:08:09 DiskFree: C:  hat nur 511 KBytes frei. 1 KBytes zu wenig !!",
                  "05.03.94 07:08:09 Es ist ein Fehler in DiskFree aufgetreten ! (File "
                  "'PROT.KAL' ??? )"}},
        FreiFall{
            "e:archiv.kal",
            0,
            "E:ARCHIV.KAL",
            3,
            {"05.03.94 07:08:09 DiskFree: E:  hat nur 0 KBytes frei. 512 KBytes zu wenig !!"}}));

TEST_F(Protokoll, DiskFreeMeasuresTheRealFileSystem) {
  char pfad[] = "neu\\datei.kal";
  EXPECT_GE(DiskFree(pfad), 512u);  // a test machine has room in its temporary directory
  EXPECT_STREQ(pfad, "NEU\\DATEI.KAL");
}

// ---- line helpers ----

TEST(Unterstriche, UnderlineAndNoUnderline) {
  struct Fall {
    std::string text, unterstrichen, zurueck;
  };
  for (const Fall& f :
       {Fall{"Pumpe 1 Druck", "Pumpe_1_Druck", "Pumpe 1 Druck"}, Fall{" a  b ", "_a__b_", " a  b "},
        Fall{"a_b c", "a_b_c", "a b c"},  // underscores of the text become blanks
        Fall{"", "", ""}, Fall{"ohne", "ohne", "ohne"}}) {
    std::string s = f.text;
    // Both functions replace one character by one in place, so the length stays the same and the
    // string's own buffer will do.
    Underline(s.data());
    EXPECT_EQ(s, f.unterstrichen);
    NoUnderline(s.data());
    EXPECT_EQ(s, f.zurueck);
  }
}

TEST(Zeilenende, SkipsToAndIncludingTheLineFeed) {
  struct Fall {
    std::string inhalt;
    int danach;
  };
  // Only one line is skipped: of "\n\nz" the second line feed is still there to be read. A file
  // without a line feed must end the skipping at its end instead of looping.
  for (const Fall& f : {Fall{"abc\ndef", 'd'}, Fall{"abc\r\nx", 'x'}, Fall{"\n\nz", '\n'},
                        Fall{"ohne Zeilenende", EOF}, Fall{"", EOF}}) {
    FILE* d = std::tmpfile();
    ASSERT_NE(d, nullptr);
    std::fwrite(f.inhalt.data(), 1, f.inhalt.size(), d);
    std::rewind(d);
    UeberleseBisZende(d);
    EXPECT_EQ(std::fgetc(d), f.danach) << f.inhalt;
    std::fclose(d);
  }
}

TEST(TextKopieren, CutsToTheField) {
  char feld[5];
  TextKopieren(feld, sizeof feld, "abcdefgh");
  EXPECT_STREQ(feld, "abcd");
  // A shorter text after a longer one shows that the terminator is set; without it the field would
  // still read "abcd".
  TextKopieren(feld, sizeof feld, "ab");
  EXPECT_STREQ(feld, "ab");
}

}  // namespace
}  // namespace kalmo
