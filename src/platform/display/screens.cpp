/*
 * Owns the one text screen, the one graphics screen and the flag that says which of them is shown.
 * Both screens are function-local statics, built at the first call, and callers change them
 * through the returned reference.
 */
#include "platform/display/text_screen.h"
#include "platform/graphics/graphics_screen.h"

namespace kalmo::platform {
namespace {

constexpr Farbe kVgaFarben[16] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

bool grafik_modus = false;

}  // namespace

TextBildschirm& TextSchirm() {
  static TextBildschirm schirm;
  return schirm;
}

GrafikBildschirm::GrafikBildschirm() {
  StandardPalette();
}

void GrafikBildschirm::Einrichten(int neue_breite, int neue_hoehe) {
  breite = neue_breite;
  hoehe = neue_hoehe;
  // Every pixel gets colour 0 and the palette is reset below, so own colours must be set after
  // this call.
  pixel.assign(static_cast<size_t>(breite) * hoehe, 0);
  StandardPalette();
  geaendert = true;
}

void GrafikBildschirm::StandardPalette() {
  for (int i = 0; i < 16; ++i) palette[i] = kVgaFarben[i];
  // 16..31 a grey ramp, then a 6x6x6 colour cube, as 256-colour modes offer.
  for (int i = 0; i < 16; ++i) {
    // Times 17 spreads 0..15 exactly over 0..255.
    uint8_t g = static_cast<uint8_t>(i * 17);
    palette[16 + i] = {g, g, g};
  }
  for (int i = 32; i < 256; ++i) {
    // The cube ends at 247; 248..255 repeat its first eight colours. Index 75 gives k = 43 and the
    // digits 1, 1, 1, so {51, 51, 51}.
    int k = (i - 32) % 216;
    palette[i] = {static_cast<uint8_t>(k / 36 * 51), static_cast<uint8_t>(k / 6 % 6 * 51),
                  static_cast<uint8_t>(k % 6 * 51)};
  }
}

const Farbe* VgaStandardFarben() {
  return kVgaFarben;
}

GrafikBildschirm& GrafikSchirm() {
  static GrafikBildschirm schirm;
  return schirm;
}

bool GrafikModusAktiv() {
  return grafik_modus;
}

void SetzeGrafikModus(bool an) {
  grafik_modus = an;
  // Both are marked, whichever way the switch goes.
  TextSchirm().geaendert = true;
  GrafikSchirm().geaendert = true;
}

}  // namespace kalmo::platform
