// The two glyph sets of code page 437 the program draws with: 8x16 for the
// text screen in a window, 8x8 for the graphics kit's built-in font. Both are
// compiled in (generated at build time from Debian's console fonts), so no
// font file is needed at run time.
#pragma once
#include <cstdint>

namespace kalmo::platform {

namespace glyphen {
extern const uint8_t k8x16[256 * 16];
extern const uint8_t k8x8[256 * 8];
}  // namespace glyphen

// 256 glyphs of 16 rows, one byte per row, the leftmost pixel the top bit.
inline const uint8_t* Glyphen8x16() {
  return glyphen::k8x16;
}
// 256 glyphs of 8 rows.
inline const uint8_t* Glyphen8x8() {
  return glyphen::k8x8;
}

}  // namespace kalmo::platform
