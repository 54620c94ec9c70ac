// Which picture a key or a page key calls.
#pragma once
#include <cstdint>

namespace kalmo {

// The BildNr of the first picture whose key is the given code, else 51.
uint16_t ifBildTaste(uint16_t taste);
// a itself when picture a is defined; for other a >= 0 the lowest defined
// picture, for a < 0 the highest; 100 when no picture is defined.
uint16_t ifBild(int a);

}  // namespace kalmo
