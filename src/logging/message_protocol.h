// The message protocol: a running, appended record of the message channels
// that changed, one line each, under a head per day and per 81 lines.
#pragma once

namespace kalmo {

// Opens the protocol when it is closed, closes it when it is open.
void OpenCloseMeldeProtokoll();
// The lines of this cycle; called by the cycle while mark 302 is set.
void MeldungenInProtokoll();
bool MeldeProtokollOffen();

}  // namespace kalmo
