// The main menu of the built kalmo, driven by input scripts under the
// headless presenter: what the screen shows (textshot) and the files the
// items open, write and keep.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/log_fixture.h"
#include "../support/run_kalmo.h"
#include "platform/os/cp437.h"

namespace kalmo {
namespace {

using testhilfe::KalmoErgebnis;
using testhilfe::KalmoStarten;
using testhilfe::TempVerzeichnis;
using testhilfe::Zeilen;

// Reads in binary, so the bytes arrive unchanged; a file that cannot be opened gives an empty
// string.
std::string Demodatei(const std::string& name) {
  std::ifstream f(std::string(KALMO_SOURCE_DIR) + "/demo/" + name, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// A small plant: the demo's graphics driver, a measured value and a message
// channel, two pictures (their files missing) on the keys "1" and "2".
void Anlage(const TempVerzeichnis& dir) {
  dir.Schreiben("VGA.GTR", Demodatei("VGA.GTR"));
  dir.Schreiben("DefKKS.kal",
                "LAB10_CP001 bar Speisewasser_Druck 2 4 8 10 0.5 0 12 1 EIN AUS %6.2f\n"
                "HHA10 - Flamme 0 0 0.5 1 0 0 1 2 Flamme_EIN Flamme_AUS %6.2f\n");
  // The coordinate test compares this file byte for byte after kalmo has written it back, so the
  // column widths here matter.
  dir.Schreiben("DefKoo.kal",
                "     0      0    100    400      0    1    1    1   10   12   14    9   13\n");
  // The last number of each line is the key's character code: 49 is '1' and 50 is '2'. The test of
  // -t expects exactly these numbers to be replaced.
  dir.Schreiben("DefBild.kal", "Kesselhaus KESSEL.PCX 49 \nTurbine TURBINE.PCX 50 \n");
}

// Runs kalmo with the script; the toolkit's options go into the directory.
KalmoErgebnis Lauf(const TempVerzeichnis& dir, const std::string& skript,
                   const std::vector<std::string>& worte = {}) {
  // The script and the options both live in dir: a fresh directory starts without kept options,
  // while a second call with the same dir replaces the script and finds the options of the first
  // run.
  dir.Schreiben("test.skript", skript);
  return KalmoStarten(dir.Pfad(), worte,
                      {{"KALMO_PRN", ""},
                       {"KALMO_SCRIPT", dir.Datei("test.skript")},
                       {"XDG_CONFIG_HOME", dir.Datei("konfig")}},
                      60);
}

// A textshot's lines, in CP437 so that they compare with narrow literals.
std::vector<std::string> Schirm(const TempVerzeichnis& dir, const std::string& name) {
  // CP437 has one byte per character, so an index into a line is also its screen column. In UTF-8
  // the shading and the umlauts would shift everything after them.
  return Zeilen(platform::Utf8ZuCp437(dir.Lesen(name)));
}

// Looks at each line on its own, so a text that wraps onto the next screen row is not found.
bool Zeigt(const std::vector<std::string>& schirm, const std::string& text) {
  for (const std::string& z : schirm)
    if (z.find(text) != std::string::npos) return true;
  return false;
}

// Opens the "#Ausgaben" pull-down from the closed menu.
const char* const kAusgaben = "key F10\nkey Right\nkey Down\n";

// The scripts wait for "ins Men" and stop before the umlaut, which keeps the awaited text plain
// ASCII.
TEST(MainMenuE2e, MainScreenAndF3EndWithTheEndLine) {
  TempVerzeichnis dir;
  Anlage(dir);
  auto e = Lauf(dir,
                "waittext ins Men\n"
                "wait 300\n"
                "textshot haupt.txt\n"
                "key Alt+D\n"
                "textshot daten.txt\n"
                "key Esc\n"
                "key F3\n");
  EXPECT_EQ(e.exit_code, 0) << e.ausgabe;
  std::vector<std::string> haupt = Schirm(dir, "haupt.txt");
  // ASSERT rather than EXPECT, because the checks below index up to row 24 and would read past a
  // shorter vector.
  ASSERT_EQ(haupt.size(), 25u);
  EXPECT_EQ(haupt[0].substr(0, 46), " Anzeigen    Ausgaben    Bilder Daten von    F");
  // The clock from column 56: hh:mm:ss.
  EXPECT_EQ(haupt[0][58], ':');
  // The clock starts at column 56, so its colons stand at 56 + 2 = 58 and 56 + 5 = 61.
  EXPECT_EQ(haupt[0][61], ':');
  // Row 0 is the bar and row 24 the info line; the rows between must be shading over the full
  // width, which also shows that no window is left on them.
  for (int r = 1; r <= 23; ++r) EXPECT_EQ(haupt[r], std::string(80, '\xB1')) << r;
  // The text takes 31 columns and the 49 blanks fill the row to 80.
  EXPECT_EQ(haupt[24], "  Mit [Alt] oder [F10] ins Menü" + std::string(49, ' '));

  // At start only the simulation is the source.
  std::vector<std::string> daten = Schirm(dir, "daten.txt");
  // The byte FB is the check mark of CP437 and stands before a chosen item; the items that are not
  // chosen have blanks in its place, which the loop below looks for.
  EXPECT_TRUE(Zeigt(daten, "\xFB Simulation"));
  for (const char* q : {"Piezograph", "Conrad", "Werte File", "Programm", "Simatic", "Andere"})
    EXPECT_TRUE(Zeigt(daten, std::string("   ") + q)) << q;
  // The explanation of the selected item.
  EXPECT_TRUE(Zeigt(daten, "Die Meßwerte werden simuliert [gezählt, in Abhängikeit des Kanals]."));

  std::string log = dir.Lesen("Fehler.kal");
  // The fatal exit logs "ppexit", as the last test of this file expects, so its absence together
  // with the closing lines shows a normal end.
  EXPECT_EQ(log.find("ppexit"), std::string::npos);
  EXPECT_NE(log.find("ENDE ! Freispeicher: $"), std::string::npos);
  EXPECT_NE(log.find("Fehler- File End "), std::string::npos);
}

// The clock runs on while the bar or a pull-down is open.
TEST(MainMenuE2e, ClockRunsWhileTheMenuIsOpen) {
  TempVerzeichnis dir;
  Anlage(dir);
  // Each wait lasts longer than a second, so the seconds change at least once while the bar, and
  // then the pull-down, is open before the shot is taken.
  auto e = Lauf(dir,
                "waittext ins Men\n"
                "key F10\nwait 1200\ntextshot leiste.txt\n"
                "key Down\nwait 1200\ntextshot klappe.txt\n"
                "key Esc\nkey Esc\nkey F3\n");
  EXPECT_EQ(e.exit_code, 0) << e.ausgabe;
  for (const char* name : {"leiste.txt", "klappe.txt"}) {
    std::vector<std::string> schirm = Schirm(dir, name);
    ASSERT_EQ(schirm.size(), 25u) << name;
    // The eight columns 56 to 63 hold hh:mm:ss, so the colons are at 2 and 5 of the cut.
    const std::string uhr = schirm[0].substr(56, 8);
    EXPECT_EQ(uhr[2], ':') << name << ": " << uhr;
    EXPECT_EQ(uhr[5], ':') << name << ": " << uhr;
  }
}

TEST(MainMenuE2e, ArchiveItemOpensClosesAndAppendsAgain) {
  TempVerzeichnis dir;
  Anlage(dir);
  // The line from an earlier run must survive both openings; an opening that truncated the file
  // would lose it.
  dir.Schreiben("Archiv.kal", "vom letzten Lauf\n");
  std::string skript = "waittext ins Men\n";
  // Each round switches the archive with "a", then opens the pull-down again to photograph the
  // mark. The Esc at the end matters because kAusgaben counts its steps from the closed menu.
  for (int i = 1; i <= 3; ++i) {
    skript += std::string(kAusgaben) + "key a\n" + kAusgaben + "textshot wahl" + std::to_string(i) +
              ".txt\nkey Esc\n";
  }
  skript += "key F3\n";
  auto e = Lauf(dir, skript);
  EXPECT_EQ(e.exit_code, 0) << e.ausgabe;
  // Three switches from the initial off state give on, off, on; round i is compared with entry i -
  // 1.
  const bool erwartet[] = {true, false, true};
  for (int i = 1; i <= 3; ++i) {
    std::vector<std::string> s = Schirm(dir, "wahl" + std::to_string(i) + ".txt");
    EXPECT_TRUE(Zeigt(s, "Archiv ein-/ ausschalten.")) << i;  // the pull-down is open
    EXPECT_EQ(Zeigt(s, "\xFB Archiv"), erwartet[i - 1]) << i;
  }
  EXPECT_EQ(dir.Lesen("Archiv.kal"), "vom letzten Lauf\n");
  // Two openings, each after its free-space check.
  EXPECT_EQ(testhilfe::Anzahl(dir.Lesen("Fehler.kal"), "DiskFree: C:  hat "), 2);
}

TEST(MainMenuE2e, CoordinatePhaseRunsCyclesWritesTheProtocolHeadAndTheList) {
  TempVerzeichnis dir;
  Anlage(dir);
  // The protocol is switched on first, so that it is already active when the phase begins. After
  // Esc the script waits for the info line, because a shot taken at once could still show the
  // phase instead of the menu.
  auto e = Lauf(dir,
                std::string("waittext ins Men\n") + kAusgaben +
                    "key p\n"
                    "key Alt+H\n"
                    "key k\n"
                    "key 1\n"
                    "wait 300\n"
                    "key Esc\n"
                    "waittext Ende mit [F3]\n"
                    "textshot zurueck.txt\n"
                    "key F3\n",
                {"-t8.2", "-b"});
  EXPECT_EQ(e.exit_code, 0) << e.ausgabe;
  std::string prot = dir.Lesen("Prot.kal");
  EXPECT_EQ(prot.rfind("Meldungsprotokoll vom:", 0), 0u) << prot;
  std::string log = dir.Lesen("Fehler.kal");
  EXPECT_NE(log.find("Protokoll- File ist OK !\n"), std::string::npos);
  EXPECT_EQ(testhilfe::Anzahl(log, "> Es wurde das Bild:    0  aufgeschaltet\n"), 1);
  // The list is written back from the table.
  EXPECT_EQ(dir.Lesen("DefKoo.kal"),
            "     0      0    100    400      0    1    1    1   10   12   14    9   13\n");
  std::vector<std::string> s = Schirm(dir, "zurueck.txt");
  // Guards the row accesses below; row 12 lies mid-screen, where a picture or window not cleared
  // away would show.
  ASSERT_EQ(s.size(), 25u);
  EXPECT_EQ(s[0].substr(0, 9), " Anzeigen");
  EXPECT_EQ(s[12], std::string(80, '\xB1'));
}

TEST(MainMenuE2e, WindowsOfTheHelpAndTheMissingSources) {
  TempVerzeichnis dir;
  Anlage(dir);
  // No key is sent between the two last shots: the message must disappear by itself within the
  // wait of 4200, and the final F3 must then reach the menu.
  auto e = Lauf(dir,
                "waittext ins Men\n"
                "key F1\n"
                "waittext Hinweise zur Benutzung\n"
                "textshot hilfe.txt\n"
                "key Esc\n"
                "key Alt+D\n"
                "key a\n"  // "#Andere [nach Wunsch]"
                "waittext noch nicht implementiert\n"
                "textshot andere.txt\n"
                "wait 4200\n"
                "textshot danach.txt\n"
                "key F3\n");
  EXPECT_EQ(e.exit_code, 0) << e.ausgabe;
  std::vector<std::string> hilfe = Schirm(dir, "hilfe.txt");
  EXPECT_TRUE(Zeigt(hilfe, "Kalmo Tastaturbelegung"));
  EXPECT_TRUE(Zeigt(hilfe, "<Alt+X>     Ende von Kalmo inmitten eines Bildes"));
  EXPECT_TRUE(Zeigt(Schirm(dir, "andere.txt"), "Diese Funktion ist noch nicht implementiert."));
  std::vector<std::string> danach = Schirm(dir, "danach.txt");
  // The text being gone is not enough; row 10 must be whole shading again, so the window's frame
  // and background have been removed too.
  EXPECT_FALSE(Zeigt(danach, "implementiert"));
  EXPECT_EQ(danach[10], std::string(80, '\xB1'));
}

TEST(MainMenuE2e, PaletteChoiceIsKeptInTheOptionsRecord) {
  TempVerzeichnis dir;
  Anlage(dir);
  // The second waittext holds F3 back until the menu has returned from the choice of colours.
  auto e = Lauf(dir,
                "waittext ins Men\n"
                "key Alt+H\n"
                "key f\n"
                "key Down\n"
                "key Enter\n"
                "waittext ins Men\n"
                "key F3\n");
  EXPECT_EQ(e.exit_code, 0) << e.ausgabe;
  std::string satz = dir.Lesen("konfig/kalmo/KALMO.opt");
  // The size is asserted before single bytes are read from the record.
  ASSERT_EQ(satz.size(), 29u);
  // The second word after the 19-byte tag is the colour scheme.
  EXPECT_EQ(satz[21], 1);
  // The tag fills bytes 0 to 18 and the first word bytes 19 and 20, so the second word is at 21
  // and 22. It is stored low byte first: 1 and 0 make the value 1.
  EXPECT_EQ(satz[22], 0);

  // The next run starts in the chosen scheme and keeps it.
  auto zweiter = Lauf(dir, "waittext ins Men\nkey F3\n");
  // This run uses the same dir and therefore the same options file; comparing the whole record
  // shows that a run without a choice changes no byte of it.
  EXPECT_EQ(zweiter.exit_code, 0);
  EXPECT_EQ(dir.Lesen("konfig/kalmo/KALMO.opt"), satz);
}

TEST(MainMenuE2e, OptionTAssignsThePictureKeysBeforeTheMenu) {
  TempVerzeichnis dir;
  Anlage(dir);
  // The prompts come in the order of DefBild.kal. Each key waits for its own prompt, so x goes to
  // picture 0 and y to picture 1.
  auto e = Lauf(dir,
                "waittext Bild0: KESSEL.PCX\n"
                "key x\n"
                "waittext Bild1: TURBINE.PCX\n"
                "key y\n"
                "waittext ins Men\n"
                "key F3\n",
                {"-t"});
  EXPECT_EQ(e.exit_code, 0) << e.ausgabe;
  // The codes of 'x' and 'y', 120 and 121, replace 49 and 50, while titles and file names stay as
  // they were.
  EXPECT_EQ(dir.Lesen("DefBild.kal"), "Kesselhaus KESSEL.PCX 120 \nTurbine TURBINE.PCX 121 \n");
  std::string log = dir.Lesen("Fehler.kal");
  EXPECT_NE(log.find("\nDas Bild TURBINE.PCX hat die Taste 121= 'y'\n"), std::string::npos);
}

TEST(MainMenuE2e, PictureKeysItemsAndTheStartPictureRunPicturePhases) {
  struct Fall {
    const char* name;
    std::vector<std::string> worte;
    std::string skript;
    std::vector<int> bilder;  // the pictures put up, in order
  };
  // Pictures count from 0: key 2 puts up picture 1 and the first item of the menu picture 0, hence
  // {1, 0}. With BILD=1 the phase runs before the menu, so that script has to begin with Esc.
  const Fall faelle[] = {
      {"key, then item",
       {},
       "waittext ins Men\n"
       "key 2\n"
       "wait 300\n"
       "key Esc\n"
       "waittext Ende mit [F3]\n"
       "key Alt+B\n"
       "key Enter\n"  // the first picture's item
       "wait 300\n"
       "key Esc\n"
       "waittext Anzeigen\n"  // the bar is back
       "textshot zurueck.txt\n"
       "key F3\n",
       {1, 0}},
      {"start picture",
       {"BILD=1"},
       "key Esc\nwaittext ins Men\ntextshot zurueck.txt\nkey F3\n",
       {1}},
  };
  for (const Fall& f : faelle) {
    TempVerzeichnis dir;
    Anlage(dir);
    std::vector<std::string> worte = {"-t8.2", "-b"};
    worte.insert(worte.end(), f.worte.begin(), f.worte.end());
    auto e = Lauf(dir, f.skript, worte);
    EXPECT_EQ(e.exit_code, 0) << f.name << e.ausgabe;
    std::string log = dir.Lesen("Fehler.kal");
    std::vector<std::string> gesehen;
    // Cuts off whatever precedes the ">" in the log line. The search text has a single blank after
    // the colon, so a line with a differently padded number is still collected and then fails the
    // comparison.
    for (const std::string& z : Zeilen(log)) {
      size_t p = z.find("> Es wurde das Bild: ");
      if (p != std::string::npos) gesehen.push_back(z.substr(p));
    }
    std::vector<std::string> erwartet;
    // The four blanks suit a number of one digit, which holds for both pictures here.
    for (int b : f.bilder)
      erwartet.push_back("> Es wurde das Bild:    " + std::to_string(b) + "  aufgeschaltet");
    // Comparing whole vectors checks the order and the count at once, so a picture put up twice
    // fails as well.
    EXPECT_EQ(gesehen, erwartet) << f.name;
    // Back in the menu after each phase: bar, shading, info line.
    std::vector<std::string> s = Schirm(dir, "zurueck.txt");
    ASSERT_EQ(s.size(), 25u) << f.name;
    EXPECT_EQ(s[0].substr(0, 9), " Anzeigen") << f.name;
    EXPECT_EQ(s[12], std::string(80, '\xB1')) << f.name;
    EXPECT_TRUE(Zeigt(s, "Mit [Alt] oder [F10] ins Men")) << f.name;
  }
}

TEST(MainMenuE2e, SequenceControlOptionMarksItsItem) {
  // The sequence file is there in both rounds, so the mark can only come from the option and not
  // from the file being found.
  for (bool ablauf : {false, true}) {
    TempVerzeichnis dir;
    Anlage(dir);
    // The sequence shows picture 0, whose file is missing: that ends the phase.
    dir.Schreiben("AbLauf.Kal", "START()\nBILDAUFSCHALTEN(0)\nDELAY(1)\n");
    std::vector<std::string> worte;
    if (ablauf) worte.push_back("-ABLAUF");
    auto e = Lauf(
        dir,
        std::string("waittext ins Men\n") + kAusgaben + "textshot ausgaben.txt\nkey Esc\nkey F3\n",
        worte);
    EXPECT_EQ(e.exit_code, 0) << e.ausgabe;
    std::vector<std::string> s = Schirm(dir, "ausgaben.txt");
    EXPECT_TRUE(Zeigt(s, "Ablauf")) << ablauf;
    EXPECT_EQ(Zeigt(s, "\xFB Ablauf"), ablauf);
    // The archive item sits in the same pull-down and must stay unmarked, so the option marks its
    // own item only.
    EXPECT_FALSE(Zeigt(s, "\xFB Archiv"));
  }
}

TEST(MainMenuE2e, BadScriptAndTextTimeOutEndThroughTheFatalExit) {
  struct Fall {
    const char* name;
    std::string skript;
    std::string meldung;
  };
  const Fall faelle[] = {
      {"bad line", "key F3\nhuepfen 3\n", "Skript Zeile 2: unbekannter Befehl >huepfen<"},
      {"waittext time-out", "waittext gibt es nicht 300\nkey F3\n", "Skript: Text nicht gefunden"},
  };
  for (const Fall& f : faelle) {
    TempVerzeichnis dir;
    Anlage(dir);
    auto e = Lauf(dir, f.skript);
    EXPECT_EQ(e.exit_code, 1) << f.name << e.ausgabe;
    // The same message is expected twice, on the program's output and in the log.
    EXPECT_NE(e.ausgabe_cp437.find(
                  "ppexit: Es ist ein allgemeiner Fehler aufgetreten !!\nText  : " + f.meldung),
              std::string::npos)
        << f.name << e.ausgabe;
    std::string log = dir.Lesen("Fehler.kal");
    EXPECT_NE(log.find("> ppexit: Es ist ein allgemeiner Fehler aufgetreten !!"), std::string::npos)
        << f.name;
    // The log gets its closing line on this way out too, as it does after a normal end.
    EXPECT_NE(log.find("Fehler- File End "), std::string::npos) << f.name;
  }
}

}  // namespace
}  // namespace kalmo
