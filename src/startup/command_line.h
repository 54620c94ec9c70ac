// The command line: the configuration file's name, the switches into the
// option words, the start picture, the font and the graphics driver.
#pragma once
#include "model/options.h"

namespace kalmo {

// Step 3: every word to capitals in place, the last CNF= names the file.
void CnfNameAusKommandozeile(int argc, char** argv);
// Steps 8 to 11: the option words and the start picture. Returns 1 for the
// usage text (-?), 2 for the test-option text (-??), else 0.
int SchalterAuswerten(int argc, char** argv);
// Steps 12 to 15: font and driver.
void ZeichensatzUndTreiber(int argc, char** argv);

void HilfeAusgeben();
void TestHilfeAusgeben();

}  // namespace kalmo
