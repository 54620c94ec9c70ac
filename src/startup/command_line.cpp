/*
 * Turns the words of the command line into the program's global settings: file names, the Flag and
 * Test bits, the start picture, and OptionenText, a readable record of the options found.
 * Configured defaults are copied first and then overridden by words of the form KEY=value, where
 * the last such word wins. SchalterAuswerten clears Flag and OptionenText, so it has to run before
 * ZeichensatzUndTreiber, which adds to both. The help texts are printed by separate functions,
 * chosen by the result of SchalterAuswerten.
 */
#include "startup/command_line.h"

#include <strings.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "logging/error_file.h"
#include "logging/fatal_exit.h"
#include "model/options.h"
#include "model/settings.h"
#include "model/text_fields.h"
#include "platform/display/console.h"

namespace kalmo {

namespace {

constexpr const char* kModul = "KALMOMA";

// One row of the switch table: which bit of which word a switch changes. With loeschen true the
// switch clears the bit instead of setting it.
struct Schalter {
  const char* name;  // without its "-" or "/"
  uint16_t* wort;
  uint16_t bit;
  bool loeschen;
};

// The only clearing row is t10, because SchalterAuswerten starts with TEST_MAUS set. A new switch
// needs just a row here, plus a line in the help text.
const Schalter kSchalter[] = {
    {"sim", &Flag, FLAG_SIM, false},       {"f", &Flag, FLAG_F, false},
    {"d", &Flag, FLAG_D, false},           {"b", &Flag, FLAG_B, false},
    {"s", &Flag, FLAG_S, false},           {"t", &Flag, FLAG_T, false},
    {"e", &Flag, FLAG_E, false},           {"a", &Flag, FLAG_A, false},
    {"ablauf", &Test, TEST_ABLAUF, false}, {"x", &Flag, FLAG_X, false},
    {"t1", &Test, TEST_T1, false},         {"t2", &Test, TEST_T2, false},
    {"t3", &Test, TEST_T3, false},         {"t4", &Test, TEST_T4, false},
    {"t5", &Test, TEST_T5, false},         {"t6", &Test, TEST_T6, false},
    {"t7", &Test, TEST_T7, false},         {"t8", &Test, TEST_T8, false},
    {"t9", &Test, TEST_T9, false},         {"t8.1", &Test, TEST_T8_1, false},
    {"t8.2", &Test, TEST_T8_2, false},     {"t10", &Test, TEST_MAUS, true},
};

// "-name" or "/name" without regard to case.
bool IstSchalter(const char* wort, const char* name) {
  // The whole word has to match, so "-t1" does not also count as "-t".
  return (wort[0] == '-' || wort[0] == '/') && ::strcasecmp(wort + 1, name) == 0;
}

// The rest of the word after its first "=", when the word contains key
// (without regard to case).
const char* WertVon(const char* wort, const char* schluessel) {
  // The key must itself contain "=", or the strchr below could find nothing. "CNF=TEST.CNF" gives
  // "TEST.CNF"; the result points into the word and is not a copy.
  if (!::strcasestr(wort, schluessel)) return nullptr;
  return std::strchr(wort, '=') + 1;
}

// Each line is passed as an argument and not as the format, so a percent sign in a help text would
// print as it stands.
void ZeilenAusgeben(const char* const* zeilen, size_t n) {
  for (size_t i = 0; i < n; ++i) platform::KonsolePrintf("%s\n", zeilen[i]);
  platform::KonsolePrintf("\n");
}

}  // namespace

void CnfNameAusKommandozeile(int argc, char** argv) {
  TextKopieren(p_cnf_file, sizeof p_cnf_file, cnf_file);
  for (int i = 0; i < argc; ++i) {
    // Changes argv itself, so whatever reads the words after this call sees them in capitals, file
    // names included. The switches are still found, as IstSchalter ignores case.
    for (char* p = argv[i]; *p; ++p)
      *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    if (const char* name = WertVon(argv[i], "CNF="))
      TextKopieren(p_cnf_file, sizeof p_cnf_file, name);
  }
  // Reached with an empty name when the word is just "CNF=", or when there is neither a configured
  // name nor a word.
  if (p_cnf_file[0] == '\0') ppexit(kModul, __LINE__, PPEXIT_ALLGEMEIN, "Falscher CNF-File !!");
}

// Returns 0 to go on, 1 for the help and 2 for the test help. A help switch returns at once, so
// the words after it and any BILD= are not evaluated.
int SchalterAuswerten(int argc, char** argv) {
  Flag = 0;
  Test = TEST_MAUS;
  OptionenText.clear();
  int hilfe = 0;
  for (int i = 0; i < argc; ++i) {
    const char* wort = argv[i];
    for (const Schalter& s : kSchalter) {
      if (!IstSchalter(wort, s.name)) continue;
      if (s.loeschen) {
        *s.wort &= static_cast<uint16_t>(~s.bit);
      } else {
        *s.wort |= s.bit;
      }
      // The name is taken from the table, so "/SIM" is recorded as "-sim".
      OptionenText += '-';
      OptionenText += s.name;
      OptionenText += ' ';
    }
    if (IstSchalter(wort, "?")) hilfe = 1;
    if (IstSchalter(wort, "??")) hilfe = 2;
    if (hilfe) return hilfe;
  }
  // Option -d brings the cycle adjustment of -t7 with it, but OptionenText does not show that.
  if (Flag & FLAG_D) Test |= TEST_T7;
  for (int i = 0; i < argc; ++i) {
    if (const char* zahl = WertVon(argv[i], "BILD=")) {
      // Text without a number gives 0. The cast keeps the low 16 bits, so -1 becomes 65535 and is
      // then limited to 50 below.
      StartBild = static_cast<uint16_t>(std::strtol(zahl, nullptr, 10));
      OptionenText += " BILD=";
      OptionenText += zahl;
    }
  }
  // Also limits a StartBild that was set before this call and not by BILD=.
  if (StartBild >= 50) StartBild = 50;
  return 0;
}

void ZeichensatzUndTreiber(int argc, char** argv) {
  TextKopieren(ZeichensatzFile, sizeof ZeichensatzFile, zeichensatzfile);
  for (int i = 0; i < argc; ++i) {
    if (const char* name = WertVon(argv[i], "ZEICHEN=")) {
      TextKopieren(ZeichensatzFile, sizeof ZeichensatzFile, name);
      // Marks that the character set was named on the command line and does not come from the
      // settings.
      Flag |= FLAG_ZEICHEN;
      OptionenText += " ZEICHEN=";
      OptionenText += name;
    }
  }
  if (ZeichensatzFile[0] == '\0') {
    ppexit(kModul, __LINE__, PPEXIT_ALLGEMEIN, "Falscher Zeichensatz- File !!");
  }
  for (char* p = zeichensatzfile; *p; ++p)
    *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  if (std::strcmp(zeichensatzfile, "8X8.FNT") != 0) {
    Flag |= FLAG_FONT_NICHT_8X8;
  } else {
    Flag &= static_cast<uint16_t>(~FLAG_FONT_NICHT_8X8);
  }
  TextKopieren(Zeichensatz, sizeof Zeichensatz, ZeichensatzFile);
  // Zeichensatz keeps the name up to the first dot, "8X8" for "8X8.FNT", while ZeichensatzFile
  // keeps it whole.
  if (char* punkt = std::strchr(Zeichensatz, '.')) *punkt = '\0';
  // The driver follows the same pattern as the character set: the configured name first, then the
  // last TREIBER= word over it.
  TextKopieren(Treiber, sizeof Treiber, gtr_treiber);
  for (int i = 0; i < argc; ++i) {
    if (const char* name = WertVon(argv[i], "TREIBER=")) {
      TextKopieren(Treiber, sizeof Treiber, name);
      OptionenText += " TREIBER=";
      OptionenText += name;
    }
  }
}

void HilfeAusgeben() {
  static const char* const kZeilen[] = {
      "Bitte Kalmo.exe  wie folgt aufrufen :",
      "KALMO [-?] oder [Optionen] [-sim] {BILD=Bild-Nr} {CNF=[Path]<CNF-File>}",
      "                {ZEICHEN=[Path]<Zeichsatz-File>}",
      "                {TREIBER=[Path]<Grafik-Treiber-File>}",
      "",
      " Optionen:",
      "       -? diese Hilfe",
      "       -t Mit dieser Option werden die Tasten definiert (wie das Menü).",
      "",
      "       -d Bei der Simulation sind die Tasten 0 bis 9 mit den Kanälen belegt.",
      "       -f Farbstatus in das Fehler-File ausgegeben.",
      "       -s Die Statusänderungen in das Fehler-File ausgegeben.",
      "       -b Das Aufschalten von Bildern in das Fehler-File ausgegeben.",
      "       -e Erfassungsdaten in Fehler-File ausgeben.",
      "       -a Alle Messwerte erfassen, nicht nur die geänderten.",
      "       -x Der Status wird von Sim.exe berechnet. Kalmo ändert kein Status !",
      "     -sim Ausgabe der von Sim.exe erzeugten Werte in das Fehler-File",
      "  -ablauf Ablaufsteuerung für die Bilder aktivieren !",
      "",
      "Alle Optionen sind auch mit '/' aufrufbar.",
      "Beispiel:           Kalmo -t /d -s CNF=Test.cnf ZEICHEN=8X8.FNT",
      "          oder nur: Kalmo",
      "",
  };
  // std::size takes the count from the array, so lines can be added or removed without adjusting a
  // number.
  ZeilenAusgeben(kZeilen, std::size(kZeilen));
}

void TestHilfeAusgeben() {
  static const char* const kZeilen[] = {
      "Weitere Test- Optionen !!!!",
      "    -t1   Ausgabe der diff.- Zeiten für jeden Zyklus.",
      "    -t2   Ausgabe der Zyklen für jeden Kanal.",
      "    -t3   Statusprüfung nach Status() einschalten.",
      "    -t4   Grafikfehler in den Fehler-File ausgeben.",
      "    -t5   Freispeicher ausgeben.",
      "    -t6   Kein Abbruch bei Zykluszeitüberschreitung.",
      "    -t7   Anpassung des Kalmo- Zyklus an die Differenzzeit (oder Rechenzeit).",
      "    -t8   Bild aufschalten wird umgangen.",
      "    -t8.1 konvertierte Bilder speichern zugelassen.",
      "    -t8.2 Keine Grafik einschalten !!",
      "    -t9   Ablaufsteuerungsinformationen ausgeben.",
      "    -t10  keine Maus !.",
      "",
  };
  ZeilenAusgeben(kZeilen, std::size(kZeilen));
}

}  // namespace kalmo
