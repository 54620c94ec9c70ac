// The start of the alarm handling: its settings from section [Alarme] of
// Kalmo.ini, the alarm list on F7 in every picture phase.
#pragma once

#include "cycle/alarm_evaluation.h"
#include "outputs/common/ini_settings.h"

namespace kalmo {

// The settings of [Alarme]: aus, warnungen, ausnahmen (KKS codes separated
// by blanks, commas or semicolons; a blank within a code written as an
// underscore), ton, anzeige, flattern. The channel list
// must be read, for the KKS codes.
AlarmEinstellungen AlarmEinstellungenLesen(const IniDatei& datei);
// Sets the alarm handling up from Kalmo.ini; while it is on, F7 opens the
// alarm list over the picture.
void AlarmeStarten();

}  // namespace kalmo
