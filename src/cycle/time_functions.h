// The time stamp of the current cycle and the time functions.
#pragma once
#include <ctime>

namespace kalmo {

// Local time of the last Zeit() call; every log and archive line uses it.
extern struct tm ZeitHeute;

void Zeit();
// Zeit, then the time in row 0 of the text screen from column 56, where the
// main menu keeps its clock.
void ZeitAusgabe();
// Zeit, then the time on the picture, in the colour and size in force.
void ZeitIGAusgabe();

}  // namespace kalmo
