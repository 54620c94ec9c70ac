#include "cycle/alarm_state_machine.h"

namespace kalmo {

AlarmZustand AlarmFolgezustand(AlarmZustand z, AlarmEreignis e) {
  switch (e) {
    case AlarmEreignis::Kam:
      // Coming again before it was seen is still one thing to see; an
      // acknowledged alarm that is still there cannot come again.
      return z == AlarmZustand::Quittiert ? z : AlarmZustand::Unquittiert;
    case AlarmEreignis::Quittiert:
      if (z == AlarmZustand::Unquittiert) return AlarmZustand::Quittiert;
      if (z == AlarmZustand::GegangenUnquittiert) return AlarmZustand::Normal;
      return z;
    case AlarmEreignis::Ging:
      if (z == AlarmZustand::Unquittiert) return AlarmZustand::GegangenUnquittiert;
      if (z == AlarmZustand::Quittiert) return AlarmZustand::Normal;
      return z;
  }
  return z;
}

}  // namespace kalmo
