#include "logging/graphics_error_check.h"

#include "logging/error_file.h"
#include "model/options.h"
#include "platform/graphics/graphics_kit.h"

namespace kalmo {

constexpr const char* kModul = "KALALLG";

void FehlerCodeProgramm(const char* modul, int zeile) {
  int nummer = fehlerrueckgabe();
  // Numbers outside the kit's range are left alone.
  if (nummer < 1 || nummer > 268) return;
  if (Test & TEST_T4) printz(modul ? modul : kModul, zeile, "** Grafikfehler:%4i **\n", nummer);
  fehlerruecksetzen();
}

}  // namespace kalmo
