// The printer device PRN: a path or a command named by KALMO_PRN.
#pragma once
#include <cstdio>

namespace kalmo::platform {

// Null when no printer is configured or it cannot be opened.
FILE* DruckerOeffnen();
// 0 on success.
int DruckerSchliessen(FILE* f);

}  // namespace kalmo::platform
