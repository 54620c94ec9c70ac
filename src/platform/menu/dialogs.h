// The toolkit's windows: a message window, the scrolling help window and the
// colour-scheme choice. The waiting ones read their keys through the menu
// event reader (platform/menu_events.h).
#pragma once

namespace kalmo {

// Opens a framed window with the lines of the null-terminated list, its
// top-left corner at (spalte, zeile) (moved in when it would not fit), and
// returns at once. A null list closes the window and brings back the screen
// under it; a new list replaces the window shown.
void DlgNachricht(const char* const* zeilen, int spalte, int zeile);

// A framed help window with the title and the lines of the null-terminated
// list. Cursor up and down scroll by a line, the page keys by a page, Pos1
// and Ende go to the first and the last page; Escape leaves it and brings
// back the screen under it.
void DlgHilfe(const char* titel, const char* const* zeilen);

// Lets the user choose the colour scheme: the cursor keys move through the
// schemes and show the bar in the scheme under the cursor, Enter takes it,
// Escape keeps the scheme in force. The bar is drawn again in the result.
void DlgFarbPalette();

}  // namespace kalmo
