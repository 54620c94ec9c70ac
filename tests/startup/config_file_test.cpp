/*
 * Checks reading, creating and echoing the settings file, in which a value is known only by its
 * place: eight numbers, then fourteen names. CnfLesenOderAnlegen takes the file name from
 * p_cnf_file, which must therefore be set first, and leaves the values in global variables. A
 * missing file is created with the defaults, and a line that cannot be used must not shift the
 * lines behind it. The tests write a file, call the reader and compare the globals or the text on
 * disk.
 */
#include "installation/config_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/konsole_mitschnitt.h"
#include "../support/log_fixture.h"
#include "logging/error_file.h"
#include "model/text_fields.h"

namespace kalmo {
namespace {

using testhilfe::Zeilen;

class Konfiguration : public testhilfe::ImTempVerzeichnis {
 protected:
  // Stores the text under the given name, points p_cnf_file at it and reads it, so a test can call
  // it again with changed contents.
  void Lesen(const std::string& name, const std::string& inhalt) {
    dir_.Schreiben(name, inhalt);
    TextKopieren(p_cnf_file, sizeof p_cnf_file, name.c_str());
    CnfLesenOderAnlegen();
  }
};

TEST_F(Konfiguration, MissingFileIsCreatedWithTheDefaultsIn22Lines) {
  TextKopieren(p_cnf_file, sizeof p_cnf_file, "Kalmo.cnf");
  CnfLesenOderAnlegen();
  const std::vector<std::string> erwartet = {
      "           1000  ;Zeit zwischen den Meßzyklen (in ms).",
      "           2000  ;Zeit, bis das Menü wieder aufgeschaltet wird (in ms).",
      "            100  ;Zeit zwischen der Meßwertausgabe der einzelnen Werte (in ms).",
      "          19200  ;Die Baudrate für die Meßwerterfassung vom Siemens- Piezographen.",
      "            101  ;Die Parität",
      "              1  ;Die Stopbits",
      "              8  ;Die Datenbits",
      "              1  ;Der COM- Port (COM1-COM4), auch für das Conrad- Modul.",
      "        8X8.fnt  ;Der Zeichensatz der geladen wird.",
      "        VGA.GTR  ;Der Grafiktreiber.",
      "     Fehler.kal  ;Filename des Fehler-files (es ist auch LPTn: oder NUL: möglich).",
      "       Prot.kal  ;Protokoll File (es ist auch LPTn: oder NUL: möglich).",
      "     Archiv.kal  ;Filename des Archiv1-Files. (ASCII-File)",
      "        ASB.kal  ;Filename des Archiv2-Files. (Binär-File)",
      "   ASB_Test.kal  ;Filename des Archiv3-Files. Testausgabe vom Binär-Archiv",
      "    DefBild.kal  ;Filename der Bilderliste.",
      "     DefKKS.kal  ;Filename der KKS-Liste.",
      "     DefKoo.kal  ;Filename der Koordinatenliste.",
      "        Sim.exe  ;Filename des Simulationsprogramms.",
      "     SimOut.Dat  ;Filename des Sim-Out-Files.",
      "     AbLauf.Kal  ;Filename der Ablaufsteuerung.",
      "       ZuSt.Kal  ;Filename für das Zustandsprotokoll.",
  };
  std::string inhalt = dir_.Lesen("Kalmo.cnf");
  EXPECT_EQ(inhalt.find('\r'), std::string::npos);
  ASSERT_EQ(inhalt.back(), '\n');
  // The whole lines are compared, so the column of the value and the comment behind it are part of
  // what is checked.
  EXPECT_EQ(Zeilen(inhalt), erwartet);
  // The run that creates the file must also leave the settings usable, without a second call.
  EXPECT_EQ(kalmo_delay, 1000);
}

TEST_F(Konfiguration, WrittenFileReadsBackAsWritten) {
  TextKopieren(p_cnf_file, sizeof p_cnf_file, "Kalmo.cnf");
  // This first call only creates the file. The changed text is read by the second call, inside
  // Lesen.
  CnfLesenOderAnlegen();
  std::string inhalt = dir_.Lesen("Kalmo.cnf");
  size_t p = inhalt.find("19200");
  // Two blanks and 300 fill the five places of 19200, so the rest of the line stays in its column.
  inhalt.replace(p, 5, "  300");
  p = inhalt.find("   ZuSt.Kal");
  // Both texts are 11 characters long. The three blanks before the old name are replaced with it,
  // so the longer name fits without moving the comment.
  inhalt.replace(p, 11, "Zustand.txt");
  Lesen("Kalmo.cnf", inhalt);
  EXPECT_EQ(baudrate, 300);
  EXPECT_STREQ(zustands_file, "Zustand.txt");
  EXPECT_EQ(menue_delay, 2000);
  EXPECT_STREQ(sim_out_file, "SimOut.Dat");
}

// One setting of each kind tells whether a file kept its places.
struct CnfFall {
  // The name becomes part of the test name, so it must be unique and consist only of letters,
  // digits and underscores.
  const char* name;
  std::string inhalt;
  uint16_t mess_aus_delay, baudrate, paritaet, port;
  std::string zeichensatz, fehler, zustand;
};

void PrintTo(const CnfFall& f, std::ostream* os) {
  *os << f.name;
}

// WithParamInterface adds the parameter to a fixture that is already a test class. TestWithParam
// would bring in a second test base.
class KonfigurationLesen : public Konfiguration, public ::testing::WithParamInterface<CnfFall> {};

TEST_P(KonfigurationLesen, KeepsLinesInPlace) {
  const CnfFall& f = GetParam();
  // Only some settings are compared: the third, fourth, fifth and eighth number and the first,
  // third and last name. A line lost or counted twice moves at least one of them.
  Lesen("Kalmo.cnf", f.inhalt);
  EXPECT_EQ(mess_aus_delay, f.mess_aus_delay);
  EXPECT_EQ(baudrate, f.baudrate);
  EXPECT_EQ(paritaet, f.paritaet);
  EXPECT_EQ(port, f.port);
  EXPECT_EQ(std::string(zeichensatzfile), f.zeichensatz);
  EXPECT_EQ(std::string(fehler_file), f.fehler);
  EXPECT_EQ(std::string(zustands_file), f.zustand);
}

const std::string kZahlen = "1000\n2000\n50 ; comment\n9600\n110\n2\n7\n3\n";
// Fourteen names in file order. The third is the error file and the last is the state log, the two
// that the cases look at.
const std::string kNamen =
    "litt.chr\nEGA.GTR\nLog.txt\np\na1\na2\na3\nb\nk\nko\ns\nso\nab\nZustand.kal\n";
const std::string kLang(80, 'N');

INSTANTIATE_TEST_SUITE_P(
    Konfiguration, KonfigurationLesen,
    ::testing::Values(
        CnfFall{"full", kZahlen + kNamen, 50, 9600, 110, 3, "litt.chr", "Log.txt", "Zustand.kal"},
        CnfFall{"line3_no_number", "1000\n2000\nschnell ;x\n4800\n", 100, 4800, 101, 1, "8X8.fnt",
                "Fehler.kal", "ZuSt.Kal"},
        CnfFall{"line3_signed", "1\n2\n-5\n4800\n", 100, 4800, 101, 1, "8X8.fnt", "Fehler.kal",
                "ZuSt.Kal"},
        CnfFall{"eight_lines", kZahlen, 50, 9600, 110, 3, "8X8.fnt", "Fehler.kal", "ZuSt.Kal"},
        CnfFall{"empty_lines_do_not_count",
                "\n\n1000\n\n   \n2000\n50\n\n9600\n110\n2\n7\n3\n\nlitt.chr\n", 50, 9600, 110, 3,
                "litt.chr", "Fehler.kal", "ZuSt.Kal"},
        CnfFall{"value_behind_blanks_and_comment",
                "  1000  ;a\n\t2000 b\n    500 any comment 7\n9600;x\n", 500, 9600, 101, 1,
                "8X8.fnt", "Fehler.kal", "ZuSt.Kal"},
        CnfFall{"cr_lf",
                "1000\r\n2000\r\n50\r\n9600\r\n110\r\n2\r\n7\r\n3\r\nlitt.chr\r\n"
                "EGA.GTR  ;x\r\nLog.txt\r\n",
                50, 9600, 110, 3, "litt.chr", "Log.txt", "ZuSt.Kal"},
        CnfFall{"name_over_75_characters", kZahlen + kLang + " ;x\nEGA.GTR\nLog.txt\n", 50, 9600,
                110, 3, kLang.substr(0, 75), "Log.txt", "ZuSt.Kal"},
        CnfFall{"no_final_line_end", kZahlen + "litt.chr", 50, 9600, 110, 3, "litt.chr",
                "Fehler.kal", "ZuSt.Kal"},
        CnfFall{"dos_end_of_file_byte", kZahlen + "litt.chr\n\x1a" + "EGA.GTR\nLog.txt\n", 50, 9600,
                110, 3, "litt.chr", "Fehler.kal", "ZuSt.Kal"},
        CnfFall{"empty_file", "", 100, 19200, 101, 1, "8X8.fnt", "Fehler.kal", "ZuSt.Kal"},
        CnfFall{"binary_garbage", std::string("\x01\xff\x00\x7f 12\n\xfe\xfe", 10) + kLang + kLang,
                100, 19200, 101, 1, "8X8.fnt", "Fehler.kal", "ZuSt.Kal"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Konfiguration, NamesOfGarbageStayWithinTheirFields) {
  std::string inhalt = kZahlen;
  // Each name is filled with a byte of its own, 0xB0 to 0xBD, so a name that lands in the wrong
  // field can be recognised.
  for (int i = 0; i < 14; ++i) inhalt += std::string(200, static_cast<char>(0xB0 + i)) + "\n";
  Lesen("Kalmo.cnf", inhalt);
  for (const char* name : {zeichensatzfile, gtr_treiber, zustands_file}) {
    EXPECT_EQ(std::string(name).size(), static_cast<size_t>(CNF_NAME_MAX));
  }
  // The fourteenth name must hold the fourteenth byte, 0xB0 + 13. If the cut-off rest of a 200
  // byte line were read as the next name, an earlier byte would stand here.
  EXPECT_EQ(static_cast<unsigned char>(zustands_file[0]), 0xB0 + 13);
}

TEST_F(Konfiguration, UncreatableFileEndsWithKindThreeOnScreenOnly) {
  // The directories do not exist, so the file can be neither read nor created. This ends with code
  // 3, while an empty name on the command line ends with 1.
  TextKopieren(p_cnf_file, sizeof p_cnf_file, "KEIN/ORDNER/X.CNF");
  VorDemKind();
  EXPECT_EXIT(
      {
        testhilfe::KonsolenMitschnitt m("konsole.txt");
        CnfLesenOderAnlegen();
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_NE(dir_.Lesen("konsole.txt")
                .find("ppexit: Es ist ein File- Fehler aufgetreten >KEIN/ORDNER/X.CNF<\n"),
            std::string::npos);
}

// Of the 22 settings 20 are echoed. With two lines above them and one below, the block has 23
// lines.
TEST_F(Konfiguration, EchoListsTheSettingsButNotTheLastTwoNames) {
  FehlerFileOeffnen();
  AusgabeCNF();
  std::vector<std::string> z = Zeilen(FehlerFileLesen());
  const std::vector<std::string> erwartet = {
      "-----------------------------------------------",
      "Die eingelesenen Werte/String aus Kalmo.CNF  !!",
      "kalmo_delay=    1000",
      "menue_delay=    2000",
      "mess_aus_delay= 100",
      "baudrate=       19200",
      "paritaet=       101",
      "stopbits=       1",
      "datenbits=      8",
      "port=           1",
      "zeichensatz=            8X8.fnt",
      "gtr_treiber=            VGA.GTR",
      "fehler_file=            Fehler.kal",
      "prot_file=              Prot.kal",
      "archiv1_file=           Archiv.kal",
      "archiv2_file=           ASB.kal",
      "archiv3_file=           ASB_Test.kal",
      "bilder_def_listen_file= DefBild.kal",
      "kks_def_listen_file=    DefKKS.kal",
      "koo_def_listen_file=    DefKoo.kal",
      "sim_file=               Sim.exe",
      "sim_out_file=           SimOut.Dat",
      "-----------------------------------------------",
  };
  // Between the head line and the end line of the error file.
  ASSERT_EQ(z.size(), erwartet.size() + 2);
  // The size must be checked with ASSERT before this line, because on an empty log these iterators
  // would leave the vector.
  EXPECT_EQ(std::vector<std::string>(z.begin() + 1, z.end() - 1), erwartet);
}

}  // namespace
}  // namespace kalmo
