// Text files that hold whole lines only: every line reaches the file when it
// is written (line buffering, so a crash loses nothing written before it),
// and after a failed write the file is cut back to its last complete line,
// so that no half line is left for the next run to write onto.
#pragma once
#include <cstdio>

namespace kalmo::platform {

void ZeilenweiseSchreiben(FILE* f);

// Drops what the stream still holds and cuts the file behind its last line
// end (to nothing when it has none). Only for regular files.
void AufGanzeZeilenKuerzen(FILE* f);

}  // namespace kalmo::platform
