// Starts the historian at start-up, as Kalmo.ini's [Historie] says: the
// writer takes the snapshots from now on and F6 opens the trend view in the
// picture phases.
#pragma once

namespace kalmo {

void HistorieStarten();

}  // namespace kalmo
