/*
 * Checks how the words of a command line become option bits, an options text, a start picture and
 * the names of the configuration file, font and driver. Worte supplies argc and argv, the
 * functions under test leave their results in global variables, and the tests compare those. Where
 * a settings file takes part, its name is found first, then the file is read, then the switches
 * and the font are evaluated. SchalterAuswerten resets Flag, so it has to run before
 * ZeichensatzUndTreiber or it would wipe out font bits set earlier.
 */
#include "startup/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/konsole_mitschnitt.h"
#include "../support/log_fixture.h"
#include "installation/config_file.h"
#include "logging/error_file.h"
#include "model/options.h"
#include "model/tables.h"

namespace kalmo {
namespace {

// The words of a command line as main receives them: changeable, the
// program's own path first.
class Worte {
 public:
  explicit Worte(std::vector<std::string> worte) : worte_(std::move(worte)) {
    worte_.insert(worte_.begin(), "/opt/kalmo/bin/kalmo");
    // The pointers are taken only after the insert, because inserting moves the strings and a
    // short string can hold its characters inside the object. For the same reason a copied Worte
    // would still point into the strings of the first one.
    for (auto& w : worte_) zeiger_.push_back(w.data());
    // A null pointer closes argv as it does for main, and argc does not count it.
    zeiger_.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(worte_.size()); }
  char** argv() { return zeiger_.data(); }
  // Index 0 is the first word after the program path. Since argv points into these strings, a word
  // changed in place shows its new text here.
  const std::string& operator[](size_t i) const { return worte_[i + 1]; }

