/*
 * Both lookups walk the File table in index order and skip pictures whose Taste is -1.
 */
#include "pictures/picture_choice.h"

#include "model/tables.h"

namespace kalmo {

uint16_t ifBildTaste(uint16_t taste) {
  // Cast to 16 bits, a Taste of -1 would match the code 65535; the second test prevents that.
  for (const FileSatz* f : File)
    if (static_cast<uint16_t>(f->Taste) == taste && f->Taste != -1)
      return static_cast<uint16_t>(f->BildNr);
  return BILD_OHNE_TASTE;
}

uint16_t ifBild(int a) {
  if (a >= 0 && a < MAX_FILES && File[a]->Taste != -1) return static_cast<uint16_t>(a);
  if (a >= 0) {
    for (int p = 0; p < MAX_FILES; ++p)
      if (File[p]->Taste != -1) return static_cast<uint16_t>(p);
  } else {
    for (int p = MAX_FILES - 1; p >= 0; --p)
      if (File[p]->Taste != -1) return static_cast<uint16_t>(p);
  }
  return KEIN_BILD_DEFINIERT;
}

}  // namespace kalmo
