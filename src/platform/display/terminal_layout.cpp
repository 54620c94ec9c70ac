#include "platform/display/terminal_layout.h"

#include <algorithm>
#include <cmath>

namespace kalmo::platform {

BildLage BildLageBerechnen(int spalten, int zeilen, int bild_breite, int bild_hoehe,
                           int zelle_breite, int zelle_hoehe) {
  BildLage l;
  l.spalten = spalten;
  l.zeilen = zeilen;
  l.bild_breite = bild_breite;
  l.bild_hoehe = bild_hoehe;
  if (spalten < 1 || zeilen < 1 || bild_breite < 1 || bild_hoehe < 1) return l;
  const double zelle =
      (zelle_breite > 0 && zelle_hoehe > 0) ? static_cast<double>(zelle_hoehe) / zelle_breite : 2.0;
  // Columns the full height needs at the picture's aspect ratio; when they do
  // not fit, the full width sets the rows.
  const double bild = static_cast<double>(bild_breite) / bild_hoehe;
  const int voll_breit = static_cast<int>(std::lround(zeilen * zelle * bild));
  if (voll_breit <= spalten) {
    l.hoehe = zeilen;
    l.breite = std::max(1, voll_breit);
  } else {
    l.breite = spalten;
    l.hoehe = std::clamp(static_cast<int>(std::lround(spalten / zelle / bild)), 1, zeilen);
  }
  l.links = (spalten - l.breite) / 2;
  l.oben = (zeilen - l.hoehe) / 2;
  return l;
}

ZellPlatz TextZellPlatz(const BildLage& lage, int zeilen_x, int stelle, int y, int hoehe) {
  ZellPlatz p;
  if (lage.breite < 1 || lage.hoehe < 1) return p;
  // Cell edges lie at multiples of bild_breite / breite pixels: the nearest
  // one to the start is the start pixel's column, rounded.
  const long b = lage.bild_breite, s = lage.breite;
  const long x = std::clamp<long>(zeilen_x, 0, b);
  p.spalte = lage.links + static_cast<int>((2 * x * s + b) / (2 * b)) + stelle;
  const long mitte = std::clamp<long>(y + hoehe / 2, 0, lage.bild_hoehe - 1);
  p.zeile = lage.oben + static_cast<int>(mitte * lage.hoehe / lage.bild_hoehe);
  return p;
}

PixelPlatz PixelDerZelle(const BildLage& lage, int spalte, int zeile) {
  PixelPlatz p;
  if (lage.breite < 1 || lage.hoehe < 1) return p;
  const long c = std::clamp(spalte - lage.links, 0, lage.breite - 1);
  const long r = std::clamp(zeile - lage.oben, 0, lage.hoehe - 1);
  p.x = static_cast<int>((2 * c + 1) * lage.bild_breite / (2L * lage.breite));
  p.y = static_cast<int>((2 * r + 1) * lage.bild_hoehe / (2L * lage.hoehe));
  return p;
}

}  // namespace kalmo::platform
