/*
 * Cuts a text to its field: "ABCDE" becomes "ABC" in four bytes; a size of 0 or less writes
 * nothing.
 */
#include "model/text_fields.h"

#include <cstring>

namespace kalmo {

void TextKopieren(char* ziel, int groesse, const char* quelle) {
  if (groesse <= 0) return;
  size_t n = std::strlen(quelle);
  if (n > static_cast<size_t>(groesse - 1)) n = static_cast<size_t>(groesse - 1);
  std::memcpy(ziel, quelle, n);
  ziel[n] = '\0';
}

}  // namespace kalmo
