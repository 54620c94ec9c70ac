#include "platform/graphics/drawn_texts.h"

#include <algorithm>

namespace kalmo::platform {
namespace {

std::vector<GezeichnetesZeichen> zeichen;
uint64_t stand = 0;

bool Gleich(const GezeichnetesZeichen& a, const GezeichnetesZeichen& b) {
  return a.zeichen == b.zeichen && a.farbe == b.farbe && a.modus == b.modus && a.x == b.x &&
         a.y == b.y && a.breite == b.breite && a.hoehe == b.hoehe;
}

}  // namespace

const std::vector<GezeichnetesZeichen>& GezeichneteZeichen() {
  return zeichen;
}

uint64_t GezeichneteZeichenStand() {
  return stand;
}

void ZeichenAufzeichnen(const GezeichnetesZeichen& z) {
  ++stand;
  if (z.modus == 2) {
    // Toggling: the same character drawn again at the same place restores the
    // pixels under it, so the latest such entry goes; other characters under
    // a toggled one come back with it and therefore stay.
    for (auto it = zeichen.rbegin(); it != zeichen.rend(); ++it) {
      if (Gleich(*it, z)) {
        zeichen.erase(std::next(it).base());
        return;
      }
    }
    zeichen.push_back(z);
    return;
  }
  // A whole cell (mode 0) replaces what was under it; a glyph drawn over
  // another one leaves neither readable, the newer one is the text there.
  ZeichenUeberdeckt(z.x, z.y, z.x + z.breite - 1, z.y + z.hoehe - 1);
  // A blank in a mode that sets only the glyph's pixels changes nothing, and a
  // blank cell needs no text over it.
  if (z.zeichen == ' ' || z.zeichen == 0 || z.zeichen == 0xFF) return;
  zeichen.push_back(z);
}

void ZeichenUeberdeckt(int x1, int y1, int x2, int y2) {
  if (zeichen.empty()) return;
  auto weg = std::remove_if(zeichen.begin(), zeichen.end(), [&](const GezeichnetesZeichen& z) {
    return z.Ueberlappt(x1, y1, x2, y2);
  });
  if (weg == zeichen.end()) return;
  zeichen.erase(weg, zeichen.end());
  ++stand;
}

std::vector<GezeichnetesZeichen> ZeichenIm(int x1, int y1, int x2, int y2) {
  std::vector<GezeichnetesZeichen> ergebnis;
  for (const GezeichnetesZeichen& z : zeichen) {
    if (!z.Ueberlappt(x1, y1, x2, y2)) continue;
    GezeichnetesZeichen r = z;
    r.x -= x1;
    r.y -= y1;
    r.zeilen_x -= x1;
    ergebnis.push_back(r);
  }
  return ergebnis;
}

void ZeichenEinsetzen(const std::vector<GezeichnetesZeichen>& gespeichert, int dx, int dy) {
  for (GezeichnetesZeichen z : gespeichert) {
    z.x += dx;
    z.y += dy;
    z.zeilen_x += dx;
    zeichen.push_back(z);
  }
  if (!gespeichert.empty()) ++stand;
}

void ZeichenVergessen() {
  if (zeichen.empty()) return;
  zeichen.clear();
  ++stand;
}

}  // namespace kalmo::platform
