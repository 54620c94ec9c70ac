// The life of one alarm: it comes unacknowledged, is acknowledged while it is
// there or after it has gone, and is back to normal once it has gone and been
// seen. Normal means it leaves the alarm list.
#pragma once

#include "model/alarm_types.h"

namespace kalmo {

// The state after the event. An event that does not apply (acknowledging
// what is acknowledged, going when gone) leaves the state as it is.
AlarmZustand AlarmFolgezustand(AlarmZustand z, AlarmEreignis e);

// Whether the alarm still needs to be seen.
inline bool AlarmUnquittiert(AlarmZustand z) {
  return z == AlarmZustand::Unquittiert || z == AlarmZustand::GegangenUnquittiert;
}

}  // namespace kalmo