 private:
  std::vector<std::string> worte_;
  std::vector<char*> zeiger_;
};

using testhilfe::ImTempVerzeichnis;

struct SchalterFall {
  std::vector<std::string> worte;
  uint16_t flag;
  uint16_t test;
  std::string optionen;
};

// GoogleTest finds PrintTo through the namespace of its argument, so it must stay beside
// SchalterFall. It makes a failed case show its words.
void PrintTo(const SchalterFall& f, std::ostream* os) {
  *os << ::testing::PrintToString(f.worte);
}

class SchalterTest : public ::testing::TestWithParam<SchalterFall> {};

TEST_P(SchalterTest, SetsBitsAndOptionsText) {
  const SchalterFall& f = GetParam();
  Worte w(f.worte);
  Flag = 0xFFFF;  // the switches start from the reset option words
  // The name is written in full because plain Test would mean the base class ::testing::Test
  // inside a test body. Starting at 0 shows that the call itself sets TEST_MAUS.
  kalmo::Test = 0;
  EXPECT_EQ(SchalterAuswerten(w.argc(), w.argv()), 0);
  EXPECT_EQ(Flag, f.flag);
  EXPECT_EQ(kalmo::Test, f.test);
  // The comparison is exact, so text left from an earlier case in the same process would fail it.
  EXPECT_EQ(OptionenText, f.optionen);
}

// TEST_MAUS is on unless -t10 clears it, which is why that case expects 0. A slash counts like a
// dash and case is ignored, but the text is written with a dash, small letters and a blank after
// each switch. -d sets a bit in both words, FLAG_D and TEST_T7.
INSTANTIATE_TEST_SUITE_P(
    Kommandozeile, SchalterTest,
    ::testing::Values(
        SchalterFall{{}, 0, TEST_MAUS, ""}, SchalterFall{{"-T1"}, 0, TEST_MAUS | TEST_T1, "-t1 "},
        SchalterFall{{"/t1"}, 0, TEST_MAUS | TEST_T1, "-t1 "},
        SchalterFall{{"-t1"}, 0, TEST_MAUS | TEST_T1, "-t1 "},
        SchalterFall{{"-t"}, FLAG_T, TEST_MAUS, "-t "},
        SchalterFall{{"-t6"}, 0, TEST_MAUS | TEST_T6, "-t6 "},
        SchalterFall{{"-t10"}, 0, 0, "-t10 "},
        SchalterFall{{"-d"}, FLAG_D, TEST_MAUS | TEST_T7, "-d "},
        SchalterFall{{"/SIM", "-Ablauf", "-t8.1", "/T8.2"},
                     FLAG_SIM,
                     TEST_MAUS | TEST_ABLAUF | TEST_T8_1 | TEST_T8_2,
                     "-sim -ablauf -t8.1 -t8.2 "},
        SchalterFall{{"-f", "/b", "-S", "-e", "-a", "-x"},
                     FLAG_F | FLAG_B | FLAG_S | FLAG_E | FLAG_A | FLAG_X,
                     TEST_MAUS,
                     "-f -b -s -e -a -x "},
        SchalterFall{
            {"-t2", "-t3", "-t4", "-t5", "-t7", "-t8", "-t9"},
            0,
            TEST_MAUS | TEST_T2 | TEST_T3 | TEST_T4 | TEST_T5 | TEST_T7 | TEST_T8 | TEST_T9,
            "-t2 -t3 -t4 -t5 -t7 -t8 -t9 "},
        // Only whole words count; anything else is ignored without a message.
        SchalterFall{{"t1", "--t1", "-t1x", "-t11", "-", "/", "+d", "-dd"}, 0, TEST_MAUS, ""}));

TEST(Hilfe, QuestionMarkWordsAskForTheTexts) {
  struct Fall {
    std::string wort;
    int ergebnis;
  };
  for (const Fall& f : {Fall{"-?", 1}, Fall{"/?", 1}, Fall{"-??", 2}, Fall{"/??", 2},
                        Fall{"-???", 0}, Fall{"?", 0}}) {
    // The -s in front shows that the question mark is also found behind another switch. One mark
    // returns 1, two return 2, and three are no help word and return 0.
    Worte w({"-s", f.wort});
    EXPECT_EQ(SchalterAuswerten(w.argc(), w.argv()), f.ergebnis) << f.wort;
  }
}

struct BildFall {
  std::vector<std::string> worte;
  uint16_t start_bild;
  std::string optionen;
};

void PrintTo(const BildFall& f, std::ostream* os) {
  *os << ::testing::PrintToString(f.worte);
}

class StartBildTest : public ::testing::TestWithParam<BildFall> {};

TEST_P(StartBildTest, ReadsThePictureNumber) {
  const BildFall& f = GetParam();
  Worte w(f.worte);
  // A known start value keeps a picture from an earlier case out of this result.
  StartBild = KEIN_BILD;
  ASSERT_EQ(SchalterAuswerten(w.argc(), w.argv()), 0);
  EXPECT_EQ(StartBild, f.start_bild);
  EXPECT_EQ(OptionenText, f.optionen);
}

// Pictures 0 to 49 are accepted. 65539 is 65536 + 3 and gives 3, while -1 becomes 65535 in 16 bits
// and is out of range. Text without digits reads as 0, which is a valid picture. The blank stands
// before a BILD word but after a switch, hence the two blanks in the last case, where the later
// word wins.
INSTANTIATE_TEST_SUITE_P(
    Kommandozeile, StartBildTest,
    ::testing::Values(BildFall{{}, KEIN_BILD, ""}, BildFall{{"BILD=7"}, 7, " BILD=7"},
                      BildFall{{"bild=7"}, 7, " BILD=7"}, BildFall{{"BILD=49"}, 49, " BILD=49"},
                      BildFall{{"BILD=50"}, KEIN_BILD, " BILD=50"},
                      BildFall{{"BILD=99"}, KEIN_BILD, " BILD=99"},
                      BildFall{{"BILD=-1"}, KEIN_BILD, " BILD=-1"},
                      BildFall{{"BILD=x"}, 0, " BILD=x"}, BildFall{{"BILD="}, 0, " BILD="},
                      // Only the low 16 bits count.
                      BildFall{{"BILD=65539"}, 3, " BILD=65539"},
                      BildFall{{"-d", "BILD=3", "BILD=4"}, 4, "-d  BILD=3 BILD=4"}));

class CnfName : public ImTempVerzeichnis {};

TEST_F(CnfName, LastCnfWordWinsInCapitals) {
  struct Fall {
    std::vector<std::string> worte;
    std::string name;
  };
  // CNF= is also found inside a word: xCnF=b=c.cnf yields everything behind the first match,
  // including the second equals sign. Without such a word the default keeps its small letters.
  for (const Fall& f : {Fall{{}, "Kalmo.cnf"}, Fall{{"cnf=anlage.cnf"}, "ANLAGE.CNF"},
                        Fall{{"CNF=a.cnf", "-s", "xCnF=b=c.cnf"}, "B=C.CNF"}}) {
    Worte w(f.worte);
    CnfNameAusKommandozeile(w.argc(), w.argv());
    EXPECT_EQ(std::string(p_cnf_file), f.name);
  }
}

TEST_F(CnfName, EveryWordIsCapitalisedInPlace) {
  Worte w({"-t1", "zeichen=klein.fnt"});
  CnfNameAusKommandozeile(w.argc(), w.argv());
  EXPECT_EQ(w[0], "-T1");
  EXPECT_EQ(w[1], "ZEICHEN=KLEIN.FNT");
}

TEST_F(CnfName, EmptyNameEndsWithKindOneOnScreenOnly) {
  Worte w({"CNF="});
  VorDemKind();
  EXPECT_EXIT(
      {
        testhilfe::KonsolenMitschnitt m("konsole.txt");
        CnfNameAusKommandozeile(w.argc(), w.argv());
      },
      ::testing::ExitedWithCode(1), "");
  // The capture is set up inside the child process, which leaves its output in the temporary
  // directory for the parent to read after the exit.
  EXPECT_NE(dir_.Lesen("konsole.txt").find("Text  : Falscher CNF-File !!\n"), std::string::npos);
  // No error file may appear, since its name is itself a setting of the configuration file that
  // has not been read yet.
  EXPECT_FALSE(dir_.Vorhanden("Fehler.kal"));
}

class FontUndTreiber : public ImTempVerzeichnis {};

TEST_F(FontUndTreiber, ConfiguredNamesWithoutWords) {
  Worte w({});
  SchalterAuswerten(w.argc(), w.argv());
  ZeichensatzUndTreiber(w.argc(), w.argv());
  // ZeichensatzFile keeps its small letters, so it has to be filled before zeichensatzfile is
  // capitalised.
  EXPECT_STREQ(ZeichensatzFile, "8X8.fnt");
  EXPECT_STREQ(zeichensatzfile, "8X8.FNT");  // capitalised in place for the comparison
  EXPECT_STREQ(Zeichensatz, "8X8");
  EXPECT_STREQ(Treiber, "VGA.GTR");
  EXPECT_EQ(Flag & (FLAG_ZEICHEN | FLAG_FONT_NICHT_8X8), 0);
  EXPECT_EQ(OptionenText, "");
}

TEST_F(FontUndTreiber, WordsNameFontAndDriver) {
  Worte w({"ZEICHEN=LITT.CHR.X", "TREIBER=EGA.GTR"});
  SchalterAuswerten(w.argc(), w.argv());
  ZeichensatzUndTreiber(w.argc(), w.argv());
  EXPECT_STREQ(ZeichensatzFile, "LITT.CHR.X");
  // The short name ends at the first dot, so LITT.CHR.X gives LITT and not LITT.CHR.
  EXPECT_STREQ(Zeichensatz, "LITT");
  EXPECT_STREQ(Treiber, "EGA.GTR");
  EXPECT_NE(Flag & FLAG_ZEICHEN, 0);
  // The comparison is made on the configured name, which is still 8X8.
  EXPECT_EQ(Flag & FLAG_FONT_NICHT_8X8, 0);
  EXPECT_EQ(OptionenText, " ZEICHEN=LITT.CHR.X TREIBER=EGA.GTR");
}

TEST_F(FontUndTreiber, ConfiguredFontOtherThan8x8SetsItsBit) {
  // The font is the ninth setting, so eight number lines have to stand before it.
  dir_.Schreiben("Kalmo.cnf", "1\n2\n3\n4\n5\n6\n7\n8\ngoth.fnt\n");
  Worte w({});
  CnfNameAusKommandozeile(w.argc(), w.argv());
  CnfLesenOderAnlegen();
  SchalterAuswerten(w.argc(), w.argv());
  ZeichensatzUndTreiber(w.argc(), w.argv());
  EXPECT_NE(Flag & FLAG_FONT_NICHT_8X8, 0);
  EXPECT_STREQ(zeichensatzfile, "GOTH.FNT");
  EXPECT_STREQ(Zeichensatz, "goth");
}

TEST_F(FontUndTreiber, EmptyFontNameEndsWithKindOne) {
  Worte w({"ZEICHEN="});
  // With the error file open the message is found there, unlike the one for an empty CNF name.
  FehlerFileOeffnen();
  VorDemKind();
  EXPECT_EXIT(ZeichensatzUndTreiber(w.argc(), w.argv()), ::testing::ExitedWithCode(1), "");
  EXPECT_NE(FehlerFileLesen().find("Text  : Falscher Zeichensatz- File !!\n"), std::string::npos);
}

TEST(TestHilfe, PrintsTheTestOptionText) {
  testhilfe::TempVerzeichnis dir;
  std::string datei = dir.Datei("konsole.txt");
  {
    // The inner block ends the capture before the file is read back.
    testhilfe::KonsolenMitschnitt m(datei);
    TestHilfeAusgeben();
  }
  EXPECT_EQ(dir.Lesen("konsole.txt"),
            "Weitere Test- Optionen !!!!\n"
            "    -t1   Ausgabe der diff.- Zeiten für jeden Zyklus.\n"
            "    -t2   Ausgabe der Zyklen für jeden Kanal.\n"
            "    -t3   Statusprüfung nach Status() einschalten.\n"
            "    -t4   Grafikfehler in den Fehler-File ausgeben.\n"
            "    -t5   Freispeicher ausgeben.\n"
            "    -t6   Kein Abbruch bei Zykluszeitüberschreitung.\n"
            "    -t7   Anpassung des Kalmo- Zyklus an die Differenzzeit (oder Rechenzeit).\n"
            "    -t8   Bild aufschalten wird umgangen.\n"
            "    -t8.1 konvertierte Bilder speichern zugelassen.\n"
            "    -t8.2 Keine Grafik einschalten !!\n"
            "    -t9   Ablaufsteuerungsinformationen ausgeben.\n"
            "    -t10  keine Maus !.\n"
            "\n"
            "\n");
}

}  // namespace
}  // namespace kalmo
