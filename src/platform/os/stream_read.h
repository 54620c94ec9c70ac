// Reading a stream that may have to wait for its data (a FIFO, a device)
// without blocking the program: an end request is seen while it waits.
#pragma once
#include <cstdio>

namespace kalmo::platform {

// Reads from then on return at once when no data is there; ZeichenHolen waits.
void OhneBlockierenLesen(FILE* f);

// The next byte of f, waiting for it where it has not come yet. EOF at the
// end, on a read error, and when an end request comes during the wait
// (then *abgebrochen is true).
int ZeichenHolen(FILE* f, bool* abgebrochen);

}  // namespace kalmo::platform
