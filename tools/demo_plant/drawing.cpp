/*
 * Draws basic shapes and plant symbols into the graphics screen's pixels. Every shape ends in
 * Punkt, which drops points outside the screen, so a shape may reach over the edge. The symbols
 * are built from areas, lines and circles, and later drawing covers earlier drawing, which makes
 * the order of calls matter.
 */
#include "drawing.h"

#include <algorithm>
#include <cstdlib>

#include "platform/graphics/graphics_screen.h"

namespace demo {
namespace {

void Punkt(int x, int y, uint8_t farbe) {
  auto& s = kalmo::platform::GrafikSchirm();
  if (x >= 0 && y >= 0 && x < s.breite && y < s.hoehe) s.At(x, y) = farbe;
}

}  // namespace

void Flaeche(int x1, int y1, int x2, int y2, uint8_t farbe) {
  // The corners may come in either order, and both edges belong to the area.
  for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) Punkt(x, y, farbe);
}

void Rahmen(int x1, int y1, int x2, int y2, uint8_t farbe) {
  Linie(x1, y1, x2, y1, farbe);
  Linie(x1, y2, x2, y2, farbe);
  Linie(x1, y1, x1, y2, farbe);
  Linie(x2, y1, x2, y2, farbe);
}

void Linie(int x1, int y1, int x2, int y2, uint8_t farbe) {
  int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  // Integer line stepping: fehler tells which axis is due. From (0,0) to (3,1) it starts at 3 - 1
  // = 2 and sets (0,0), (1,0), (2,1) and (3,1).
  int fehler = dx + dy;
  for (;;) {
    Punkt(x1, y1, farbe);
    if (x1 == x2 && y1 == y2) break;
    int e2 = 2 * fehler;
    if (e2 >= dy) fehler += dy, x1 += sx;
    if (e2 <= dx) fehler += dx, y1 += sy;
  }
}

void Kreis(int mx, int my, int r, uint8_t farbe, bool gefuellt) {
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x) {
      int d = x * x + y * y;
      // The outline is the ring between two radii: for r = 14, squared distances from 170 to 196.
      if (gefuellt ? d <= r * r : (d <= r * r && d > (r - 1) * (r - 1)))
        Punkt(mx + x, my + y, farbe);
    }
}

void Rohr(int x1, int y1, int x2, int y2, int breite, uint8_t farbe) {
  // Half the width goes to each side of the centre line, so a width of 6 covers 7 rows.
  int h = breite / 2;
  if (y1 == y2) {
    Flaeche(x1, y1 - h, x2, y1 + h, farbe);
  } else {
    Flaeche(x1 - h, y1, x1 + h, y2, farbe);
  }
}

void Pumpe(int mx, int my, uint8_t farbe) {
  // Blanks the disc first so that a pipe underneath does not show through.
  Kreis(mx, my, 14, 0, true);
  Kreis(mx, my, 14, farbe, false);
  for (int i = 0; i < 10; ++i) Linie(mx - 6 + i / 2, my - 8 + i, mx - 6 + i / 2, my + 8 - i, farbe);
  Linie(mx - 6, my - 8, mx + 8, my, farbe);
  Linie(mx - 6, my + 8, mx + 8, my, farbe);
}

void Ventil(int mx, int my, bool waagerecht, uint8_t farbe) {
  for (int i = 0; i <= 8; ++i) {
    if (waagerecht) {
      Linie(mx - 8 + i, my - i, mx - 8 + i, my + i, farbe);
      Linie(mx + 8 - i, my - i, mx + 8 - i, my + i, farbe);
    } else {
      Linie(mx - i, my - 8 + i, mx + i, my - 8 + i, farbe);
      Linie(mx - i, my + 8 - i, mx + i, my + 8 - i, farbe);
    }
  }
}

void Behaelter(int x1, int y1, int x2, int y2, uint8_t rand, uint8_t inhalt, int fuellhoehe) {
  Flaeche(x1, y1, x2, y2, 0);
  // Leaves two pixels for the double frame. With y2 = 230 and a height of 70 the contents cover
  // rows 160 to 228.
  if (fuellhoehe > 0) Flaeche(x1 + 2, y2 - fuellhoehe, x2 - 2, y2 - 2, inhalt);
  Rahmen(x1, y1, x2, y2, rand);
  Rahmen(x1 + 1, y1 + 1, x2 - 1, y2 - 1, rand);
}

}  // namespace demo
