// The colour schemes of the menu toolkit: VGA attributes (background in the
// high nibble) of the bar, the pull-downs, the windows and the info line.
#pragma once
#include <cstdint>

namespace kalmo::platform {

struct FarbSchema {
  const char* name;
  uint8_t leiste;        // bar
  uint8_t leiste_taste;  // hot-key letter on the bar
  uint8_t leiste_wahl;   // the current title
  uint8_t leiste_wahl_taste;
  uint8_t menue;  // pull-down items and frame
  uint8_t menue_taste;
  uint8_t menue_wahl;  // the selected item
  uint8_t menue_wahl_taste;
  uint8_t fenster;  // message, help and palette windows
  uint8_t fenster_titel;
  uint8_t info;  // the info line and the explanation of the selected item
};

int FarbSchemaAnzahl();
const FarbSchema& FarbSchemaNr(int n);
// The scheme of the options in force (the first one for an out-of-range number).
const FarbSchema& AktuellesFarbSchema();

}  // namespace kalmo::platform
