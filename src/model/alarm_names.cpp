/*
 * Maps each alarm enum to a fixed lower-case text. The results are string literals, so a caller
 * may keep the pointer and must not free it.
 */
#include "model/alarm_names.h"

namespace kalmo {

const char* AlarmEreignisName(AlarmEreignis e) {
  switch (e) {
    case AlarmEreignis::Kam:
      return "kam";
    case AlarmEreignis::Quittiert:
      return "quittiert";
    case AlarmEreignis::Ging:
      return "ging";
  }
  // Reached only by a number that is none of the enumerators, for instance one cast from a raw
  // byte.
  return "?";
}

const char* AlarmPrioritaetName(AlarmPrioritaet p) {
  return p == AlarmPrioritaet::Hoch ? "hoch" : "niedrig";
}

const char* AlarmZustandName(AlarmZustand z) {
  switch (z) {
    case AlarmZustand::Normal:
      return "normal";
    case AlarmZustand::Unquittiert:
      return "unquittiert";
    case AlarmZustand::Quittiert:
      return "quittiert";
    case AlarmZustand::GegangenUnquittiert:
      return "gegangen_unquittiert";
  }
  return "?";
}

}  // namespace kalmo
