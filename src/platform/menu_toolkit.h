// The text-mode menu toolkit: the pull-down bar with its check marks. The
// marks are the system's settings store.
#pragma once
#include <cstdint>

#include "platform/menu_item.h"

namespace kalmo {

inline constexpr int MNU_MAX_MENUES = 8;

// Check-mark modes.
inline constexpr int MNU_LOESCHEN = 0;
inline constexpr int MNU_SETZEN = 1;
inline constexpr int MNU_UMSCHALTEN = 2;
inline constexpr int MNU_LESEN = 3;

// Sets up pull-down n from its table (title first, items up to a record
// without text). The table must live as long as the menu.
void MnuEinrichten(int n, const MNU_ITEM* tabelle);
// The item's check mark after the operation (0 or 1); 0 for an unknown id.
int MnuMarker(uint16_t id, int modus);

// The pull-downs as set up, for drawing and dispatch.
int MnuAnzahl();
const MNU_ITEM* MnuTabelle(int n);
// Removes every pull-down and every mark.
void MnuAllesEntfernen();

}  // namespace kalmo
