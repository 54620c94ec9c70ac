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
  // Graphics screen: the pieces of KACHEL pixels of a row that differ from
  // what was shown, merged into rectangles in pixels. A new size or palette
  // gives the whole screen. What was shown becomes the screen as it is now.
  void Grafik(const GrafikBildschirm& g, std::vector<Rechteck>* aus);
  // Text screen: the cells that look different (the pointer applied, the
  // cursor with its shape), as rectangles in cells.
  void Text(const TextBildschirm& s, const TextZeiger& zeiger, std::vector<Rechteck>* aus);
  // The next call gives the whole screen.
  void Vergessen();

  static constexpr int KACHEL = 8;  // compared as one 64-bit word
  // Unchanged pieces between two changed ones that are sent with them.
  static constexpr int LUECKE = 2;

 private:
  std::vector<uint8_t> pixel_;
  Farbe palette_[256] = {};
  int breite_ = 0, hoehe_ = 0;
  bool grafik_gueltig_ = false;
  std::vector<uint32_t> zellen_;
  bool text_gueltig_ = false;
  std::vector<uint8_t> markiert_;  // one flag per tile or cell
};

// Rectangles that cover the marked cells of a grid (spalten x zeilen flags,
// row by row): runs in each row, bridging gaps of up to luecke cells, and a
// run joined to every rectangle of the row above that it touches. Few
// rectangles, a little more than the marked cells.
void MarkierteRechtecke(const std::vector<uint8_t>& markiert, int spalten, int zeilen, int luecke,
                        std::vector<Rechteck>* aus);

}  // namespace kalmo::platform
