// The two glyph sets of code page 437 the program draws with: 8x16 for the
// text screen in a window, 8x8 for the graphics kit's built-in font. They come
// from the system's console fonts (Debian's console-data and
// console-setup-linux), read once at first use; KALMO_FONT_DIR names another
// folder holding the same files.
#pragma once
#include <cstdint>

namespace kalmo::platform {

// 256 glyphs of 16 rows, one byte per row, the leftmost pixel the top bit.
const uint8_t* Glyphen8x16();
// 256 glyphs of 8 rows.
const uint8_t* Glyphen8x8();
// False when a font file was missing: the missing glyphs are then blank.
bool GlyphenVollstaendig();

}  // namespace kalmo::platform
