// The pieces of the JSON payloads: strings escaped as JSON requires, numbers
// in their shortest exact form, times in ISO 8601.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kalmo {

// Appends the UTF-8 text as a JSON string, quotes included.
void JsonTextAnhaengen(std::string* json, std::string_view utf8);
// Appends the number; null for NaN and the infinities, which JSON lacks.
void JsonZahlAnhaengen(std::string* json, float zahl);
// 2026-12-22T08:24:40.123Z for ms since 1970 (UTC).
std::string IsoZeit(int64_t ms);

// Builds one flat JSON object, key by key.
class JsonObjekt {
 public:
  JsonObjekt& Text(std::string_view schluessel, std::string_view utf8);
  JsonObjekt& Zahl(std::string_view schluessel, float zahl);
  JsonObjekt& Ganzzahl(std::string_view schluessel, int64_t zahl);
  // A value that is JSON already (a nested object or array).
  JsonObjekt& Roh(std::string_view schluessel, std::string_view json);
  std::string Fertig() const { return json_ + "}"; }

 private:
  void Schluessel(std::string_view schluessel);
  std::string json_ = "{";
};

}  // namespace kalmo
