// The three list readers take any bytes. The first input byte chooses the list.
#include "fuzz_support.h"
#include "installation/definition_lists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  using namespace kalmo;
  if (groesse == 0) return 0;
  fuzz::Einrichten();
  SpeicherInit();
  const char* namen[] = {"DefKKS.kal", "DefKoo.kal", "DefBild.kal"};
  int liste = daten[0] % 3;
  fuzz::DateiSchreiben(namen[liste], daten + 1, groesse - 1);
  switch (liste) {
    case 0:
      KksListeLesen();
      break;
    case 1:
      KooListeLesen();
      break;
    default:
      BilderListeLesen();
      break;
  }
  return 0;
}
