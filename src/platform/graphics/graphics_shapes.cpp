// Lines and filled rectangles in the drawing colour, in the current
// coordinate system, clipped to the screen.
#include <algorithm>
#include <cstdlib>

#include "platform/graphics/drawn_texts.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/graphics/graphics_kit_state.h"
#include "platform/graphics/graphics_screen.h"

namespace kalmo {
namespace {

void Punkt(platform::GrafikBildschirm& s, int x, int zeile, uint8_t farbe) {
  // Clips point by point, so a line may start, end or run outside the screen and its visible part
  // keeps its slope.
  if (x < 0 || x >= s.breite || zeile < 0 || zeile >= s.hoehe) return;
  s.At(x, zeile) = farbe;
  platform::ZeichenUeberdeckt(x, zeile, x, zeile);
}

}  // namespace

void linie(int x1, int y1, int x2, int y2) {
  platform::GrafikBildschirm& s = platform::GrafikSchirm();
  const uint8_t farbe = static_cast<uint8_t>(platform::Kit().farbe);
  int x = x1;
  int z = platform::GeraeteZeile(y1);
  const int zx = x2;
  const int zz = platform::GeraeteZeile(y2);
  // Bresenham over the device rows.
  const int dx = std::abs(zx - x);
  // dz is kept negative, so fehler holds the balance of both directions. In system 1 a line from
  // (0, 0) to (4, 2) starts with dx 4, dz -2 and fehler 2 and sets (0, 0), (1, 1), (2, 1), (3, 2),
  // (4, 2).
  const int dz = -std::abs(zz - z);
  const int sx = x < zx ? 1 : -1;
  const int sz = z < zz ? 1 : -1;
  int fehler = dx + dz;
  for (;;) {
    Punkt(s, x, z, farbe);
    // Tested after drawing, so a line with equal ends still sets one pixel.
    if (x == zx && z == zz) break;
    // Taken once before both tests: the first changes fehler, and a diagonal step needs both to
    // see the same value.
    const int f2 = 2 * fehler;
    if (f2 >= dz) {
      fehler += dz;
      x += sx;
    }
    if (f2 <= dx) {
      fehler += dx;
      z += sz;
    }
  }
  s.geaendert = true;
}

void rechteck_voll(int x1, int y1, int x2, int y2) {
  platform::GrafikBildschirm& s = platform::GrafikSchirm();
  const uint8_t farbe = static_cast<uint8_t>(platform::Kit().farbe);
  int z1 = platform::GeraeteZeile(y1);
  int z2 = platform::GeraeteZeile(y2);
  const int links = std::max(0, std::min(x1, x2));
  const int rechts = std::min(s.breite - 1, std::max(x1, x2));
  const int oben = std::max(0, std::min(z1, z2));
  const int unten = std::min(s.hoehe - 1, std::max(z1, z2));
  // Off the screen the clamped edges cross: x 700 to 800 on 640 columns gives links 700 and rechts
  // 639.
  if (links > rechts || oben > unten) return;
  platform::ZeichenUeberdeckt(links, oben, rechts, unten);
  for (int z = oben; z <= unten; ++z)
    std::fill(&s.At(links, z), &s.At(links, z) + (rechts - links + 1), farbe);
  s.geaendert = true;
}

}  // namespace kalmo
