// The time stamp of the current cycle and the time functions.
#pragma once
#include <cstdint>
#include <ctime>

namespace kalmo {

// Local time of the last Zeit() call; every log and archive line uses it.
extern struct tm ZeitHeute;
// The same moment in milliseconds since 1970 (UTC), for the outputs.
extern int64_t ZeitHeuteMs;

void Zeit();
// Zeit, then the time in row 0 of the text screen from column 56, where the
// main menu keeps its clock.
void ZeitAusgabe();

}  // namespace kalmo
