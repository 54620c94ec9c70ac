// The history in the browser: a trend chart drawn by the server as SVG (the
// historian's chart on an SVG surface) and the export of the samples as CSV
// or JSON, as kalmo-history writes them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kalmo {

class HistorieAbfrage;

struct HistorieAnfrage {
  std::vector<std::string> kks;
  int64_t von_ms = 0, bis_ms = 0;
};

// "A,B" and the two times as kalmo-history reads them (default the last
// hour); false and the reason (CP437) for a bad list or time.
bool HistorieAnfrageLesen(const std::string& kks, const std::string& von, const std::string& bis,
                          int64_t jetzt_ms, HistorieAnfrage* a, std::string* fehler);

// The page /trend (CP437): the form, the channels of the history, and the
// chart when codes are given.
std::string TrendSeite(HistorieAbfrage& h, const HistorieAnfrage& a, const std::string& kks_text,
                       const std::string& von_text, const std::string& bis_text);

// The export: json or else CSV (UTF-8).
std::string HistorieExportText(HistorieAbfrage& h, const HistorieAnfrage& a, bool json);

}  // namespace kalmo
