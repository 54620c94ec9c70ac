// The command line is the user's: any words, in any case. The three passes
// over it must not read or write past a word or a field. Words are separated
// by NUL bytes in the input. An empty CNF= or ZEICHEN= name ends the program
// by design; this target's own fatal exit returns to it instead.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_fatal_exit.h"
#include "fuzz_support.h"
#include "model/options.h"
#include "startup/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  using namespace kalmo;
  fuzz::Einrichten();
  std::vector<std::string> woerter(1, "kalmo");
  std::string wort;
  for (size_t i = 0; i < groesse; ++i) {
    if (daten[i] == 0) {
      woerter.push_back(wort);
      wort.clear();
    } else {
      wort += static_cast<char>(daten[i]);
    }
  }
  woerter.push_back(wort);
  std::vector<char*> argv;
  for (std::string& w : woerter) argv.push_back(w.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(woerter.size());
  try {
    CnfNameAusKommandozeile(argc, argv.data());
    if (SchalterAuswerten(argc, argv.data()) == 0) ZeichensatzUndTreiber(argc, argv.data());
  } catch (const FatalesEnde& e) {
    if (e.art != PPEXIT_ALLGEMEIN) std::abort();
  }
  if (StartBild > 50) std::abort();
  return 0;
}
