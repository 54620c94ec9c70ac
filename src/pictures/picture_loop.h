// A picture phase: the picture shown, a measurement cycle per pass, the
// picture keys, the page keys, the help pictures, the state protocol and the
// sequence control, until Escape brings the menu back.
#pragma once
#include <cstdint>

namespace kalmo {

// n from 0 to 49, or 500 for a phase whose pictures the sequence control
// chooses; any other n returns at once.
void BilderSteuern(uint16_t n);

}  // namespace kalmo
