// Math errors of the program's own calculations: the failed result becomes
// 0.0 and is counted; the 21st error ends the program.
#pragma once

namespace kalmo {

enum class MathFehler { DOMAIN, SING, OVERFLOW, UNDERFLOW, TLOSS, PLOSS, ANDERER };

// Replaces *ergebnis by 0.0 and counts; returns 1 (handled).
int matherr(MathFehler art, double* ergebnis);

// Clears the floating-point exception flags before a calculation.
void MathStart();
// After a calculation: a raised exception flag (or a result that is not a
// number) goes through matherr; returns the result to use.
double MathPruefen(double ergebnis);

// Errors corrected since start.
int MathFehlerAnzahl();

}  // namespace kalmo
