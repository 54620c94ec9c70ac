// The main menu: the bar and the main screen between picture phases, the loop
// that reads the user's choices, and the action of every item and key.
#pragma once
#include <cstdint>

#include "platform/display/event.h"

namespace kalmo {

// The info line texts of the main loop.
inline constexpr const char* INFO_MENUE = "Mit [Alt] oder [F10] ins Menü";
inline constexpr const char* INFO_MENUE_ENDE = "Mit [Alt] oder [F10] ins Menü, Ende mit [F3]";

// Starts the presenter (console output goes to the text screen from then on),
// hands the toolkit its event reading, sets up the bar in its order with the
// simulation marked, looks for the mouse and draws the main screen. programm
// is the program's path; its toolkit options are kept under its name.
void HauptmenueEinrichten(const char* programm);
// The toolkit's saved colour, mouse and beep settings of the program.
void HauptmenueOptionenLaden();

// The main loop; the program ends from it through ppexit.
[[noreturn]] void Hauptmenue();
// One event as MnuEingabe returned it: the clock on an empty event, the end,
// help and picture keys, and the chosen item.
void HauptmenueEreignis(const EVENT& e);
// The action of a chosen item id; ids without an action do nothing.
void HauptmenuePunkt(uint16_t id);

}  // namespace kalmo
