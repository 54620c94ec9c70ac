// The values-file reader takes any bytes. A record whose channel is not its
// position ends the program by design; this target links its own fatal exit,
// which returns to the target instead, so the fuzzer goes on after it. Only
// that exit may come: the file always exists, so "cannot be read" is a fault.
#include <cstdlib>

#include "fuzz_fatal_exit.h"
#include "fuzz_support.h"
#include "model/options.h"
#include "sources/values_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  using namespace kalmo;
  if (groesse == 0) return 0;
  fuzz::Einrichten();
  SpeicherInit();
  // The first byte chooses the status words from the file (-x), the echo of
  // every record (-sim) and which source reads it.
  Flag = ((daten[0] & 1) ? FLAG_X : 0) | ((daten[0] & 4) ? FLAG_SIM : 0);
  fuzz::DateiSchreiben("werte.dat", daten + 1, groesse - 1);
  try {
    if (daten[0] & 2) {
      WerteAusFileLaden("werte.dat");
    } else {
      WerteFileEinlesen("werte.dat", WerteFileArt{"FUZZ", true, "Kanal ungleich"});
    }
  } catch (const FatalesEnde& e) {
    if (e.art != PPEXIT_ALLGEMEIN) std::abort();
  }
  return 0;
}
