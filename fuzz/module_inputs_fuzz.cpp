// The emulated module's inputs file is written by hand or by a test script:
// eight voltages, but any bytes may be there. Every input must give a
// conversion inside the module's range.
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/devices/emulated_module.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  using namespace kalmo;
  fuzz::Einrichten();
  fuzz::DateiSchreiben("eingaben.txt", daten, groesse);
  platform::EmulierterModul modul("EINGABEN.TXT");
  for (int i = 0; i < platform::kModulEingaenge; ++i) {
    if (platform::EmulierterModul::Wandeln(modul.Eingang(i)) > 1023) std::abort();
  }
  return 0;
}
