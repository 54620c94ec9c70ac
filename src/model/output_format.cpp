#include "model/output_format.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace kalmo {
namespace {

constexpr int kMaxZiffern = 3;

// Reads at most kMaxZiffern digits at *p into *zahl; false for more.
bool ZiffernLesen(const char** p, int* zahl) {
  int n = 0;
  *zahl = 0;
  while (std::isdigit(static_cast<unsigned char>(**p))) {
    if (++n > kMaxZiffern) return false;
    *zahl = *zahl * 10 + (**p - '0');
    ++*p;
  }
  return true;
}

struct Umwandlung {
  int breite = 0;
  int genauigkeit = 0;
};

// Walks fmt; false unless it holds exactly one safe conversion, whose field
// sizes go to *u.
bool FormatZerlegen(const char* fmt, Umwandlung* u) {
  int umwandlungen = 0;
  for (const char* p = fmt; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (*p && std::strchr("-+ #0", *p)) ++p;
    if (!ZiffernLesen(&p, &u->breite)) return false;
    if (*p == '.') {
      ++p;
      if (!ZiffernLesen(&p, &u->genauigkeit)) return false;
    }
    if (!*p || !std::strchr("feEgG", *p)) return false;
    ++umwandlungen;
  }
  return umwandlungen == 1;
}

// The longest text of a double without width and precision: 309 integer
// digits of %f, sign, point, and an exponent; with room to spare.
constexpr size_t kZahlReserve = 330;

}  // namespace

bool AusgabeFormatSicher(const char* fmt) {
  Umwandlung u;
  return FormatZerlegen(fmt, &u);
}

std::string AusgabeFormatieren(const char* fmt, double wert) {
  Umwandlung u;
  if (!FormatZerlegen(fmt, &u)) fmt = STANDARD_AUSGABE;
  std::string text(std::strlen(fmt) + static_cast<size_t>(u.breite) +
                       static_cast<size_t>(u.genauigkeit) + kZahlReserve,
                   '\0');
  int n = std::snprintf(text.data(), text.size(), fmt, wert);
  text.resize(n < 0 ? 0 : std::min(static_cast<size_t>(n), text.size() - 1));
  return text;
}

}  // namespace kalmo
