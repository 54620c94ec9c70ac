// The fatal exit of the targets whose readers end the program by design on
// some inputs: it throws instead, back into the target, so the fuzzer goes on.
// Only one target's translation unit includes it.
#pragma once
#include "logging/fatal_exit.h"

namespace kalmo {

struct FatalesEnde {
  int art;
};

bool PpexitLaeuft() {
  return false;
}

void ppexit(const char*, int, int art, const char*) {
  throw FatalesEnde{art};
}

}  // namespace kalmo
