// The table fields are fixed-size, zero-terminated texts.
#pragma once

namespace kalmo {

// Copies at most groesse-1 bytes of quelle and terminates.
void TextKopieren(char* ziel, int groesse, const char* quelle);

}  // namespace kalmo
