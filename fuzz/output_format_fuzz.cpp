// A channel's output format comes from the channel list. The check must pass
// only formats that the C library runs safely and in bounded memory, and any
// value must then format in full. Input: the format text up to the first NUL,
// then eight bytes of the value.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/output_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  using namespace kalmo;
  const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(daten, 0, groesse));
  const size_t laenge = nul ? static_cast<size_t>(nul - daten) : groesse;
  if (laenge > 64) return 0;  // a field of the channel list holds no more
  const std::string format(reinterpret_cast<const char*>(daten), laenge);
  double wert = 0;
  if (nul && groesse - laenge - 1 >= sizeof wert) std::memcpy(&wert, nul + 1, sizeof wert);
  if (!AusgabeFormatSicher(format.c_str())) return 0;
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  const int n = std::snprintf(nullptr, 0, format.c_str(), wert);
  if (n < 0) std::abort();  // a checked format that the library refuses
  std::vector<char> text(static_cast<size_t>(n) + 1);
  if (std::snprintf(text.data(), text.size(), format.c_str(), wert) != n) std::abort();
  return 0;
}
