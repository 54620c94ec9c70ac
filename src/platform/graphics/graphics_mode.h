// Switching between text mode and graphics mode: the presenter shows the
// graphics screen while graphics mode is on.
#pragma once

namespace kalmo {

void grafikan();  // clears the screen and sets the standard palette
void grafikaus();

}  // namespace kalmo
