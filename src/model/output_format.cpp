#include "model/output_format.h"

#include <cctype>
#include <cstring>

namespace kalmo {

bool AusgabeFormatSicher(const char* fmt) {
  int umwandlungen = 0;
  for (const char* p = fmt; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (*p && std::strchr("-+ #0", *p)) ++p;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    if (*p == '.') {
      ++p;
      while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    }
    if (!*p || !std::strchr("feEgG", *p)) return false;
    ++umwandlungen;
  }
  return umwandlungen == 1;
}

}  // namespace kalmo
