// PC screen fonts (PSF versions 1 and 2, optionally gzip-compressed), the
// format of the console fonts: bitmaps of fixed size with an optional table
// from glyphs to Unicode characters.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kalmo::platform {

struct PsfSchrift {
  int breite = 0;
  int hoehe = 0;
  int anzahl = 0;            // glyphs
  int bytes_pro_glyphe = 0;  // hoehe rows of (breite + 7) / 8 bytes, leftmost pixel the top bit
  std::vector<uint8_t> bitmaps;
  std::unordered_map<char32_t, int> unicode;  // character -> first glyph showing it

  int ZeilenBytes() const { return (breite + 7) / 8; }
  const uint8_t* Glyphe(int index) const {
    return bitmaps.data() + static_cast<size_t>(index) * bytes_pro_glyphe;
  }
  bool Pixel(int index, int x, int y) const {
    return (Glyphe(index)[y * ZeilenBytes() + x / 8] >> (7 - x % 8)) & 1;
  }
  // The glyph of a character through the Unicode table, or -1.
  int IndexFuer(char32_t u) const {
    auto it = unicode.find(u);
    return it == unicode.end() ? -1 : it->second;
  }
};

// Largest font file accepted (a 512-glyph 32x32 font with table is far below).
inline constexpr size_t PSF_MAX_BYTES = 1 << 20;

// False for data that is no PSF font or is cut short.
bool PsfLesen(const uint8_t* daten, size_t laenge, PsfSchrift* schrift);
// Reads a font file (plain or .gz); false when it cannot be read or is none.
bool PsfDateiLesen(const std::string& pfad, PsfSchrift* schrift);

}  // namespace kalmo::platform
