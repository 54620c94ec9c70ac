// The two dumps of the tables: paged on the screen, and into the error file.
#pragma once

namespace kalmo {

void SpeicherTestAusgabe();
void SpeicherTest();

}  // namespace kalmo
