/*
 * Keeps the pointer's position, range, visibility and movement handler in the one record returned
 * by Maus(). Calls that can change what is seen also set the graphics screen's changed flag. The
 * range is inclusive and stored in order, and positions are clamped into it; installieremaus takes
 * it from the screen's current size, so it has to follow a change of that size.
 */
#include "platform/graphics/graphics_mouse.h"

#include "platform/display/input_events.h"
#include "platform/graphics/graphics_screen.h"

namespace kalmo {
namespace {

int Klemmen(int v, int lo, int hi) {
  return v < lo ? lo : v > hi ? hi : v;
}

}  // namespace

int installieremaus() {
  platform::MausZustand& m = platform::Maus();
  platform::GrafikBildschirm& g = platform::GrafikSchirm();
  m.grafik_zeiger = false;
  m.handler = nullptr;
  m.bereich_x1 = 0;
  m.bereich_y1 = 0;
  m.bereich_x2 = g.breite - 1;
  m.bereich_y2 = g.hoehe - 1;
  m.x = g.breite / 2;
  m.y = g.hoehe / 2;
  g.geaendert = true;
  return m.vorhanden ? 0 : -1;
}

void zeigemaus() {
  platform::Maus().grafik_zeiger = true;
  platform::GrafikSchirm().geaendert = true;
}

void versteckemaus() {
  platform::Maus().grafik_zeiger = false;
  platform::GrafikSchirm().geaendert = true;
}

void positionieremaus(int x, int y) {
  platform::MausZustand& m = platform::Maus();
  m.x = Klemmen(x, m.bereich_x1, m.bereich_x2);
  m.y = Klemmen(y, m.bereich_y1, m.bereich_y2);
  platform::GrafikSchirm().geaendert = true;
}

void setzemausbereich(int x1, int y1, int x2, int y2) {
  platform::MausZustand& m = platform::Maus();
  m.bereich_x1 = x1 < x2 ? x1 : x2;
  m.bereich_x2 = x1 < x2 ? x2 : x1;
  m.bereich_y1 = y1 < y2 ? y1 : y2;
  m.bereich_y2 = y1 < y2 ? y2 : y1;
  // Clamps the old position into the new range: a pointer at x 600 moves to 319 when the range
  // becomes 0 to 319.
  positionieremaus(m.x, m.y);
}

void mausinformation(MAUSINFO* info) {
  const platform::MausZustand& m = platform::Maus();
  info->x = m.x;
  info->y = m.y;
  info->links = m.knoepfe & 1;
  info->rechts = (m.knoepfe >> 1) & 1;
}

void definieremausfunktion(int maske, void (*handler)(int x, int y)) {
  // Any mask without bit 0 removes the handler, so mask 2 does so too.
  platform::Maus().handler = (maske & 1) ? handler : nullptr;
}

}  // namespace kalmo
