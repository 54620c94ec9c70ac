/*
 * Builds JSON by appending straight to one string. JsonObjekt starts its buffer with the opening
 * brace; each adding method lets Schluessel write the comma, key and colon, appends the value and
 * returns the object for chaining. Fertig adds the closing brace to a copy, so the buffer itself
 * stays open. Keys are not checked for duplicates.
 */
#include "outputs/mqtt/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace kalmo {

void JsonTextAnhaengen(std::string* json, std::string_view utf8) {
  json->push_back('"');
  for (char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        json->append("\\\"");
        break;
      case '\\':
        json->append("\\\\");
        break;
      case '\n':
        json->append("\\n");
        break;
      case '\r':
        json->append("\\r");
        break;
      case '\t':
        json->append("\\t");
        break;
      default:
        if (b < 0x20) {
          char u[8];
          std::snprintf(u, sizeof u, "\\u%04x", b);
          json->append(u);
        } else {
          json->push_back(c);
        }
    }
  }
  json->push_back('"');
}

void JsonZahlAnhaengen(std::string* json, float zahl) {
  if (!std::isfinite(zahl)) {
    json->append("null");
    return;
  }
  char puffer[32];
  // to_chars ignores the locale, so the decimal point stays a point, and it writes no terminator,
  // hence the append by range.
  auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, zahl);
  json->append(puffer, fehler == std::errc() ? ende : puffer);
}

std::string IsoZeit(int64_t ms) {
  int64_t sekunden = ms / 1000;
  int64_t rest = ms % 1000;
  // Division truncates towards zero, so times before 1970 need a borrow: -1 ms gives 0 s and -1
  // ms, corrected to -1 s and 999 ms.
  if (rest < 0) {
    rest += 1000;
    --sekunden;
  }
  const auto t = static_cast<std::time_t>(sekunden);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char puffer[80];
  std::snprintf(puffer, sizeof puffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                static_cast<int>(rest));
  return puffer;
}

void JsonObjekt::Schluessel(std::string_view schluessel) {
  // A size of 1 is the opening brace alone, so the first key gets no comma.
  if (json_.size() > 1) json_.push_back(',');
  JsonTextAnhaengen(&json_, schluessel);
  json_.push_back(':');
}

JsonObjekt& JsonObjekt::Text(std::string_view schluessel, std::string_view utf8) {
  Schluessel(schluessel);
  JsonTextAnhaengen(&json_, utf8);
  return *this;
}

JsonObjekt& JsonObjekt::Zahl(std::string_view schluessel, float zahl) {
  Schluessel(schluessel);
  JsonZahlAnhaengen(&json_, zahl);
  return *this;
}

JsonObjekt& JsonObjekt::Ganzzahl(std::string_view schluessel, int64_t zahl) {
  Schluessel(schluessel);
  json_.append(std::to_string(zahl));
  return *this;
}

JsonObjekt& JsonObjekt::Roh(std::string_view schluessel, std::string_view json) {
  Schluessel(schluessel);
  // Goes in unescaped and unchecked; text that is not valid JSON would spoil the whole object.
  json_.append(json);
  return *this;
}

}  // namespace kalmo
