/*
 * Answers -h, --help and --version on the console and ends the process with exit code 0.
 * ProgrammFragenBeantworten is the entry: it has the arguments searched, prints the matching text
 * and returns only when neither was asked for. The help promises that no file is created, so the
 * call belongs before any start-up step that creates one.
 */
#include "startup/program_options.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "kalmo_version.h"
#include "platform/display/console.h"
#include "startup/command_line.h"

namespace kalmo {
namespace {

void Zeilen(const char* const* zeilen, size_t n) {
  for (size_t i = 0; i < n; ++i) platform::KonsolePrintf("%s\n", zeilen[i]);
}

}  // namespace

// The first match wins: "--version -h" gives Version. The comparison is case-sensitive, so it must
// run before CnfNameAusKommandozeile turns the words into capitals, after which "-H" would no
// longer match.
ProgrammFrage ProgrammFrageErkennen(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
      return ProgrammFrage::Hilfe;
    if (std::strcmp(argv[i], "--version") == 0) return ProgrammFrage::Version;
  }
  return ProgrammFrage::Keine;
}

void ProgrammHilfeAusgeben() {
  static const char* const kKopf[] = {
      "Aufruf: kalmo [Optionen] {CNF=Datei} {BILD=Nr} {ZEICHEN=Datei} {TREIBER=Datei}",
      "        kalmo --help | -h | --version",
      "",
      "Kalmo erfasst bis zu 128 Kanäle in einem festen Zyklus, bewertet sie gegen ihre",
      "Grenzwerte und zeigt sie auf PCX-Prozessbildern. Es arbeitet mit den Dateien der",
      "Anlage im aktuellen Verzeichnis (Kalmo.cnf, DefKKS.kal, DefKoo.kal, DefBild.kal)",
      "und legt Kalmo.cnf, Fehler.kal und ASB.kal dort an.",
      "",
      "  -h, --help  diese Hilfe (legt keine Datei an)",
      "  --version   Version und Commit dieses Programms",
      "",
  };
  static const char* const kFuss[] = {
      "Umgebung:",
      "  KALMO_DISPLAY=sdl|tty|headless  Anzeige: Fenster, Terminal oder keine",
      "  KALMO_SCRIPT=DATEI              Eingaben aus einem Skript",
      "  KALMO_COM1 ... KALMO_COM4       Gerät von COM1 ... COM4 (/dev/ttyS0 ...)",
      "  KALMO_MODULE_INPUTS=DATEI       Eingänge des emulierten Erfassungsmoduls",
      "  KALMO_PRN=DATEI|'|Befehl'       Drucker",
      "",
      "Exit-Codes: 0 normales Ende (auch nach -?, -?? und bei fehlendem Grafiktreiber),",
      "            1 allgemeiner Fehler, 2 kein Speicher, 3 Dateifehler.",
      "",
      "Ausführlich: man kalmo",
  };
  // The switch lists between head and foot come from the command line code, so a changed switch is
  // described there.
  Zeilen(kKopf, std::size(kKopf));
  HilfeAusgeben();
  TestHilfeAusgeben();
  Zeilen(kFuss, std::size(kFuss));
}

void ProgrammVersionAusgeben() {
  platform::KonsolePrintf("kalmo %s (Commit %s)\n", KALMO_VERSION, KALMO_COMMIT);
}

void ProgrammFragenBeantworten(int argc, const char* const* argv) {
  switch (ProgrammFrageErkennen(argc, argv)) {
    case ProgrammFrage::Hilfe:
      ProgrammHilfeAusgeben();
      // std::exit does not return, so control cannot fall through into the next case.
      std::exit(0);
    case ProgrammFrage::Version:
      ProgrammVersionAusgeben();
      std::exit(0);
    case ProgrammFrage::Keine:
      break;
  }
}

}  // namespace kalmo
