#include "platform/graphics/graphics_mode.h"

#include <algorithm>

#include "platform/graphics/graphics_screen.h"

namespace kalmo {

// Setting the graphics mode starts from an empty screen with the standard
// palette, so nothing of an earlier picture (its edges, its value fields, its
// colours) survives into the next one.
void grafikan() {
  auto& schirm = platform::GrafikSchirm();
  std::fill(schirm.pixel.begin(), schirm.pixel.end(), uint8_t{0});
  schirm.StandardPalette();
  platform::SetzeGrafikModus(true);
}
void grafikaus() {
  platform::SetzeGrafikModus(false);
}

}  // namespace kalmo
