/*
 * Defines the pull-down's storage, which starts with just a title and end record.
 */
#include "installation/picture_menu.h"

namespace kalmo {

MNU_ITEM BilderMenue[BILDER_IM_MENUE + 2] = {
    {BILDER_MENUE_ID, "#Bilder", "Es werden die verschiedenen Bilder angezeigt."},
    {0, nullptr, nullptr},
};

}  // namespace kalmo
