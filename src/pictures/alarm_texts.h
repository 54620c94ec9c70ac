// How an alarm entry reads on the screen: its time, its value with the unit
// or the message's on/off text, its priority and state, and the colour of
// the band it came in.
#pragma once
#include <cstdint>
#include <string>

#include "model/alarm_types.h"

namespace kalmo {

// "hh:mm:ss" of the local time.
std::string AlarmUhrzeit(int64_t ms);
// A measured value in the channel's format with its unit; a message's on
// text while it is there, its off text once it has gone.
std::string AlarmWertText(const AlarmEintrag& e);
const char* AlarmPrioritaetText(AlarmPrioritaet p);
// The state as the operator reads it; the list's column is narrow, so a gone
// but unseen alarm is abbreviated unless ausgeschrieben.
const char* AlarmZustandText(AlarmZustand z, bool ausgeschrieben = false);
// The colour of the channel's band on picture bild: the colours of its value
// field there, else the standard colours of a field.
int AlarmBandFarbe(const AlarmEintrag& e, uint16_t bild);

}  // namespace kalmo
