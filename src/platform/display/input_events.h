// The input queue between the presenters (and the input script) and the
// toolkit's event reading, with the pointer's state. Presenters report keys,
// pointer positions and buttons here; UtlEvent and getch take them out.
#pragma once
#include <cstdint>

#include "platform/display/event.h"

namespace kalmo::platform {

// Handler of movement reports in graphics mode: the new pointer position.
using MausHandler = void (*)(int x, int y);

struct MausZustand {
  bool vorhanden = false;  // a pointing device is there
  int x = 0, y = 0;        // text mode: column, row; graphics mode: pixel column, row
  int knoepfe = 0;         // bit 0 left, bit 1 right
  // Text mode: the pointer cell, drawn as (cell & bildmaske) ^ zeigermaske
  // over character (low byte) and attribute (high byte).
  bool text_zeiger = false;
  uint16_t bildmaske = 0x77FF;
  uint16_t zeigermaske = 0x7700;
  // Graphics mode: the driver's pointer, its range and the movement handler.
  bool grafik_zeiger = false;
  int bereich_x1 = 0, bereich_y1 = 0, bereich_x2 = 639, bereich_y2 = 479;
  MausHandler handler = nullptr;
};

MausZustand& Maus();

// A key with its PC code and the modifiers held (MOD_ of key_codes.h).
void MeldeTaste(int code, unsigned mods);
// The Alt key alone pressed or released (kinds 9 and 10).
void MeldeAlt(bool gedrueckt);
// The pointer moved, in units of the screen shown; clipped to the screen and
// in graphics mode to the range. A movement in graphics mode reaches the
// movement handler.
void MeldeMausPosition(int x, int y);
// The buttons now held; each change becomes one press or release event.
void MeldeMausKnoepfe(int knoepfe);

// Takes the oldest event into the record (kind, key, flags, buttons,
// position as they were then); false and kind 0 when nothing waits.
bool EreignisHolen(EVENT* e);
bool EreignisWartet();
// A key or a button press waits in the queue (movements and releases do not
// count): what ends the pause between two cycles.
bool TasteOderKnopfWartet();
// Empties the queue and resets the pointer (start of a presenter, tests).
void EingabeZuruecksetzen();

}  // namespace kalmo::platform
