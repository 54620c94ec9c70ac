// Include as "demo_run.h" from tests/e2e.
// Runs of the built kalmo on a copy of the demo installation: the copy with a
// short cycle and menu pause, the run with an input script, and what a
// screenshot shows compared with the installation's own PCX pictures.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "../pictures/picture_phase_fixture.h"
#include "../support/run_kalmo.h"

namespace kalmo::testhilfe {

// Copies the demo installation into dir. The configuration file holds only
// its first two lines, the pause between cycles and before the menu comes
// back (ms); every other setting keeps its built-in default.
void DemoKopieren(const TempVerzeichnis& dir, int kalmo_delay_ms = 200, int menue_delay_ms = 300);

// Runs kalmo in dir with the words and the script, headless, with no printer
// and the toolkit's options kept in the directory.
KalmoErgebnis DemoLauf(const TempVerzeichnis& dir, const std::string& skript,
                       const std::vector<std::string>& worte = {});

// A PCX file as RGB pixels through its own palette, in the layout of a
// screenshot; empty when the file cannot be read.
Schirmfoto PcxAlsFoto(const std::string& pfad);

// The colours of foto where it differs from bild inside the rectangle from
// (x0, zeile0) to (x1, zeile1), rows counted from the top, both corners
// included and clipped to the smaller of the two: colour -> pixel count.
std::map<uint32_t, long> NeueFarben(const Schirmfoto& foto, const Schirmfoto& bild, int x0,
                                    int zeile0, int x1, int zeile1);

// The number of those pixels.
long Abweichungen(const Schirmfoto& foto, const Schirmfoto& bild, int x0, int zeile0, int x1,
                  int zeile1);

// Which of the picture files of dir the shot shows: the one it differs from
// in the fewest pixels, as long as that is less than a fiftieth of the
// screen (the values, the clock and the pointer draw over the picture);
// otherwise "".
std::string GezeigtesBild(const TempVerzeichnis& dir, const Schirmfoto& foto,
                          const std::vector<std::string>& dateien);

// The demo's pictures in the order of its picture list, then its help pictures.
const std::vector<std::string>& DemoBilder();

// The text to the main menu, switching the source from the simulation to the
// values file ("#Werte File" in "#Daten von").
inline constexpr const char* kNurWerteFile = "waittext ins Men\nkey Alt+D\nkey w\n";

// Writes the demo's values file SimOut.Dat with the given values of channels
// 0 to 35 (0 for the rest, status 0), aside first and then renamed, so that a
// running kalmo never reads half a file.
void DemoWerteSchreiben(const TempVerzeichnis& dir, const std::map<int, double>& werte);

// Writes lauf.sh into dir and gives the shell command that runs it: kalmo in
// the terminal presenter (TERM=xterm-256color, no display, no printer) with
// the script test.skript and its standard error in stderr.txt, then the line
// "KALMO-ENDE <exit code>" and a long sleep, so that a tmux pane stays.
std::string TerminalLaufBefehl(const TempVerzeichnis& dir);

// Leaves the phase with Esc, waits for the menu bar and ends with F3.
inline constexpr const char* kEscUndEnde = "key Esc\nwaittext Anzeigen\nkey F3\n";

}  // namespace kalmo::testhilfe
