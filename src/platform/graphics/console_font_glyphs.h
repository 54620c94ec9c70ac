// The code page 437 glyph sets composed from Debian's console fonts
// (console-data, console-setup-linux). The build runs this once to generate
// the built-in tables; the program itself never reads these files.
#pragma once
#include <cstdint>
#include <string>

namespace kalmo::platform {

inline constexpr int GLYPHEN_8X16_BYTES = 256 * 16;
inline constexpr int GLYPHEN_8X8_BYTES = 256 * 8;

// Fills both sets from the fonts in ordner (default8x16, cp865-8x8 and
// Uni2-VGA8). False with the reason when a file is missing or a glyph of
// code page 437 is in none of them.
bool KonsolenGlyphenLesen(const std::string& ordner, uint8_t* g8x16, uint8_t* g8x8,
                          std::string* fehler);

}  // namespace kalmo::platform
