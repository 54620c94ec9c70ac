// The graphics kit's saved rectangles and their cover modes.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/graphics/drawn_texts.h"
#include "platform/graphics/graphics_errors.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/graphics/graphics_kit_state.h"
#include "platform/graphics/graphics_screen.h"

namespace kalmo::platform {
namespace {

bool Planar(int klasse) {
  return klasse == 6 || klasse == 7;
}
// Bytes in one row of a plane: the pixels rounded up to whole bytes, plus one more. 640 pixels
// take 81 bytes, 8 pixels take 2.
int PlanarZeile(int breite) {
  return (breite + 7) / 8 + 1;
}
// Bytes in one plane, rounded up to a multiple of 64: 640x480 needs 81 * 480 = 38880 and gets
// 38912. Lesen, Schreiben and BereichGroesse must agree on this, because it is also the distance
// from one plane to the next.
size_t PlanarEbene(int breite, int hoehe) {
  size_t n = static_cast<size_t>(PlanarZeile(breite)) * hoehe;
  return (n + 63) / 64 * 64;
}

// Planar classes spread a pixel over four planes, with the leftmost pixel in the top bit. Pixel x
// = 10 is bit 5 of byte 1 in its row; set in planes 0 and 2, it reads as colour 5.
uint8_t Lesen(const GrafikBereich& b, int x, int y) {
  const uint8_t* d = b.Pixel();
  if (!Planar(b.klasse)) return d[static_cast<size_t>(y) * b.breite + x];
  const size_t ebene = PlanarEbene(b.breite, b.hoehe);
  const size_t i = static_cast<size_t>(y) * PlanarZeile(b.breite) + x / 8;
  const int bit = 7 - x % 8;
  uint8_t v = 0;
  for (int p = 0; p < 4; ++p) v |= static_cast<uint8_t>(((d[p * ebene + i] >> bit) & 1) << p);
  return v;
}

// The counterpart of Lesen. In planar classes it clears bits as well as setting them, so an old
// colour does not show through; only the low four bits of v are kept.
void Schreiben(GrafikBereich* b, int x, int y, uint8_t v) {
  uint8_t* d = b->Pixel();
  if (!Planar(b->klasse)) {
    d[static_cast<size_t>(y) * b->breite + x] = v;
    return;
  }
  const size_t ebene = PlanarEbene(b->breite, b->hoehe);
  const size_t i = static_cast<size_t>(y) * PlanarZeile(b->breite) + x / 8;
  const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
  for (int p = 0; p < 4; ++p) {
    if ((v >> p) & 1) {
      d[p * ebene + i] |= bit;
    } else {
      d[p * ebene + i] &= static_cast<uint8_t>(~bit);
    }
  }
}

}  // namespace
}  // namespace kalmo::platform

namespace kalmo {

using platform::Kit;
using platform::KitFehler;

// An empty rectangle needs 0 bytes. Planar classes need four padded planes, so 640x480 takes 4 *
// 38912 = 155648 bytes, the others one byte per pixel.
size_t BereichGroesse(int klasse, int breite, int hoehe) {
  if (breite <= 0 || hoehe <= 0) return 0;
  if (platform::Planar(klasse)) return 4 * platform::PlanarEbene(breite, hoehe);
  return static_cast<size_t>(breite) * hoehe;
}

void entnehmebereich(GrafikBereich* bereich, int x1, int y1, int x2, int y2) {
  if (!bereich) return KitFehler(GFX_BEREICH);
  auto& k = Kit();
  auto& schirm = platform::GrafikSchirm();
  int z1 = platform::GeraeteZeile(y1), z2 = platform::GeraeteZeile(y2);
  int l = std::min(x1, x2), o = std::min(z1, z2);
  // Both corners belong to the rectangle: x from 0 to 639 is 640 pixels wide.
  int w = std::abs(x2 - x1) + 1, h = std::abs(z2 - z1) + 1;
  // A rectangle may reach past the edges (a pointer at the border) but never
  // be larger than the screen.
  if (w > k.breite || h > k.hoehe) return KitFehler(GFX_BEREICH);
  size_t groesse = BereichGroesse(k.klasse, w, h);
  // A buffer given by the caller is never enlarged, only checked; without one the record uses its
  // own. The checks come before the record's size and class are changed, so a refused call leaves
  // those as they were.
  if (bereich->daten) {
    if (bereich->kapazitaet < groesse) return KitFehler(GFX_BEREICH_PUFFER);
  } else {
    bereich->eigen.assign(groesse, 0);
  }
  bereich->breite = w;
  bereich->hoehe = h;
  bereich->klasse = k.klasse;
  // Pixels beyond the screen's edge are skipped below and so stay 0.
  std::memset(bereich->Pixel(), 0, groesse);
  bereich->texte = platform::ZeichenIm(l, o, l + w - 1, o + h - 1);
  for (int y = 0; y < h; ++y) {
    int sy = o + y;
    if (sy < 0 || sy >= schirm.hoehe) continue;
    for (int x = 0; x < w; ++x) {
      int sx = l + x;
      if (sx < 0 || sx >= schirm.breite) continue;
      platform::Schreiben(bereich, x, y, schirm.At(sx, sy));
    }
  }
}

void setzedeckungsmodus(int modus) {
  if (modus < 0 || modus > 3) return KitFehler(GFX_DECKUNGSMODUS);
  Kit().deckung = modus;
}

// Combines a saved area with the screen under the current cover mode, pixel by pixel, leaving out
// what lies beyond the edges. The area is read in the class it was saved with, not the one the kit
// has now.
void blendebereichein(const GrafikBereich* bereich, int x, int y) {
  if (!bereich || bereich->breite <= 0 || bereich->hoehe <= 0 ||
      (!bereich->daten &&
       bereich->eigen.size() < BereichGroesse(bereich->klasse, bereich->breite, bereich->hoehe)))
    return KitFehler(GFX_BEREICH);
  auto& schirm = platform::GrafikSchirm();
  const int modus = Kit().deckung;
  const int o = platform::ObereZeile(y, bereich->hoehe);
  // Only replacing exchanges the recorded texts. The old ones must go first, or clearing the
  // rectangle would also take away those just put back.
  if (modus == 0) {
    platform::ZeichenUeberdeckt(x, o, x + bereich->breite - 1, o + bereich->hoehe - 1);
    platform::ZeichenEinsetzen(bereich->texte, x, o);
  }
  for (int by = 0; by < bereich->hoehe; ++by) {
    int sy = o + by;
    if (sy < 0 || sy >= schirm.hoehe) continue;
    for (int bx = 0; bx < bereich->breite; ++bx) {
      int sx = x + bx;
      if (sx < 0 || sx >= schirm.breite) continue;
      uint8_t v = platform::Lesen(*bereich, bx, by);
      uint8_t& p = schirm.At(sx, sy);
      switch (modus) {
        case 0:
          p = v;
          break;
        case 1:
          // Blending the same area in twice restores the screen: 5 ^ 3 is 6, and 6 ^ 3 is 5 again.
          p ^= v;
          break;
        case 2:
          p |= v;
          break;
        default:
          p &= v;
          break;
      }
    }
  }
  schirm.geaendert = true;
}

}  // namespace kalmo
