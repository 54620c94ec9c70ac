// The menu toolkit's input calls: the event reading that does not wait and
// the text-mode mouse pointer.
#pragma once
#include <cstdint>

#include "platform/display/event.h"

namespace kalmo {

// Fills the record with the next event (kind 0 when none), the keyboard
// flags, the buttons, the pointer's column and row and the tick count. A
// poll that finds nothing may wait for input up to about 10 ms.
void UtlEvent(EVENT* e);
// The same without any wait for input: for a loop whose pace comes from a
// wait of its own (the cycle pause), so that a short cycle is not stretched.
void UtlEventOhneWarten(EVENT* e);

// 255 when there is no pointing device, else the number of buttons (2).
int MsmInit();
// The text-mode pointer on and off.
void MsmCursorOn();
void MsmCursorOff();
// Buttons (bit 0 left, bit 1 right), column and row of the pointer.
void MsmGetPosition(int* knoepfe, int* spalte, int* zeile);
// The pointer cell is shown as (cell & bildmaske) ^ zeigermaske, the cell
// being the character in the low byte and the attribute in the high byte.
void MsmSetSoftCursor(uint16_t bildmaske, uint16_t zeigermaske);

}  // namespace kalmo
