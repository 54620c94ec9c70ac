// The graphics kit's text: magnification, display modes, drawing area,
// origin offset and clipping.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/graphics/drawn_texts.h"
#include "platform/graphics/graphics_errors.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/graphics/graphics_kit_state.h"
#include "platform/graphics/graphics_screen.h"

namespace kalmo::platform {
namespace {

// One glyph row byte as eight pixel masks (0xFF where the bit is set), the
// leftmost pixel first in memory.
constexpr std::array<uint64_t, 256> ZeilenMasken() {
  // Bit 7, the leftmost pixel, goes to the lowest byte, which comes first in memory on a
  // little-endian machine. The row byte 0x81 becomes 0xFF000000000000FF.
  std::array<uint64_t, 256> t{};
  for (int b = 0; b < 256; ++b)
    for (int i = 0; i < 8; ++i)
      if (b & (0x80 >> i)) t[b] |= uint64_t{0xFF} << (8 * i);
  return t;
}
constexpr std::array<uint64_t, 256> kMasken = ZeilenMasken();

struct Clip {
  int x1, y1, x2, y2;  // device pixels, inclusive
};

// The overlap of the text area, the driver's size and the screen in memory. An area wholly off the
// screen leaves x1 above x2 or y1 above y2, and then no pixel passes.
Clip AktuellerClip() {
  const auto& k = Kit();
  const auto& s = GrafikSchirm();
  return {std::max(k.bereich_x1, 0), std::max(k.bereich_y1, 0),
          std::min({k.bereich_x2, k.breite - 1, s.breite - 1}),
          std::min({k.bereich_y2, k.hoehe - 1, s.hoehe - 1})};
}

// The per-pixel form of the switch in ZeichenZeichnen's eight-pixel path; both must give the same
// result for a mode, or text would change its look where it is clipped.
inline uint8_t Mische(uint8_t alt, bool gesetzt, uint8_t farbe, int modus) {
  switch (modus) {
    case 0:
      return gesetzt ? farbe : 0;
    case 1:
      return gesetzt ? farbe : alt;
    case 2:
      return gesetzt ? static_cast<uint8_t>(alt ^ farbe) : alt;
    default:
      return gesetzt ? static_cast<uint8_t>(alt | farbe) : alt;
  }
}

// One character cell with its top left at device pixel (x0, y0).
void ZeichenZeichnen(const KitSchrift& f, uint8_t c, int x0, int y0, const Clip& clip) {
  const auto& k = Kit();
  auto& schirm = GrafikSchirm();
  const int vx = k.vergroesserung_x, vy = k.vergroesserung_y;
  const int zb = f.breite * vx, zh = f.hoehe * vy;
  if (x0 > clip.x2 || y0 > clip.y2 || x0 + zb <= clip.x1 || y0 + zh <= clip.y1) return;
  const uint8_t* g = f.glyphen.data() + static_cast<size_t>(c) * f.bytes_pro_glyphe;
  const uint8_t farbe = static_cast<uint8_t>(k.farbe);
  const int modus = k.darstellung_b;
  // The fast path writes eight bytes per row without testing the clip, so the whole magnified cell
  // must lie inside it.
  const bool ganz =
      x0 >= clip.x1 && y0 >= clip.y1 && x0 + zb - 1 <= clip.x2 && y0 + zh - 1 <= clip.y2;
  // At this width and magnification one glyph byte is exactly one screen row. The product below
  // repeats the colour in each byte without a carry, since it is at most 255: colour 15 gives 0x0F
  // eight times.
  if (ganz && f.breite == 8 && vx == 1) {
    // Eight pixels at a time.
    const uint64_t fg = uint64_t{0x0101010101010101} * farbe;
    for (int r = 0; r < f.hoehe; ++r) {
      const uint64_t m = kMasken[g[r]];
      for (int w = 0; w < vy; ++w) {
        uint8_t* p = &schirm.pixel[static_cast<size_t>(y0 + r * vy + w) * schirm.breite + x0];
        uint64_t d;
        // Copied through memcpy because x0 can be any column, so p need not be aligned for a
        // 64-bit access.
        std::memcpy(&d, p, 8);
        switch (modus) {
          case 0:
            d = m & fg;
            break;
          case 1:
            d = (d & ~m) | (m & fg);
            break;
          case 2:
            d ^= m & fg;
            break;
          default:
            d |= m & fg;
            break;
        }
        std::memcpy(p, &d, 8);
      }
    }
    return;
  }
  for (int r = 0; r < f.hoehe; ++r) {
    const uint8_t* zeile = g + r * f.zeilen_bytes;
    for (int w = 0; w < vy; ++w) {
      // Each glyph row fills vy screen rows: with y0 100 and vy 2, row 3 covers 106 and 107.
      int y = y0 + r * vy + w;
      if (y < clip.y1 || y > clip.y2) continue;
      uint8_t* p = &schirm.pixel[static_cast<size_t>(y) * schirm.breite];
      for (int s = 0; s < f.breite; ++s) {
        // Wide glyphs run on into further bytes, top bit first: column 9 is bit 6 of byte 1.
        bool gesetzt = (zeile[s / 8] >> (7 - s % 8)) & 1;
        for (int u = 0; u < vx; ++u) {
          int x = x0 + s * vx + u;
          if (x < clip.x1 || x > clip.x2) continue;
          p[x] = Mische(p[x], gesetzt, farbe, modus);
        }
      }
    }
  }
}

// The characters of the current line for the presenters' record, handed
// over whole at its end. One buffer serves every line (the kit runs on one
// thread).
class ZeilenAufzeichnung {
 public:
  // The buffer is static and shared, so two of these objects must not be alive at once: the second
  // would clear the first one's line.
  ZeilenAufzeichnung() { Zeile().clear(); }
  // Hands over the last line, which has no line break after it to do so.
  ~ZeilenAufzeichnung() { Abgeben(); }
  // The character, when any of its cell is on the screen.
  void Zeichen(uint8_t c, int x, int y, int zb, int zh, int zeilen_x, int stelle,
               const Clip& clip) {
    // The same test as in ZeichenZeichnen, so a cell skipped there is not recorded either.
    if (x > clip.x2 || y > clip.y2 || x + zb <= clip.x1 || y + zh <= clip.y1) return;
    const auto& k = Kit();
    GezeichnetesZeichen z;
    z.zeichen = c;
    z.farbe = static_cast<uint8_t>(k.farbe);
    z.modus = static_cast<uint8_t>(k.darstellung_b);
    z.x = x;
    z.y = y;
    z.breite = zb;
    z.hoehe = zh;
    z.zeilen_x = zeilen_x;
    z.stelle = stelle;
    Zeile().push_back(z);
  }
  void Abgeben() {
    std::vector<GezeichnetesZeichen>& zeile = Zeile();
    ZeichenAufzeichnen(zeile.data(), zeile.size());
    // Emptied after the handover, so the next line starts fresh and the destructor does not pass
    // the same characters again.
    zeile.clear();
  }

