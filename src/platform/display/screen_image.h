// The screens as pictures: the text screen drawn with the 8x16 glyphs
// (640x400 pixels), the graphics screen through its palette; written as PNG
// (screenshot) or, for the text screen, as 25 lines of UTF-8 (textshot).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/text_screen.h"
#include "platform/graphics/graphics_screen.h"

namespace kalmo::platform {

inline constexpr int GLYPH_BREITE = 8;
inline constexpr int GLYPH_HOEHE = 16;

struct RgbBild {
  int breite = 0;
  int hoehe = 0;
  std::vector<uint32_t> pixel;  // 0x00RRGGBB, row by row from the top
  uint32_t At(int x, int y) const { return pixel[static_cast<size_t>(y) * breite + x]; }
};

// The colour of a VGA attribute's foreground (low nibble) or background
// (high nibble; bit 7 counts as the bright half, not as blinking).
uint32_t VgaFarbe(int index);

// A cell as the screen shows it, with the text-mode pointer's masks applied
// when the pointer stands on it.
struct TextZeiger {
  bool an = false;
  int spalte = 0, zeile = 0;
  uint16_t bildmaske = 0xFFFF, zeigermaske = 0;
};
TextZelle ZelleMitZeiger(const TextBildschirm& s, int spalte, int zeile, const TextZeiger& z);
// The text-mode pointer as the mouse state has it now.
TextZeiger TextZeigerDerMaus();

void TextSchirmMalen(const TextBildschirm& s, const TextZeiger& zeiger, RgbBild* bild);
// One cell with its glyph into a picture of the text screen's size.
void TextZelleMalen(const TextZelle& z, int spalte, int zeile, RgbBild* bild);
void GrafikSchirmMalen(const GrafikBildschirm& g, RgbBild* bild);
// The screen shown now (graphics or text), without pointers.
void AktuellenSchirmMalen(RgbBild* bild);

std::string TextSchirmUtf8(const TextBildschirm& s);

// The picture as a PNG file in memory (8-bit RGB).
bool PngKodieren(const RgbBild& bild, std::vector<uint8_t>* png_daten);
bool PngSchreiben(const char* datei, const RgbBild& bild);
bool ScreenshotSchreiben(const char* datei);
bool TextshotSchreiben(const char* datei);

}  // namespace kalmo::platform
