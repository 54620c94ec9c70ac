// What changed on a screen since a presenter last showed it, as rectangles:
// the presenter converts, scales and sends only those to the glass.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/display/screen_image.h"
#include "platform/display/window_fit.h"

namespace kalmo::platform {

class SchirmAenderungen {
 public:
  // Graphics screen: the tiles of KACHEL x KACHEL pixels that differ from
  // what was shown, merged into rectangles in pixels. A new size or palette
  // gives the whole screen. What was shown becomes the screen as it is now.
  void Grafik(const GrafikBildschirm& g, std::vector<Rechteck>* aus);
  // Text screen: the cells that look different (the pointer applied, the
  // cursor with its shape), as rectangles in cells.
  void Text(const TextBildschirm& s, const TextZeiger& zeiger, std::vector<Rechteck>* aus);
  // The next call gives the whole screen.
  void Vergessen();

  static constexpr int KACHEL = 16;

 private:
  std::vector<uint8_t> pixel_;
  Farbe palette_[256] = {};
  int breite_ = 0, hoehe_ = 0;
  bool grafik_gueltig_ = false;
  std::vector<uint32_t> zellen_;
  bool text_gueltig_ = false;
  std::vector<uint8_t> markiert_;  // one flag per tile or cell
};

// Rectangles of the marked cells of a grid (spalten x zeilen flags, row by
// row): runs in each row, a run continuing the one above with the same
// columns joined to it.
void MarkierteRechtecke(const std::vector<uint8_t>& markiert, int spalten, int zeilen,
                        std::vector<Rechteck>* aus);

}  // namespace kalmo::platform
