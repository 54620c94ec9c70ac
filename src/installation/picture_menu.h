// The "#Bilder" pull-down, filled from the picture list.
#pragma once
#include "platform/menu/menu_item.h"

namespace kalmo {

inline constexpr int BILDER_IM_MENUE = 20;
inline constexpr uint16_t BILDER_MENUE_ID = 1000;

// Title, up to 20 picture items and the end record.
extern MNU_ITEM BilderMenue[BILDER_IM_MENUE + 2];

}  // namespace kalmo
