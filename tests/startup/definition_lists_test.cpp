/*
 * Checks the three definition lists of channels, coordinates and pictures: how they are read into
 * the global tables, how two of them are written back, and what happens to damaged, overlong or
 * missing files. Each test writes a list into a temporary directory, calls the reader or writer,
 * and looks at the tables, the error file or the file on disk. The tables must be created before a
 * reader runs, which the shared fixture does. A fatal error ends the process, so those cases run
 * in a child process and check its exit code.
 */
#include "installation/definition_lists.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "../support/log_fixture.h"
#include "installation/picture_menu.h"
#include "logging/error_file.h"
#include "model/output_format.h"
#include "model/settings.h"
#include "model/tables.h"
#include "model/text_fields.h"
#include "platform/os/file_system.h"

namespace kalmo {
namespace {

using testhilfe::Anzahl;
using testhilfe::Zeilen;

class Listen : public testhilfe::ImTempVerzeichnis {
 protected:
  void SetUp() override {
    ImTempVerzeichnis::SetUp();
    // Plenty of room unless a test says otherwise.
    platform::SetzeFreiMessung([](const char*, uint64_t* bytes) {
      *bytes = uint64_t{1} << 30;
      // True reports that the measurement worked. The value is 1 GiB, so the writers do not depend
      // on how full the real disk is.
      return true;
    });
    TabellenAnlegen();
    FehlerFileOeffnen();
  }
  void TearDown() override {
    // The replacement is global and would otherwise stay in force for later tests of the same
    // process.
    platform::SetzeFreiMessung(nullptr);
    ImTempVerzeichnis::TearDown();
  }
};

std::string Zufall(size_t n, unsigned saat) {
  // The sequence of mt19937 is fixed by the C++ standard, so the same seed gives the same bytes
  // everywhere and a failing round can be repeated.
  std::mt19937 gen(saat);
  std::string s(n, '\0');
  // All 256 byte values can occur, among them zero, line ends and the DOS end-of-file byte.
  for (char& c : s) c = static_cast<char>(gen() & 0xFF);
  return s;
}

// Every text field is terminated inside its field.
template <size_t N>
bool Abgeschlossen(const char (&feld)[N]) {
  // The search is limited to N bytes, whereas strlen would run past a field that has no
  // terminator.
  return std::memchr(feld, '\0', N) != nullptr;
}

// ---- channel list ----

class KanalListe : public Listen {};

TEST_F(KanalListe, ThreeRecordsDefineThreeChannels) {
  // A record has 14 words: code, unit, text, the four limits uig, upg, opg and oig, hysteresis, 0
  // % and 100 % value, type, the two state texts and the output format. Underscores stand for
  // blanks, because blanks separate the words.
  dir_.Schreiben("DefKKS.kal",
                 "Pumpe_1_Druck bar Speise_Wasser 1 2 8.5 1e1 0.5 -1.5 12 1 EIN AUS %6.2f\n"
                 "HHA10 - Flamme 0 0 0.5 1 0 0 1 2 Flamme_EIN Flamme_AUS %6.1f\n"
                 "LBA10 % Menge 0 10 90 100 0 0 1000 3 EIN AUS %6.0f\n");
  KksListeLesen();
  const KuerzelSatz& k0 = *Kuerzel[0];
  EXPECT_STREQ(k0.kks, "Pumpe 1 Druck");
  EXPECT_STREQ(k0.Einheit, "bar");
  EXPECT_STREQ(k0.Text, "Speise Wasser");
  EXPECT_FLOAT_EQ(k0.uig, 1.0f);
  EXPECT_FLOAT_EQ(k0.upg, 2.0f);
  EXPECT_FLOAT_EQ(k0.opg, 8.5f);
  EXPECT_FLOAT_EQ(k0.oig, 10.0f);
  EXPECT_FLOAT_EQ(k0.hyst, 0.5f);
  EXPECT_FLOAT_EQ(k0.NullWert, -1.5f);  // word 9 is the 0 % value
  EXPECT_FLOAT_EQ(k0.HundertWert, 12.0f);
  EXPECT_EQ(k0.Typ, 1);
  EXPECT_STREQ(Kuerzel[1]->EinText, "Flamme EIN");
  EXPECT_STREQ(Kuerzel[1]->AusText, "Flamme AUS");
  EXPECT_STREQ(Kuerzel[2]->Ausgabe, "%6.0f");
  for (int n = 0; n < 3; ++n) {
    // The channel number is not in the file. It is the position of the record, counted from 0.
    EXPECT_EQ(Kuerzel[n]->Kanal, n);
    EXPECT_EQ(Kuerzel[n]->Zyklen, 0u);
  }
  EXPECT_EQ(Kuerzel[3]->Typ, 0);
  // Rows behind the last record keep the text and the type 0 they had before reading.
  EXPECT_STREQ(Kuerzel[3]->kks, "kein KKS-Zeichen");
  EXPECT_EQ(FehlerFileLesen().find("Falscher Type!"), std::string::npos);
}

TEST_F(KanalListe, TypeZeroIsLoggedAndStored) {
  dir_.Schreiben("DefKKS.kal",
                 "A u t 0 0 0 0 0 0 1 1 E A %6.2f\n"
                 "B u t 1 2 3 4 0 0 1 0 E A %6.2f\n");
  KksListeLesen();
  // The bad type does not reject the record: its code and limits are stored as usual, and only the
  // log tells of it.
  EXPECT_STREQ(Kuerzel[1]->kks, "B");
  EXPECT_FLOAT_EQ(Kuerzel[1]->oig, 4.0f);
  std::string log = FehlerFileLesen();
  EXPECT_NE(log.find("<     KALMOMA:"), std::string::npos);
  EXPECT_NE(log.find("> Falscher Type! 0 bei Kanal 1\n"), std::string::npos);
  EXPECT_EQ(Anzahl(log, "Falscher Type!"), 1);
}

// What follows a DOS end-of-file byte is no record.
TEST_F(KanalListe, DosEndOfFileByteEndsTheList) {
  dir_.Schreiben("DefKKS.kal",
                 "A u t 1 2 3 4 0 0 1 1 E A %6.2f\n\x1a"
                 "B u t 1 2 3 4 0 0 1 1 E A %6.2f\n");
  KksListeLesen();
  EXPECT_STREQ(Kuerzel[0]->kks, "A");
  EXPECT_STREQ(Kuerzel[1]->kks, "kein KKS-Zeichen");
  EXPECT_EQ(FehlerFileLesen().find("Falscher Type!"), std::string::npos);
}

TEST_F(KanalListe, RecordCutShortKeepsTheInitialValuesOfTheRest) {
  // The second record stops after five words, so upg is the last value taken from the file.
  dir_.Schreiben("DefKKS.kal", "A u t 0 0 0 0 0 0 1 1 E A %6.2f\nK2 bar Kessel 1.5 2.5");
  KksListeLesen();
  const KuerzelSatz& k = *Kuerzel[1];
  EXPECT_STREQ(k.Text, "Kessel");
  EXPECT_FLOAT_EQ(k.upg, 2.5f);
  EXPECT_FLOAT_EQ(k.opg, 0.0f);
  // 100 is the initial value of this field, so a record cut short does not leave 0 for it.
  EXPECT_FLOAT_EQ(k.HundertWert, 100.0f);
  EXPECT_STREQ(k.EinText, "EIN");
  EXPECT_STREQ(k.Ausgabe, "%6.2f");
  // The channel number is set even though the record is incomplete.
  EXPECT_EQ(k.Kanal, 1);
  EXPECT_STREQ(Kuerzel[2]->kks, "kein KKS-Zeichen");
}

TEST_F(KanalListe, OverlongWordsAreCutToTheirFields) {
  std::string lang(300, 'W');
  // The format is 45 characters long and is cut to 19: "%6.2f" and 14 more letters. It stays valid
  // because letters behind the conversion are plain text.
  dir_.Schreiben("DefKKS.kal", lang + " " + lang + " " + lang + " 1 2 3 4 5 6 7 1 " + lang + " " +
                                   lang + " %6.2f" + std::string(40, 'f') + "\nZ u t\n");
  KksListeLesen();
  const KuerzelSatz& k = *Kuerzel[0];
  EXPECT_EQ(std::string(k.kks), lang.substr(0, 19));
  EXPECT_EQ(std::string(k.Einheit), lang.substr(0, 9));
  EXPECT_EQ(std::string(k.Text), lang.substr(0, 39));
  EXPECT_EQ(std::string(k.EinText), lang.substr(0, 19));
  EXPECT_EQ(std::string(k.AusText), lang.substr(0, 19));
  EXPECT_EQ(std::string(k.Ausgabe), "%6.2f" + std::string(14, 'f'));
  EXPECT_FLOAT_EQ(k.HundertWert, 7.0f);
  // The rest of a long word does not become the next word.
  EXPECT_STREQ(Kuerzel[1]->kks, "Z");
}

TEST_F(KanalListe, RecordsAfterThe128thAreNotRead) {
  std::string liste;
  // Two records more than the table has rows. K127 must end up in the last row, and K128 and K129
  // must not overwrite anything.
  for (int n = 0; n < 130; ++n)
    liste += "K" + std::to_string(n) + " u t 0 0 0 0 0 0 1 1 E A %6.2f\n";
  dir_.Schreiben("DefKKS.kal", liste);
  KksListeLesen();
  EXPECT_STREQ(Kuerzel[127]->kks, "K127");
  EXPECT_EQ(Kuerzel[127]->Kanal, 127);
}

TEST_F(KanalListe, BinaryGarbageStaysInsideTheFields) {
  for (unsigned saat = 1; saat <= 5; ++saat) {
    // The tables are initialised again for each seed, so a round is not judged by what the last
    // one left behind.
    SpeicherInit();
    dir_.Schreiben("DefKKS.kal", Zufall(20000, saat));
    KksListeLesen();
    for (int n = 0; n < MAX_KANAELE; ++n) {
      const KuerzelSatz& k = *Kuerzel[n];
      // This has to be an ASSERT, because the checks below read the fields as text and would run
      // on if a terminator were missing.
      ASSERT_TRUE(Abgeschlossen(k.kks) && Abgeschlossen(k.Einheit) && Abgeschlossen(k.Text) &&
                  Abgeschlossen(k.EinText) && Abgeschlossen(k.AusText) && Abgeschlossen(k.Ausgabe));
      EXPECT_EQ(std::strchr(k.kks, '_'), nullptr);
      // Even random bytes must not leave a format that is unfit for printing a number, since such
      // a format is replaced while reading.
      EXPECT_TRUE(AusgabeFormatSicher(k.Ausgabe)) << k.Ausgabe;
    }
  }
}

TEST_F(KanalListe, MissingListEndsWithKindThree) {
  VorDemKind();
  // The list is required, so its absence ends the program. A missing coordinate list is created
  // instead.
  EXPECT_EXIT(KksListeLesen(), ::testing::ExitedWithCode(3), "");
  EXPECT_NE(FehlerFileLesen().find("ppexit: Es ist ein File- Fehler aufgetreten >DefKKS.kal<\n"),
            std::string::npos);
}

// ---- the output format of a channel ----

TEST(AusgabeFormat, OnlyOneFloatConversionIsSafe) {
  struct Fall {
    const char* format;
    bool sicher;
  };
  // Accepted is text with exactly one conversion for a double, where %% counts as text. A star
  // would take a further argument from the call, and %n would write through one. Length letters
  // are refused too, even in %lf, which printf treats like %f.
  const Fall faelle[] = {
      {"%6.2f", true},    {"%e", true},      {"%-+ #08.3G", true},  {"%.1E", true},
      {"x%%y%g C", true}, {"%5.1f%%", true}, {"%d", false},         {"%s", false},
      {"%n", false},      {"%x", false},     {"%6.2f%6.2f", false}, {"%6.2f%n", false},
      {"Wert", false},    {"", false},       {"%%", false},         {"%*f", false},
      {"%.*f", false},    {"%lf", false},    {"%Lf", false},        {"%6.2", false},
      {"%", false},       {"%6.2f%", false}, {"%1$f", false},       {"%'f", false},
  };
  for (const Fall& f : faelle) EXPECT_EQ(AusgabeFormatSicher(f.format), f.sicher) << f.format;
}

// No format asks the C library for a huge field.
TEST(AusgabeFormat, WidthAndPrecisionHaveAtMostThreeDigits) {
  const char* sicher[] = {"%999.999f", "%-0999e", "%.0f", "%1.1g"};
  // In the last format the leading zeros are flags, and the width behind them is 1000, which has
  // four digits. In %-0999e the zero is also a flag, and 999 is still allowed.
  const char* unsicher[] = {"%1000f", "%.1000f", "%.199999999f", "%1000.2f", "%0001000f"};
  for (const char* f : sicher) EXPECT_TRUE(AusgabeFormatSicher(f)) << f;
  for (const char* f : unsicher) EXPECT_FALSE(AusgabeFormatSicher(f)) << f;
}

TEST(AusgabeFormat, FormattingGivesTheWholeFieldOrTheStandardFormat) {
  struct Fall {
    const char* format;
    double wert;
    std::string text;
  };
  // The results are longer than a small fixed buffer would hold: -2.0 has 4 characters and gets
  // 995 blanks in front to fill 999. A refused format falls back to %6.2f, which prints 1.5 as six
  // characters.
  const Fall faelle[] = {
      {"%6.2f", 1.5, "  1.50"},
      {"%999.1f", -2.0, std::string(995, ' ') + "-2.0"},
      {"x%.999f", 1.0, "x1." + std::string(999, '0')},
      {"%.3f", 1e22, "10000000000000000000000.000"},
      {"%.1000f", 1.5, "  1.50"},
      {"%s", 1.5, "  1.50"},
  };
  for (const Fall& f : faelle) EXPECT_EQ(f.text, AusgabeFormatieren(f.format, f.wert)) << f.format;
  // The largest double has 309 digits before the point. With the point and 999 decimals that is
  // 1309 characters, more than the width of 999, so the width adds nothing.
  EXPECT_EQ(309u + 1 + 999, AusgabeFormatieren("%999.999f", DBL_MAX).size())
      << "the largest double in the widest format";
}

TEST_F(KanalListe, UnsafeFormatIsReplacedWithOneLogLine) {
  dir_.Schreiben("DefKKS.kal",
                 "A u t 0 0 0 0 0 0 1 1 E A %s\n"
                 "B u t 0 0 0 0 0 0 1 1 E A %5.1f%%\n"
                 "C u t 0 0 0 0 0 0 1 1 E A %d%n\n");
  KksListeLesen();
  EXPECT_STREQ(Kuerzel[0]->Ausgabe, STANDARD_AUSGABE);
  // The second channel shows that a valid format with a percent sign as text is left alone.
  EXPECT_STREQ(Kuerzel[1]->Ausgabe, "%5.1f%%");
  EXPECT_STREQ(Kuerzel[2]->Ausgabe, STANDARD_AUSGABE);
  std::string log = FehlerFileLesen();
  EXPECT_EQ(Anzahl(log, "Ausgabeformat"), 2);
  EXPECT_NE(log.find("'%s' bei Kanal 0"), std::string::npos);
  // The refused format appears in the log unchanged, so it has to be passed as data and not as
  // part of the format of the message.
  EXPECT_NE(log.find("'%d%n' bei Kanal 2"), std::string::npos);
}

// ---- coordinate list ----

class KooListe : public Listen {};

TEST_F(KooListe, StoresEntriesAndSkipsTheOrigin) {
  // A line holds 13 numbers: picture, entry, x, y and channel first, then eight more for the
  // state, size and colours. An entry with x and y both 0 counts as unused, so the first line
  // stores nothing, not even its channel 7.
  dir_.Schreiben("DefKoo.kal",
                 "3 5 0 0 7 1 1 1 10 12 14 9 13\n"
                 "3 6 1 0 7 2 2 3 4 5 6 7 8\n"
                 "0 0 100 400 127 1 257 1 10 12 14 9 300\n"
                 "49 127 1 1 0 1 1 1 1 1 1 1 1\r\n"
                 "3 6 9 9 8 1 1 1 1 1 1 1 1\n");
  KooListeLesen();
  const KooSatz& b3 = *Koo[3];
  EXPECT_EQ(b3.x[5], 0);
  EXPECT_EQ(b3.Kanal[5], 0);
  // A later line for the same entry replaces the earlier one.
  EXPECT_EQ(b3.x[6], 9);
  EXPECT_EQ(b3.Kanal[6], 8);
  const KooSatz& b0 = *Koo[0];
  EXPECT_EQ(b0.x[0], 100);
  EXPECT_EQ(b0.y[0], 400);
  EXPECT_EQ(b0.Kanal[0], 127);
  EXPECT_EQ(b0.Breite[0], 1);  // only the low 8 bits are kept
  // 300 does not fit into 8 bits and is kept as 44, like the width 257 that becomes 1.
  EXPECT_EQ(b0.FarbeUIG[0], 300 & 0xFF);
  // 49 and 127 are the highest picture and entry numbers, and the line end with a carriage return
  // does no harm.
  EXPECT_EQ(Koo[49]->x[127], 1);
  EXPECT_EQ(FehlerFileLesen().find("berschritten"), std::string::npos);
}

TEST_F(KooListe, OutOfRangeLineLogsEveryLimitWithItsLineNumber) {
  dir_.Schreiben("DefKoo.kal",
                 "1 1 10 10 1 1 1 1 1 1 1 1 1\n"
                 "50 200 5 5 130 1 1 1 1 1 1 1 1\n"
                 "1 128 5 5 1 1 1 1 1 1 1 1 1\n");
  KooListeLesen();
  std::string log = FehlerFileLesen();
  EXPECT_NE(log.find("> MAX_FILES  überschritten ! beim Lesen von: 'DefKoo.kal' Bild= 50 in "
                     "Zeile: 2\n"),
            std::string::npos);
  EXPECT_NE(log.find("> MAX_YX_KOO überschritten ! beim Lesen von: 'DefKoo.kal' ii= 200 Bild= "
                     "50 in Zeile: 2\n"),
            std::string::npos);
  EXPECT_NE(log.find("> MAX_KANAELE überschritten ! beim Lesen von: 'DefKoo.kal' Kanal= 130 in "
                     "Zeile: 2\n"),
            std::string::npos);
  EXPECT_NE(log.find("ii= 128 Bild= 1 in Zeile: 3\n"), std::string::npos);
  EXPECT_EQ(Anzahl(log, "berschritten"), 4);
  EXPECT_EQ(Koo[1]->x[1], 10);
  // A line outside the limits stores nothing, so only entry 1 of this picture is filled.
  for (int j = 2; j < MAX_YX_KOO; ++j) EXPECT_EQ(Koo[1]->x[j], 0);
}

TEST_F(KooListe, ReadingEndsAtTheFirstLineWithoutThirteenNumbers) {
  dir_.Schreiben("DefKoo.kal",
                 "1 1 10 10 1 1 1 1 1 1 1 1 1\n"
                 "1 2 10 10 1 1 1 1 1 1 1 1 x\n"
                 "1 3 10 10 1 1 1 1 1 1 1 1 1\n");
  KooListeLesen();
  EXPECT_EQ(Koo[1]->x[1], 10);
  EXPECT_EQ(Koo[1]->x[2], 0);
  // The third line is complete but comes behind the bad one. Reading does not skip a damaged line,
  // it stops there.
  EXPECT_EQ(Koo[1]->x[3], 0);
}

TEST_F(KooListe, LinesAfterThe6400thAreIgnored) {
  std::string liste;
  // 50 pictures with 128 entries give 6400 lines. They use up the limit although lines at the
  // origin store nothing, so the valid line behind them is number 6401.
  for (int i = 0; i < MAX_FILES * MAX_YX_KOO; ++i) liste += "0 0 0 0 0 0 0 0 0 0 0 0 0\n";
  liste += "2 2 5 5 1 1 1 1 1 1 1 1 1\n";
  dir_.Schreiben("DefKoo.kal", liste);
  KooListeLesen();
  EXPECT_EQ(Koo[2]->x[2], 0);
}

TEST_F(KooListe, BinaryGarbageStoresOnlyValidEntries) {
  for (unsigned saat = 1; saat <= 5; ++saat) {
    // The valid line in front shows that garbage behind it does not destroy an entry that was
    // already read.
    std::string liste = "1 1 10 10 1 1 1 1 1 1 1 1 1\n" + Zufall(5000, saat);
    dir_.Schreiben("DefKoo.kal", liste);
    KooListeLesen();
    EXPECT_EQ(Koo[1]->x[1], 10);
  }
}

TEST_F(KooListe, MissingListIsCreatedEmpty) {
  KooListeLesen();
  // The created file has its name in capitals, although the setting is written DefKoo.kal.
  EXPECT_TRUE(dir_.Vorhanden("DEFKOO.KAL"));
  EXPECT_EQ(dir_.Lesen("DEFKOO.KAL"), "");
}

// ---- KooSpeichern ----

class KooSchreiben : public Listen {};

TEST_F(KooSchreiben, WrittenListReadsBackToTheSameEntries) {
  dir_.Schreiben("DefKoo.kal",
                 "0 0 100 400 127 1 2 3 4 5 6 7 8\n"
                 "3 5 1 0 7 65535 255 0 10 12 14 9 13\n"
                 "49 127 639 479 0 0 1 1 1 1 1 1 1\n"
                 "7 8 20 30 1 1 1 1 1 1 1 1 1\n");
  KooListeLesen();
  // The negative x puts the entry outside the picture. Saving must turn this into an unused entry,
  // and y is still 30 at this point.
  Koo[7]->x[8] = -20;  // moved off the picture by the editor
  KooSpeichern();
  std::vector<std::string> zeilen = Zeilen(dir_.Lesen("DefKoo.kal"));
  ASSERT_EQ(zeilen.size(), 4u);
  // The lines come out sorted by picture and entry, whatever their order in the list that was
  // read: picture 7 stood last there and is now before 49.
  EXPECT_EQ(zeilen[0],
            "     0      0    100    400    127    1    2    3    4    5    6    7    8");
  EXPECT_EQ(zeilen[1],
            "     3      5      1      0      7 65535  255    0   10   12   14    9   13");
  EXPECT_EQ(zeilen[2],
            "     7      8      0      0      1    1    1    1    1    1    1    1    1");
  EXPECT_EQ(zeilen[3],
            "    49    127    639    479      0    0    1    1    1    1    1    1    1");
  // Saving changes the table as well as the file: both coordinates become 0, so the table agrees
  // with the file afterwards.
  EXPECT_EQ(Koo[7]->x[8], 0);
  EXPECT_EQ(Koo[7]->y[8], 0);

  std::vector<KooSatz> vorher;
  // The records themselves are copied, not the pointers, because the tables are initialised again
  // below.
  for (KooSatz* k : Koo) vorher.push_back(*k);
  // Without this step the old entries would still be in the tables, and the comparison would pass
  // even if nothing were read.
  SpeicherInit();
  KooListeLesen();
  int in_gebrauch = 0;
  for (int p = 0; p < MAX_FILES; ++p) {
    const KooSatz& a = vorher[p];
    const KooSatz& b = *Koo[p];
    for (int j = 0; j < MAX_YX_KOO; ++j) {
      // For an unused entry only the position is compared. Entry 8 of picture 7 still has its
      // channel 1 in the copy, but its line is skipped on reading, so its other fields are not
      // restored.
      if (a.x[j] == 0 && a.y[j] == 0) {
        EXPECT_TRUE(b.x[j] == 0 && b.y[j] == 0) << p << "/" << j;
        continue;
      }
      ++in_gebrauch;
      EXPECT_TRUE(a.x[j] == b.x[j] && a.y[j] == b.y[j] && a.Kanal[j] == b.Kanal[j] &&
                  a.Status[j] == b.Status[j] && a.Breite[j] == b.Breite[j] &&
                  a.Hoehe[j] == b.Hoehe[j] && a.Farbe[j] == b.Farbe[j] &&
                  a.FarbeOIG[j] == b.FarbeOIG[j] && a.FarbeOPG[j] == b.FarbeOPG[j] &&
                  a.FarbeUPG[j] == b.FarbeUPG[j] && a.FarbeUIG[j] == b.FarbeUIG[j])
          << p << "/" << j;
    }
  }
  // Four entries were read and one was moved away, so three remain. The count also keeps the loop
  // from passing with nothing compared.
  EXPECT_EQ(in_gebrauch, 3);
}

TEST_F(KooSchreiben, BelowTheFreeSpaceLimitNothingIsWritten) {
  platform::SetzeFreiMessung([](const char*, uint64_t* bytes) {
    *bytes = 511 * 1024;
    // 511 KiB is reported as a successful measurement, so the program ends because of the amount
    // and not because measuring failed.
    return true;
  });
  VorDemKind();
  EXPECT_EXIT(KooSpeichern(), ::testing::ExitedWithCode(3), "");
  // The list must not even exist afterwards, so the free space has to be checked before the file
  // is created.
  EXPECT_FALSE(dir_.Vorhanden("DEFKOO.KAL"));
}

TEST_F(KooSchreiben, WriteErrorEndsWithKindThree) {
  // One coordinate other than 0 makes the entry count as used, so there is a line to write.
  Koo[0]->x[0] = 1;
  // On Linux /dev/full can be opened, but every write to it fails as on a full disk.
  TextKopieren(koo_def_listen_file, CNF_NAME_LAENGE, "/dev/full");
  VorDemKind();
  EXPECT_EXIT(KooSpeichern(), ::testing::ExitedWithCode(3), "");
  // The message names the file in capitals. The picture list below reports its name as it was set.
  EXPECT_NE(FehlerFileLesen().find("File- Fehler aufgetreten >/DEV/FULL<"), std::string::npos);
}

// ---- picture list ----

class BilderListe : public Listen {};

TEST_F(BilderListe, TwentyFiveLinesGiveTwentyFivePicturesAndTwentyMenuItems) {
  std::string liste;
  for (int n = 0; n < 25; ++n) {
    // A record has three words: the process text, the file name and the key as a number, here from
    // 97 to 121.
    liste += "Prozess_Nr_" + std::to_string(n) + " BILD" + std::to_string(n) + ".PCX " +
             std::to_string(97 + n) + "\n";
  }
  dir_.Schreiben("DefBild.kal", liste);
  BilderListeLesen();
  for (int n = 0; n < 25; ++n) {
    EXPECT_EQ(std::string(File[n]->Name), "BILD" + std::to_string(n) + ".PCX");
    EXPECT_EQ(std::string(File[n]->Prozess), "Prozess Nr " + std::to_string(n));
    EXPECT_EQ(File[n]->Taste, 97 + n);
    EXPECT_EQ(File[n]->BildNr, n);
  }
  // A key of -1 marks a row without a picture.
  EXPECT_EQ(File[25]->Taste, -1);
  EXPECT_EQ(File[25]->Name[0], '\0');
  EXPECT_EQ(BilderMenue[0].id, BILDER_MENUE_ID);
  EXPECT_STREQ(BilderMenue[0].text, "#Bilder");
  EXPECT_STREQ(BilderMenue[0].hilfe, "Es werden die verschiedenen Bilder angezeigt.");
  for (int n = 0; n < 20; ++n) {
    EXPECT_EQ(BilderMenue[n + 1].id, 1000 + n);
    // This compares addresses, not texts: the menu points into the File table. A name changed
    // there shows in the menu, and the table must live as long as the menu does.
    EXPECT_EQ(BilderMenue[n + 1].text, File[n]->Name);
    EXPECT_EQ(BilderMenue[n + 1].hilfe, File[n]->Prozess);
  }
  // Row 0 is the title and rows 1 to 20 are pictures, so the null text that ends the menu is in
  // row 21. The last five pictures have no menu item.
  EXPECT_EQ(BilderMenue[21].text, nullptr);
}

TEST_F(BilderListe, ShortListEndsTheMenuAfterItsLastPicture) {
  // The first line ends with a blank and a carriage return, the second has neither a key nor a
  // line end. Both must still give a picture.
  dir_.Schreiben("DefBild.kal", "Kessel KESSEL.PCX 49 \r\nTurbine_2 TURBINE.PCX");
  BilderListeLesen();
  EXPECT_EQ(File[0]->Taste, 49);
  EXPECT_STREQ(File[1]->Name, "TURBINE.PCX");
  EXPECT_STREQ(File[1]->Prozess, "Turbine 2");
  EXPECT_EQ(File[1]->Taste, -1);  // no key: not defined for the key assignment
  EXPECT_EQ(File[1]->BildNr, 1);
  // A picture without a key is still offered in the menu, with the id 1000 plus its number.
  EXPECT_EQ(BilderMenue[2].id, 1001);
  EXPECT_EQ(BilderMenue[3].text, nullptr);
}

TEST_F(BilderListe, EmptyListGivesOnlyTheTitle) {
  dir_.Schreiben("DefBild.kal", "\n\n");
  BilderListeLesen();
  EXPECT_EQ(File[0]->Taste, -1);
  EXPECT_STREQ(BilderMenue[0].text, "#Bilder");
  // The end mark moves up directly behind the title when there are no pictures.
  EXPECT_EQ(BilderMenue[1].text, nullptr);
}

TEST_F(BilderListe, OverlongWordsAreCutToTheirFields) {
  std::string lang(200, 'x');
  dir_.Schreiben("DefBild.kal", lang + " " + lang + " 65\nB B.PCX 66\n");
  BilderListeLesen();
  EXPECT_EQ(std::string(File[0]->Prozess), lang.substr(0, 79));
  EXPECT_EQ(std::string(File[0]->Name), lang.substr(0, 19));
  // The key is still found, so the rest of the 200 letters is skipped and not taken for the next
  // word.
  EXPECT_EQ(File[0]->Taste, 65);
  EXPECT_STREQ(File[1]->Name, "B.PCX");
}

TEST_F(BilderListe, BinaryGarbageStaysInsideTheFields) {
  for (unsigned saat = 1; saat <= 5; ++saat) {
    SpeicherInit();
    dir_.Schreiben("DefBild.kal", Zufall(4000, saat));
    BilderListeLesen();
    for (int n = 0; n < MAX_FILES; ++n) {
      // Both texts are checked in all rows, not only in those that the garbage filled.
      ASSERT_TRUE(Abgeschlossen(File[n]->Name) && Abgeschlossen(File[n]->Prozess));
    }
  }
}

TEST_F(BilderListe, MissingListEndsWithKindThree) {
  VorDemKind();
  EXPECT_EXIT(BilderListeLesen(), ::testing::ExitedWithCode(3), "");
}

TEST_F(BilderListe, WriterSkipsPicturesWithoutKeyAndKeepsTheBlanks) {
  dir_.Schreiben("DefBild.kal", "Kessel_Haus_1 KESSEL.PCX 49\nT T.PCX 50\nMotor M.PCX 300\n");
  BilderListeLesen();
  // Without a key the picture counts as undefined for the writer, which drops the whole line and
  // not just the key.
  File[1]->Taste = -1;
  BilderListeSchreiben();
  // Blanks in the process text are written as underscores, because a blank would split it into two
  // words on the next reading. The blank behind the key belongs to the written form.
  EXPECT_EQ(dir_.Lesen("DefBild.kal"), "Kessel_Haus_1 KESSEL.PCX 49 \nMotor M.PCX 300 \n");
  // The table must keep its blanks, so the underscores may appear only in the file.
  EXPECT_STREQ(File[0]->Prozess, "Kessel Haus 1");
}

TEST_F(BilderListe, WriteErrorEndsWithKindThree) {
  // The writer skips rows without a key, so one complete picture is needed for a write to happen
  // and fail.
  TextKopieren(File[0]->Name, sizeof File[0]->Name, "K.PCX");
  File[0]->Taste = 49;
  TextKopieren(bilder_def_listen_file, CNF_NAME_LAENGE, "/dev/full");
  VorDemKind();
  EXPECT_EXIT(BilderListeSchreiben(), ::testing::ExitedWithCode(3), "");
  EXPECT_NE(FehlerFileLesen().find("File- Fehler aufgetreten >/dev/full<"), std::string::npos);
}

}  // namespace
}  // namespace kalmo
