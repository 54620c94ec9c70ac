// The configuration reader takes any bytes.
#include "fuzz_support.h"
#include "model/text_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  using namespace kalmo;
  fuzz::Einrichten();
  fuzz::DateiSchreiben("Kalmo.cnf", daten, groesse);
  // Set again for every input: Einrichten does it only once, and the previous input's values would
  // otherwise carry over.
  CnfVoreinstellungen();
  TextKopieren(p_cnf_file, sizeof p_cnf_file, "Kalmo.cnf");
  CnfLesenOderAnlegen();
  return 0;
}
