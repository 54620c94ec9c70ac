// The check after a graphics kit call: a pending kit error is logged (-t4)
// and cleared.
#pragma once

namespace kalmo {

void FehlerCodeProgramm(const char* modul, int zeile);

}  // namespace kalmo
