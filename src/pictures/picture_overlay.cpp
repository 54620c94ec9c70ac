/*
 * Keeps a list of key and view pairs that registration fills and the picture loop searches when a
 * key calls no picture.
 */
#include "pictures/picture_overlay.h"

#include <utility>
#include <vector>

namespace kalmo {
namespace {

// Built on first use, so registering works even during static initialization.
std::vector<std::pair<uint16_t, BildUeberlagerung*>>& Ansichten() {
  static std::vector<std::pair<uint16_t, BildUeberlagerung*>> ansichten;
  return ansichten;
}

}  // namespace

void UeberlagerungAnmelden(uint16_t taste, BildUeberlagerung* ansicht) {
  if (!ansicht || UeberlagerungZurTaste(taste)) return;
  Ansichten().emplace_back(taste, ansicht);
}

BildUeberlagerung* UeberlagerungZurTaste(uint16_t taste) {
  for (const auto& [t, a] : Ansichten())
    if (t == taste) return a;
  return nullptr;
}

void UeberlagerungenVergessen() {
  Ansichten().clear();
}

}  // namespace kalmo
