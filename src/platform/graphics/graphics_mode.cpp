#include "platform/graphics/graphics_mode.h"

#include "platform/graphics/graphics_screen.h"

namespace kalmo {

void grafikan() {
  platform::SetzeGrafikModus(true);
}
void grafikaus() {
  platform::SetzeGrafikModus(false);
}

}  // namespace kalmo
