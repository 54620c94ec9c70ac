// The toolkit's stopwatch on the PC's timer tick: 18.2 ticks a second,
// counted from the monotonic clock (so across midnight).
#pragma once
#include <cstdint>

namespace kalmo {

// Mode 0 starts the stopwatch (result 0); mode 1 gives the ticks since.
uint32_t UtlStopUhr(int modus);

// Ticks of the monotonic clock since the program started.
uint32_t BiosTicks();

}  // namespace kalmo
