// Direct writes to the text screen and its cursor, the menu toolkit's
// screen calls. Columns 0..79, rows 0..24; what falls outside is left out.
#pragma once

namespace kalmo {

// 0 hides the text cursor, 1 shows it.
void WinCursor(int an);
// The video mode: 7 is monochrome; this screen is always colour text (3).
int VioGetMode();
// Fills the whole screen with the character in the attribute.
void VioSpza(int zeichen, int attribut);
// Fills a rectangle.
void VioSwza(int spalte, int zeile, int breite, int hoehe, int zeichen, int attribut);
// Writes the string from (spalte, zeile) on, keeping the cells' attributes;
// like the PC's screen memory it runs on into the next row and stops at the
// end of the screen.
void VioSs(int spalte, int zeile, const char* text);
// The cursor shape, first and last scan line of the cell.
void VioSetCursorTyp(int erste, int letzte);
void VioSetCursorPos(int spalte, int zeile);

}  // namespace kalmo
