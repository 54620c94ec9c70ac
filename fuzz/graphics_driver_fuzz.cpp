// The graphics driver file reader takes any bytes. A file it accepts gives a
// screen of its size that can be drawn on to its last pixel.
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/graphics/graphics_kit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  using namespace kalmo;
  fuzz::Einrichten();
  fuzz::DateiSchreiben("FUZZ.GTR", daten, groesse);
  int ergebnis = installiere("FUZZ.GTR");
  if (ergebnis == -2) return 0;
  if (ergebnis != 0) std::abort();
  if (maxbreite() < 15 || maxhoehe() < 15 || maxfarbe() < 1) std::abort();
  setzefarbe(maxfarbe());
  GrafikBereich b;
  entnehmebereich(&b, maxbreite() - 7, maxhoehe() - 7, maxbreite(), maxhoehe());
  blendebereichein(&b, 0, 0);
  text(maxbreite() - 8, maxhoehe() - 8, "X");
  if (fehlerrueckgabe() != 0) std::abort();
  return 0;
}