 private:
  static std::vector<GezeichnetesZeichen>& Zeile() {
    static std::vector<GezeichnetesZeichen> zeile;
    return zeile;
  }
};

// Draws from device pixel (x, y) on; the cursor ends after the last character.
void TextAb(int x, int y, const char* s) {
  auto& k = Kit();
  // A null text leaves the cursor and the changed flag as they were.
  if (!s) return;
  const KitSchrift& f = AktiveSchrift();
  const int zb = f.breite * k.vergroesserung_x, zh = f.hoehe * k.vergroesserung_y;
  const Clip clip = AktuellerClip();
  const int anfang = x;
  int stelle = 0;
  ZeilenAufzeichnung aufzeichnung;
  for (; *s; ++s) {
    uint8_t c = static_cast<uint8_t>(*s);
    if (c == '\n' || c == '\r') {
      aufzeichnung.Abgeben();
      x = anfang;
      // y is a device row here, so a new line goes down the screen in both coordinate systems.
      if (c == '\n') y += zh;
      stelle = 0;
      continue;
    }
    ZeichenZeichnen(f, c, x, y, clip);
    // stelle counts clipped characters too: if the first two are cut off, the first one recorded
    // has stelle 2.
    aufzeichnung.Zeichen(c, x, y, zb, zh, anfang, stelle++, clip);
    x += zb;
  }
  k.cursor_x = x;
  k.cursor_y = y;
  GrafikSchirm().geaendert = true;
}

}  // namespace
}  // namespace kalmo::platform

namespace kalmo {

using platform::Kit;
using platform::KitFehler;

void setzezeichenparameter(int breite, int hoehe) {
  const auto& f = platform::AktiveSchrift();
  // One cell must fit the driver's size: with the 8x8 font on 640 columns a width factor of 80
  // passes and 81 (648 pixels) fails. On failure both old factors stay.
  if (breite < 1 || hoehe < 1 || breite * f.breite > Kit().breite || hoehe * f.hoehe > Kit().hoehe)
    return KitFehler(GFX_ZEICHENPARAMETER);
  Kit().vergroesserung_x = breite;
  Kit().vergroesserung_y = hoehe;
}

void setzezeichendarstellung(int a, int b) {
  if (a < 0 || a > 1 || b < 0 || b > 3) return KitFehler(GFX_DARSTELLUNG);
  Kit().darstellung_a = a;
  Kit().darstellung_b = b;
}

int zeichenzellenhoehe() {
  return platform::AktiveSchrift().hoehe * Kit().vergroesserung_y;
}
int zeichenzellenbreite() {
  return platform::AktiveSchrift().breite * Kit().vergroesserung_x;
}

void text(int x, int y, const char* s) {
  const auto& k = Kit();
  int px = x + k.versatz_x;
  int py = y - k.versatz_y;
  // The full magnified cell height is needed to find the top row: in system 0 with 480 rows, a
  // 16-row cell at py 0 starts at device row 464.
  platform::TextAb(px, platform::ObereZeile(py, zeichenzellenhoehe()), s);
}

void textxy(int x, int y, const char* s) {
  text(x, y, s);
}

void textaufcursor(const char* s) {
  // The cursor is already a device pixel with the origin offset in it, so neither the offset nor
  // the row conversion is applied again.
  platform::TextAb(Kit().cursor_x, Kit().cursor_y, s);
}

}  // namespace kalmo
