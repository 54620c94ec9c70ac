// The graphics kit's mouse calls, in device coordinates (pixel column from
// the left, row from the top).
#pragma once

namespace kalmo {

struct MAUSINFO {
  int x, y;
  int links, rechts;  // 0 or 1
};

// Resets the mouse: pointer hidden, range the whole screen, position its
// middle, no movement handler. 0, or -1 without a pointing device.
int installieremaus();
// The driver's own pointer shown and hidden.
void zeigemaus();
void versteckemaus();
void positionieremaus(int x, int y);
void setzemausbereich(int x1, int y1, int x2, int y2);
void mausinformation(MAUSINFO* info);
// With bit 0 of the mask the handler is called with the new position on
// every movement delivered in graphics mode; mask 0 or a null handler
// removes it.
void definieremausfunktion(int maske, void (*handler)(int x, int y));

}  // namespace kalmo
