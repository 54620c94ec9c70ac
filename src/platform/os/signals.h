// SIGINT, SIGTERM and SIGHUP end the program in order at the next poll.
#pragma once

namespace kalmo::platform {

void SignaleEinrichten();
bool EndeAngefordert();
// The same request from inside the program (a closed window).
void EndeAnfordern();

// Called by every poll and wait: runs the handler once a signal has come.
using EndeHandler = void (*)();
void SetzeEndeHandler(EndeHandler handler);
void EndePruefen();

}  // namespace kalmo::platform
