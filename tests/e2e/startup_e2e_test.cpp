/*
 * Runs the built program in fresh temporary directories and compares its exit code, its output and
 * the log Fehler.kal with the expected start-up. The tests follow the start from the help text
 * through a missing driver and a missing channel list to the complete run that reaches the menu.
 * Each one prepares its directory first, starts the program once per case and then reads the files
 * left there. Texts that must be absent matter as much as those present, because they show how far
 * a start came.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/run_kalmo.h"

namespace kalmo {
namespace {

using testhilfe::KalmoStarten;
using testhilfe::TempVerzeichnis;
using testhilfe::Umgebung;
using testhilfe::Zeilen;

// No printer, whatever the machine running the tests has configured.
const Umgebung kOhneDrucker = {{"KALMO_PRN", ""}};

// A start-up that reaches the main menu ends there with F3 (Escape first
// leaves a start picture's phase); the toolkit's options record goes into
// the directory, not into the user's home.
Umgebung MenueMitF3(const TempVerzeichnis& dir) {
  // The script has to be in the directory before the program starts; calling this function as an
  // argument of KalmoStarten ensures that.
  dir.Schreiben("ende.skript", "key Esc\nkey F3\n");
  return {{"KALMO_PRN", ""},
          {"KALMO_SCRIPT", dir.Datei("ende.skript")},
          {"XDG_CONFIG_HOME", dir.Datei("konfig")}};
}

// The help test compares the whole text, so every blank counts, and so do the two empty lines at
// the end.
const char* const kHilfe =
    "Bitte Kalmo.exe  wie folgt aufrufen :\n"
    "KALMO [-?] oder [Optionen] [-sim] {BILD=Bild-Nr} {CNF=[Path]<CNF-File>}\n"
    "                {ZEICHEN=[Path]<Zeichsatz-File>}\n"
    "                {TREIBER=[Path]<Grafik-Treiber-File>}\n"
    "\n"
    " Optionen:\n"
    "       -? diese Hilfe\n"
    "       -t Mit dieser Option werden die Tasten definiert (wie das Menü).\n"
    "\n"
    "       -d Bei der Simulation sind die Tasten 0 bis 9 mit den Kanälen belegt.\n"
    "       -f Farbstatus in das Fehler-File ausgegeben.\n"
    "       -s Die Statusänderungen in das Fehler-File ausgegeben.\n"
    "       -b Das Aufschalten von Bildern in das Fehler-File ausgegeben.\n"
    "       -e Erfassungsdaten in Fehler-File ausgeben.\n"
    "       -a Alle Messwerte erfassen, nicht nur die geänderten.\n"
    "       -x Der Status wird von Sim.exe berechnet. Kalmo ändert kein Status !\n"
    "     -sim Ausgabe der von Sim.exe erzeugten Werte in das Fehler-File\n"
    "  -ablauf Ablaufsteuerung für die Bilder aktivieren !\n"
    "\n"
    "Alle Optionen sind auch mit '/' aufrufbar.\n"
    "Beispiel:           Kalmo -t /d -s CNF=Test.cnf ZEICHEN=8X8.FNT\n"
    "          oder nur: Kalmo\n"
    "\n"
    "\n";

// The files of a small plant; names on disk in other cases than the
// configuration gives them.
void KleineAnlage(const TempVerzeichnis& dir) {
  // A placeholder is enough for the runs without a start picture; the full start-up overwrites it
  // with the demo's driver.
  dir.Schreiben("vga.gtr", "Treiber");
  // Channels count from 0. Channel 2, the last line, has type 0 and the format %d on purpose: the
  // full start-up expects a log complaint about each of them.
  dir.Schreiben("DEFKKS.KAL",
                "LAB10_CP001 bar Speisewasser_Druck 2 4 8 10 0.5 0 12 1 EIN AUS %6.2f\r\n"
                "HHA10 - Flamme 0 0 0.5 1 0 0 1 2 Flamme_EIN Flamme_AUS %6.2f\r\n"
                "LEER - Reserve 0 0 0 0 0 0 1 0 EIN AUS %d\r\n");
  // The second line names picture 50, which is beyond the limit; the full start-up expects it to
  // be reported with line number 2.
  dir.Schreiben("defkoo.kal",
                "     0      0    100    400      0    1    1    1   10   12   14    9   13\n"
                "    50      0    100    350      1    1    1    1   10   12   14    9   13\n");
  // 49 and 50 are the character codes of the keys "1" and "2". The picture files themselves are
  // only named here, not written.
  dir.Schreiben("DefBild.KAL", "Kesselhaus KESSEL.PCX 49 \nTurbine TURBINE.PCX 50 \n");
}

TEST(StartupE2e, HelpInAnEmptyDirectoryCreatesTheFilesFirst) {
  struct Fall {
    std::string wort;
    std::string anfang;  // the text's first line
  };
  // Both help words must behave alike apart from their text, so the file checks run for each,
  // while only the text of "-?" is compared in full.
  for (const Fall& f : {Fall{"-?", "Bitte Kalmo.exe  wie folgt aufrufen :\n"},
                        Fall{"/??", "Weitere Test- Optionen !!!!\n"}}) {
    TempVerzeichnis dir;
    auto e = KalmoStarten(dir.Pfad(), {f.wort}, kOhneDrucker);
    EXPECT_EQ(e.exit_code, 0) << f.wort;
    // rfind with position 0 can match only at the start, so this is a test for a prefix.
    EXPECT_EQ(e.ausgabe_cp437.rfind(f.anfang, 0), 0u) << e.ausgabe;
    if (f.wort == "-?") {
      EXPECT_EQ(e.ausgabe_cp437, kHilfe);
    }
    // A full start prints this line once the driver is found; its absence shows that the help
    // ended the run earlier.
    EXPECT_EQ(e.ausgabe.find("Moment bitte"), std::string::npos);

    std::vector<std::string> cnf = Zeilen(dir.Lesen("Kalmo.cnf"));
    ASSERT_EQ(cnf.size(), 22u);
    EXPECT_EQ(cnf[0], "           1000  ;Zeit zwischen den Meßzyklen (in ms).");
    EXPECT_TRUE(dir.Vorhanden("ASB.kal"));
    EXPECT_EQ(dir.Lesen("ASB.kal"), "");
    std::string log = dir.Lesen("Fehler.kal");
    EXPECT_EQ(log.rfind("Fehler- File vom ", 0), 0u);
    EXPECT_NE(log.find("Die eingelesenen Werte/String aus Kalmo.CNF  !!\nkalmo_delay=    1000\n"),
              std::string::npos);
    // The empty KALMO_PRN leaves the run without a printer, so this line is expected on every
    // machine.
    EXPECT_NE(log.find("ACHTUNG !! Der Drucker konnte nicht geöffnet werden !!"),
              std::string::npos);
  }
}

TEST(StartupE2e, CnfWordNamesTheConfigurationInCapitals) {
  TempVerzeichnis dir;
  // The name is given in small letters and must appear on disk in capitals. The help word ends the
  // run as soon as the configuration has been created.
  auto e = KalmoStarten(dir.Pfad(), {"cnf=anlage.cnf", "-?"}, kOhneDrucker);
  EXPECT_EQ(e.exit_code, 0);
  EXPECT_EQ(Zeilen(dir.Lesen("ANLAGE.CNF")).size(), 22u);
  EXPECT_FALSE(dir.Vorhanden("Kalmo.cnf"));
}

TEST(StartupE2e, MissingDriverEndsWithCodeZeroBeforeTheTables) {
  struct Fall {
    std::vector<std::string> worte;
    std::string treiber;
  };
  // In the first case the default driver is removed. In the second the default one stays, so the
  // failure can come only from the name on the command line, which is reported in capitals.
  for (const Fall& f : {Fall{{}, "VGA.GTR"}, Fall{{"-s", "Treiber=fehlt.gtr"}, "FEHLT.GTR"}}) {
    TempVerzeichnis dir;
    KleineAnlage(dir);
    if (f.worte.empty()) std::remove(dir.Datei("vga.gtr").c_str());
    auto e = KalmoStarten(dir.Pfad(), f.worte, kOhneDrucker);
    EXPECT_EQ(e.exit_code, 0);
    // Comparing the whole output also proves that nothing was printed before the message.
    EXPECT_EQ(e.ausgabe_cp437, "Der Treiber: \"" + f.treiber +
                                   "\"  ist nicht vorhanden.\nBitte wählen Sie einen richtigen "
                                   "Grafiktreiber (.GTR)\n");
    std::string log = dir.Lesen("Fehler.kal");
    // The log reports free memory around the allocation of the tables, so no such line means that
    // they were not reached.
    EXPECT_EQ(log.find("Freispeicher"), std::string::npos);
  }
}

TEST(StartupE2e, MissingChannelListEndsWithKindThree) {
  TempVerzeichnis dir;
  KleineAnlage(dir);
  std::remove(dir.Datei("DEFKKS.KAL").c_str());
  auto e = KalmoStarten(dir.Pfad(), {}, kOhneDrucker);
  EXPECT_EQ(e.exit_code, 3);
  // The screen gets the full explanation after the waiting line, while the log below gets only its
  // first line, followed by the closing lines.
  EXPECT_NE(
      e.ausgabe_cp437.find("Moment bitte... !\n\n\nppexit: Es ist ein File- Fehler aufgetreten "
                           ">DefKKS.kal<\n"
                           "        Dieser File ist wahrscheinlich nicht vorhanden,\n"
                           "        oder konnte nicht geschrieben werden !\n"),
      std::string::npos)
      << e.ausgabe;
  std::string log = dir.Lesen("Fehler.kal");
  EXPECT_NE(log.find("> ppexit: Es ist ein File- Fehler aufgetreten >DefKKS.kal<\nENDE ! "),
            std::string::npos);
  EXPECT_EQ(log.find("Dieser File"), std::string::npos);
  // The log is closed with its end line even when the run stops on an error.
  EXPECT_NE(log.find("Fehler- File End "), std::string::npos);
}

// Finds each part after the one before; the position of the last one, or
// npos with a message naming the first part that is missing.
size_t InReihenfolge(const std::string& text, const std::vector<std::string>& stuecke) {
  // The search resumes behind each match, so pieces cannot overlap and a repeated piece needs a
  // second occurrence. In "aXbX" the pieces X, b, X match at 1, 2 and 3, and the result is 4, the
  // end of the last match. An empty list gives 0.
  size_t p = 0;
  for (const std::string& t : stuecke) {
    size_t q = text.find(t, p);
    if (q == std::string::npos) {
      // This failure is not fatal and is recorded here, so a caller may ignore the returned
      // position.
      ADD_FAILURE() << "missing after position " << p << ": " << t;
      return q;
    }
    p = q + t.size();
  }
  return p;
}

TEST(StartupE2e, FullStartUpReadsTheListsAndEndsInOrder) {
  TempVerzeichnis dir;
  KleineAnlage(dir);
  // The start picture's phase needs a driver that loads.
  std::ifstream treiber(std::string(KALMO_SOURCE_DIR) + "/demo/VGA.GTR", std::ios::binary);
  std::ostringstream inhalt;
  inhalt << treiber.rdbuf();
  // The same small-letter name is used as in KleineAnlage, so the placeholder is replaced and no
  // second driver file appears.
  dir.Schreiben("vga.gtr", inhalt.str());
  // The words mix both option signs and both cases. The log must show them normalised as "-d -t5
  // BILD=1", with the unknown word left out.
  auto e = KalmoStarten(dir.Pfad(), {"-d", "/T5", "bild=1", "-unbekannt"}, MenueMitF3(dir));
  EXPECT_EQ(e.exit_code, 0);
  EXPECT_FALSE(e.zeit_ueberschritten);
  EXPECT_EQ(e.ausgabe_cp437,
            "Es wird der Grafiktreiber: \"VGA.GTR\" benutzt\nMoment bitte... !\n\n");
  const std::string trenner = "-----------------------------------------------\n";
  std::string log = dir.Lesen("Fehler.kal");
  // The pieces stop at "$" because the memory figures differ from run to run. Where the separator
  // is joined to a text, the two must follow each other directly.
  InReihenfolge(
      log, {"Fehler- File vom ", "ACHTUNG !! Der Drucker konnte nicht geöffnet werden !!\n",
            trenner + "Die eingelesenen Werte/String aus Kalmo.CNF  !!\n",
            "sim_out_file=           SimOut.Dat\n" + trenner,
            "Es wurden folgende Optionen gewählt: -d -t5  BILD=1\n" + trenner +
                "Freispeicher vor  Alloc(): $",
            " kB) \n" + trenner, "Freispeicher nach alloc '*Kuerzel[]': $",
            "Freispeicher nach alloc '*Koo[]': $", "\n" + trenner + "Freispeicher nach Alloc(): $",
            " kB) \n" + trenner, "> Falscher Type! 0 bei Kanal 2\n", "'%d' bei Kanal 2",
            "> MAX_FILES  überschritten ! beim Lesen von: 'DefKoo.kal' Bild= 50 in "
            "Zeile: 2\n",
            "ENDE ! Freispeicher: $", "Fehler- File End "});
  // The complaints about channel 2 and picture 50 are only warnings: the run must not have taken
  // the error exit.
  EXPECT_EQ(log.find("ppexit:"), std::string::npos);
  // The coordinate list is read, not rewritten.
  EXPECT_EQ(dir.Lesen("defkoo.kal").substr(0, 6), "     0");
  // A file in capitals beside the small-letter one would mean that the existing list had not been
  // found.
  EXPECT_FALSE(dir.Vorhanden("DEFKOO.KAL"));
}

TEST(StartupE2e, NoRecognisedWordIsLoggedAsNoOption) {
  TempVerzeichnis dir;
  KleineAnlage(dir);
  std::remove(dir.Datei("defkoo.kal").c_str());
  auto e = KalmoStarten(dir.Pfad(), {"-q", "irgendwas"}, MenueMitF3(dir));
  EXPECT_EQ(e.exit_code, 0);
  std::string log = dir.Lesen("Fehler.kal");
  EXPECT_NE(log.find("\nKeine Option gewählt !\n"), std::string::npos);
  // The search distinguishes case: it excludes the lines for the single tables, which the full
  // start-up with its options does log, but not the summary written "nach Alloc()".
  EXPECT_EQ(log.find("Freispeicher nach alloc"), std::string::npos);
  // The missing coordinate list is created empty and the run goes on.
  EXPECT_EQ(dir.Lesen("DEFKOO.KAL"), "");
  EXPECT_NE(log.find("DiskFree: C:  hat "), std::string::npos);
}

}  // namespace
}  // namespace kalmo
