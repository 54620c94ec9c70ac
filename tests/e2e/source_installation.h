// A small installation for running the built kalmo against one data source:
// a configuration with chosen settings, a channel list of measured values, a
// picture from demo/ on the key "1", and a reader of the ASCII archive the
// run leaves behind.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "../support/run_kalmo.h"

namespace kalmo::testhilfe {

// The 22 values of the configuration file, by line (1 to 22); lines not
// named keep the built-in defaults.
void KonfigurationSchreiben(const TempVerzeichnis& dir, const std::map<int, std::string>& werte);

// The demo's graphics driver and KESSEL.PCX as picture 0 on the key "1"
// with one value field; channels 0 to kanaele-1 are measured values whose
// limits lie far outside anything the sources deliver (so each changed value
// is "GUT"), the other channels are undefined.
void AnlageSchreiben(const TempVerzeichnis& dir, int kanaele);

// Opens the data-source pull-down, chooses the item by its hot key, switches
// the ASCII archive on, shows picture 0 for wait_ms, and ends the run with F3
// from the menu.
std::string QuelleSkript(char hotkey, int wait_ms);

struct ArchivZeile {
  int status = 0;
  double wert = 0.0;
};

// One cycle of the ASCII archive: its time line and the value line of every
// channel it names.
struct ArchivZyklus {
  std::string zeit;
  std::map<int, ArchivZeile> kanaele;
};

// The cycles of an ASCII archive; a line that is neither a time line nor a
// value line fails the calling test.
std::vector<ArchivZyklus> ArchivLesen(const std::string& text);

}  // namespace kalmo::testhilfe
