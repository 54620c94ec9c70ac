/*
 * Draws a trend chart into an RGB buffer in memory and saves that buffer as a PNG with libpng.
 * TrendPngSchreiben creates the surface, lets TrendZeichnen paint on it through the TrendFlaeche
 * interface and then hands the finished pixels to libpng in one call. Lines, areas and text all
 * end in Punkt, which does the clipping, so the drawing code may run over the edge.
 */
#include "outputs/historian/history_plot.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/graphics/builtin_fonts.h"
#include "platform/graphics/graphics_screen.h"

namespace kalmo {
namespace {

// RGB pixels in the 16 standard colours; a band's shade is its colour three
// quarters of the way to white.
class PngFlaeche : public TrendFlaeche {
 public:
  // Starts all white, three bytes per pixel and no padding between rows. The cast comes first so
  // that the product is computed in size_t, not int.
  PngFlaeche(int b, int h) : b_(b), h_(h), rgb_(static_cast<size_t>(b) * h * 3, 255) {}
  int Breite() const override { return b_; }
  int Hoehe() const override { return h_; }
  int ZeichenBreite() const override { return 8; }
  int ZeichenHoehe() const override { return 16; }

  // Bresenham's line in integers for every direction: dy is kept negative, and fehler decides
  // whether x, y or both advance. Both end points are drawn, and equal ones give a single pixel.
  void Linie(int x1, int y1, int x2, int y2, int farbe) override {
    const platform::Farbe c = Farbe(farbe, false);
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int fehler = dx + dy;
    for (;;) {
      Punkt(x1, y1, c);
      if (x1 == x2 && y1 == y2) break;
      const int e2 = 2 * fehler;
      if (e2 >= dy) fehler += dy, x1 += sx;
      if (e2 <= dx) fehler += dx, y1 += sy;
    }
  }
  void Flaeche(int x1, int y1, int x2, int y2, int farbe, bool blass) override {
    const platform::Farbe c = Farbe(farbe, blass);
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
      for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) Punkt(x, y, c);
  }
  void Text(int x, int y, const std::string& cp437, int farbe) override {
    const platform::Farbe c = Farbe(farbe, false);
    const uint8_t* g = platform::Glyphen8x16();
    // A glyph is 16 bytes, one per row from the top, with the highest bit as the leftmost pixel.
    for (unsigned char z : cp437) {
      for (int r = 0; r < 16; ++r)
        for (int s = 0; s < 8; ++s)
          if (g[z * 16 + r] & (0x80 >> s)) Punkt(x + s, y + r, c);
      x += 8;
    }
  }
  const std::vector<uint8_t>& Rgb() const { return rgb_; }

 private:
  static platform::Farbe Farbe(int i, bool blass) {
    platform::Farbe c = platform::VgaStandardFarben()[i & 15];
    // Example: a component of 170 becomes 170 + 85 * 3 / 4 = 233, and 0 becomes 191.
    if (blass)
      for (uint8_t* k : {&c.r, &c.g, &c.b}) *k = static_cast<uint8_t>(*k + (255 - *k) * 3 / 4);
    return c;
  }
  void Punkt(int x, int y, platform::Farbe c) {
    if (x < 0 || y < 0 || x >= b_ || y >= h_) return;
    uint8_t* p = &rgb_[(static_cast<size_t>(y) * b_ + x) * 3];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
  }
  int b_, h_;
  std::vector<uint8_t> rgb_;
};

}  // namespace

bool TrendPngSchreiben(const std::string& datei, const TrendDaten& d, int breite, int hoehe,
                       std::string* fehler) {
  PngFlaeche f(breite, hoehe);
  TrendZeichnen(f, d, TrendStil{});
  png_image bild{};
  bild.version = PNG_IMAGE_VERSION;
  bild.width = static_cast<png_uint_32>(breite);
  bild.height = static_cast<png_uint_32>(hoehe);
  bild.format = PNG_FORMAT_RGB;
  // A row stride of 0 tells libpng that the rows follow each other without gaps, as Punkt lays
  // them out.
  if (!png_image_write_to_file(&bild, datei.c_str(), 0, f.Rgb().data(), 0, nullptr)) {
    *fehler = bild.message;
    return false;
  }
  return true;
}

}  // namespace kalmo
