/*
 * Defines the two option words; Flag starts empty, Test with TEST_MAUS set.
 */
#include "startup/options.h"

namespace kalmo {

uint16_t Flag = 0;
uint16_t Test = TEST_MAUS;

}  // namespace kalmo
