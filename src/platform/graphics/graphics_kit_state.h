// The graphics kit's own state, shared by its source files only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/graphics_screen.h"

namespace kalmo::platform {

struct KitSchrift {
  std::string name;  // base name in capitals
  int breite = 8;
  int hoehe = 8;
  int zeilen_bytes = 1;
  int bytes_pro_glyphe = 8;
  // Glyph bitmaps for the 256 CP437 codes, leftmost pixel the top bit.
  std::vector<uint8_t> glyphen;
};

struct KitZustand {
  // Driver.
  bool installiert = false;
  int breite = 640;
  int hoehe = 480;
  int farben = 16;
  int klasse = 6;
  // Settings.
  int fehler = 0;
  int farbe = 15;
  int system = 0;
  int bereich_x1 = 0, bereich_y1 = 0, bereich_x2 = 639, bereich_y2 = 479;  // device rows
  int versatz_x = 0, versatz_y = 0;
  int vergroesserung_x = 1, vergroesserung_y = 1;
  int darstellung_a = 1, darstellung_b = 0;
  int deckung = 0;
  int cursor_x = 0, cursor_y = 0;  // device pixel of the next character's top left
  // Fonts: index 0 is the built-in 8x8 set.
  std::vector<KitSchrift> schriften;
  int aktiv = 0;
  // PCX conversion.
  bool konvertierung = false;
  uint8_t tabelle[256] = {};
};

KitZustand& Kit();
inline void KitFehler(int nummer) {
  Kit().fehler = nummer;
}
const KitSchrift& AktiveSchrift();
// The built-in set and no loaded fonts (a new driver).
void SchriftenZuruecksetzen();

// Device row of a point's y in the current system, and of the far edge of
// something h pixels tall anchored there.
inline int GeraeteZeile(int y) {
  return Kit().system == 0 ? Kit().hoehe - 1 - y : y;
}
// Top device row of something h rows tall anchored at y.
inline int ObereZeile(int y, int h) {
  return Kit().system == 0 ? Kit().hoehe - 1 - y - (h - 1) : y;
}

}  // namespace kalmo::platform
