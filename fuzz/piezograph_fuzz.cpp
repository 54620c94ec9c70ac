// The recorder reply parser takes any bytes; the serial line delivers what it
// likes. Record 0 is never written.
#include <cstdlib>
#include <string_view>

#include "sources/piezograph.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  using namespace kalmo;
  PiezoAntwort a =
      PiezoAntwortAuswerten(std::string_view(reinterpret_cast<const char*>(daten), groesse));
  if (a.wert[0] != 0.0f) std::abort();
  return 0;
}
