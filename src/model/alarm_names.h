// The names of alarm events, priorities and states in the journal's exports
// and the broker's messages: lower case, without blanks, the same everywhere
// a program reads them.
#pragma once
#include "model/alarm_types.h"

namespace kalmo {

const char* AlarmEreignisName(AlarmEreignis e);      // kam, quittiert, ging
const char* AlarmPrioritaetName(AlarmPrioritaet p);  // hoch, niedrig
const char* AlarmZustandName(AlarmZustand z);        // normal, unquittiert, ...

}  // namespace kalmo
