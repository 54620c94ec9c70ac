// The pull-down tables of the main menu bar.
#pragma once

#include "model/menu_marks.h"
#include "platform/menu/menu_item.h"

namespace kalmo {

extern const MNU_ITEM AnzeigenMenue[];
extern const MNU_ITEM AusgabenMenue[];
extern const MNU_ITEM DatenVonMenue[];
extern const MNU_ITEM HilfenMenue[];

// Registers the five pull-downs in bar order ("#Anzeigen", "#Ausgaben",
// "#Bilder", "#Daten von", "F1=#Hilfen") and sets the simulation as source.
void MenueTabellenEinrichten();

}  // namespace kalmo
