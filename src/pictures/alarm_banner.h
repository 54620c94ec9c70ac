// The alarm banner: with the display switched on, the top line of the
// picture shows how many alarms wait to be seen and the newest of them. What
// it covers is put back when the last one has been acknowledged.
#pragma once
#include <cstdint>

namespace kalmo {

// After every cycle on picture bild while no view is open over it.
void AlarmBannerNachZyklus(uint16_t bild);

}  // namespace kalmo
