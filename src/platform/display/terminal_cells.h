// The cells of a terminal as the program wants them and as they are on the
// glass, and the escape sequences that bring the glass to the wanted state:
// only the cells that differ are sent, with a cursor move where the next one
// does not follow the last, and a colour change only where the colour
// changes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/graphics_screen.h"

namespace kalmo::platform {

// What colours the terminal shows: none (its own two), the 8 or 16 ANSI
// colours, the 256 of xterm, or any RGB colour.
enum class FarbTiefe { Keine, Acht, Sechzehn, Index256, Echt };

// A colour on the glass: packed 0xRRGGBB for FarbTiefe::Echt, else the
// terminal's colour number; kStandardFarbe is the terminal's own.
inline constexpr int32_t kStandardFarbe = -1;

struct GlasZelle {
  char32_t zeichen = U' ';
  int32_t vorne = kStandardFarbe;
  int32_t hinten = kStandardFarbe;
  bool operator==(const GlasZelle&) const = default;
};

// A cell of a picture sent as sixel or kitty image: it is never printed.
inline constexpr char32_t kBildZeichen = 0xFFFFFFFF;

// The terminal's colour nearest to an RGB colour at the depth.
int32_t GlasFarbe(Farbe f, FarbTiefe tiefe);

class GlasAbgleich {
 public:
  // A new size: nothing of the glass is known, the next Abgleichen sends
  // every cell.
  void Groesse(int spalten, int zeilen);
  // Someone else drew on the glass.
  void Vergessen();
  int Spalten() const { return spalten_; }
  int Zeilen() const { return zeilen_; }
  // Appends to aus what turns the glass into soll (spalten x zeilen cells,
  // row by row). Cells that show an image (kBildZeichen) are taken as shown.
  void Abgleichen(const std::vector<GlasZelle>& soll, FarbTiefe tiefe, std::string* aus);
  // The image was sent anew over the rectangle: its cells show it now.
  void BildGesendet(int links, int oben, int breite, int hoehe);
  // True when a cell that should show the image shows something else.
  bool BildFehlt(const std::vector<GlasZelle>& soll) const;
  // Blanks in the terminal's colours where the image should show and a text
  // still stands.
  void LueckenLeeren(const std::vector<GlasZelle>& soll, std::string* aus);

 private:
  int spalten_ = 0, zeilen_ = 0;
  std::vector<GlasZelle> ist_;
};

}  // namespace kalmo::platform
