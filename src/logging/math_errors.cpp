/*
 * Turns floating-point errors into counted corrections. A caller clears the flags with MathStart,
 * calculates, and hands the result to MathPruefen, which derives the kind of error and lets
 * matherr correct it.
 */
#include "logging/math_errors.h"

#include <cfenv>
#include <cmath>

#include "logging/error_file.h"
#include "logging/fatal_exit.h"

namespace kalmo {
namespace {
constexpr const char* kModul = "KALALLG";
constexpr int kErlaubteFehler = 20;
int fehler_anzahl = 0;
}  // namespace

int matherr(MathFehler art, double* ergebnis) {
  // This kind is not corrected: ppexit does not return, so result and count stay untouched.
  if (art == MathFehler::ANDERER) ppexit(kModul, __LINE__, PPEXIT_ALLGEMEIN, "Mathematik Error !!");
  *ergebnis = 0.0;
  ++fehler_anzahl;
  printz(kModul, __LINE__,
         "ACHTUNG !! Es ist ein Mathematikfehler aufgetreten, der korregiert wurde !!\n");
  if (fehler_anzahl > kErlaubteFehler) {
    ppexit(kModul, __LINE__, PPEXIT_ALLGEMEIN, "Mehr als 20 Mathematik Error aufgetreten !!");
  }
  return 1;
}

void MathStart() {
  std::feclearexcept(FE_ALL_EXCEPT);
}

double MathPruefen(double ergebnis) {
  int flags = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW);
  // Cleared after reading, so that the next check does not count the same error again.
  std::feclearexcept(FE_ALL_EXCEPT);
  MathFehler art;
  // Several flags can be up at once; the first match names the kind and a single error is counted.
  if (flags & FE_INVALID) {
    art = MathFehler::DOMAIN;
  } else if (flags & FE_DIVBYZERO) {
    art = MathFehler::SING;
  } else if (flags & FE_OVERFLOW) {
    art = MathFehler::OVERFLOW;
  } else if (flags & FE_UNDERFLOW) {
    art = MathFehler::UNDERFLOW;
  } else if (std::isnan(ergebnis)) {
    art = MathFehler::DOMAIN;  // a NaN passed through without raising a flag
  } else if (std::isinf(ergebnis)) {
    art = MathFehler::OVERFLOW;
  } else {
    return ergebnis;
  }
  matherr(art, &ergebnis);
  return ergebnis;
}

int MathFehlerAnzahl() {
  return fehler_anzahl;
}

}  // namespace kalmo
