// The coordinate editor: places, sizes and colours the value fields of one
// picture on a working copy of all coordinate blocks, with keys and the mouse.
#pragma once
#include <cstdint>

#include "model/tables.h"

namespace kalmo {

// The working copy, in the layout of Koo; its blocks exist only while the
// editor runs.
extern KooSatz* HilfsKoo[MAX_FILES];

// Results of an editor run.
inline constexpr int EDITOR_EINFG = 1;  // committed; the caller saves and shows the picture again
inline constexpr int EDITOR_ENDE = 2;   // committed; the caller ends the picture phase and saves
inline constexpr int EDITOR_ESC = 3;    // left; nothing more committed, nothing saved

// Runs the editor on picture p (0 to 49, shown without values) until the user
// leaves it; Alt+X ends the program.
int AusgabeMesswerteEditMaus(int p);
// The colour legend of entry i of picture p on the working copy, at height
// ymax - 15.
void FarbenAusgeben(int p, int i, int ymax);

// The editor's state between two events.
struct EditorZustand {
  int bild = 0;
  int eintrag = 0;   // current entry
  int kanal = 0;     // current channel
  int16_t icr = 10;  // cursor-key step in pixels
  int xmax = 0;
  int ymax = 0;
  // Pointer position (device column and row) of the last status line.
  int status_spalte = 0;
  int status_zeile = 0;
};

// The working copy taken from Koo, and given back.
void HilfsKooAnlegen();
void HilfsKooFreigeben();
// One key on the working copy: 0 to go on, else the result of the run.
int EditorTaste(EditorZustand* z, int taste);

}  // namespace kalmo
