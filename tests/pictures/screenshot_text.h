// Text drawn with the graphics kit's built-in 8x8 font, read back from a
// screenshot, and the colours it was drawn in.
#pragma once
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "picture_phase_fixture.h"
#include "platform/graphics/builtin_fonts.h"

namespace kalmo::testhilfe {

// The text of one 8x8 character row of a screenshot, read back with the
// built-in font: a cell whose set pixels (those not of the background)
// match a glyph is that character, anything else is '?'.
inline std::string TextZeile(const Schirmfoto& f, int zeile, uint32_t grund) {
  const uint8_t* glyphen = platform::Glyphen8x8();
  std::string t;
  for (int spalte = 0; spalte + 8 <= f.breite; spalte += 8) {
    uint8_t zelle[8];
    for (int r = 0; r < 8; ++r) {
      zelle[r] = 0;
      for (int x = 0; x < 8; ++x)
        if (f.At(spalte + x, zeile * 8 + r) != grund) zelle[r] |= static_cast<uint8_t>(0x80 >> x);
    }
    char c = '?';
    for (int z = 32; z < 256 && c == '?'; ++z) {
      if (std::equal(zelle, zelle + 8, glyphen + z * 8)) c = static_cast<char>(z);
    }
    t += c;
  }
  return t.substr(0, t.find_last_not_of(' ') + 1);
}

// The colours of the set pixels of a character row.
inline std::map<uint32_t, int> Farben(const Schirmfoto& f, int zeile, uint32_t grund) {
  std::map<uint32_t, int> n;
  for (int y = zeile * 8; y < zeile * 8 + 8; ++y)
    for (int x = 0; x < f.breite; ++x)
      if (f.At(x, y) != grund) ++n[f.At(x, y)];
  return n;
}

}  // namespace kalmo::testhilfe
