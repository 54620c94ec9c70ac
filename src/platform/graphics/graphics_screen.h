// The graphics screen in memory: one byte (a colour index) per pixel and a
// palette of 256 entries, sized by the graphics driver. Row 0 is the top.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kalmo::platform {

struct Farbe {
  uint8_t r, g, b;
};

struct GrafikBildschirm {
  int breite = 640;
  int hoehe = 480;
  std::vector<uint8_t> pixel = std::vector<uint8_t>(640 * 480);
  Farbe palette[256];
  bool geaendert = true;

  GrafikBildschirm();
  // New size, all pixels 0; the palette becomes the standard one.
  void Einrichten(int neue_breite, int neue_hoehe);
  void StandardPalette();  // the 16 VGA colours first, then a grey and colour ramp
  uint8_t& At(int x, int y) { return pixel[static_cast<size_t>(y) * breite + x]; }
};

GrafikBildschirm& GrafikSchirm();

// The 16 standard VGA colours, the first entries of the standard palette.
const Farbe* VgaStandardFarben();

// Which screen the presenter shows: false text, true graphics.
bool GrafikModusAktiv();
void SetzeGrafikModus(bool an);

}  // namespace kalmo::platform
