// The trend chart as a PNG file (kalmo-history plot).
#pragma once
#include <string>

#include "outputs/historian/trend_chart.h"

namespace kalmo {

// False and *fehler when the file cannot be written.
bool TrendPngSchreiben(const std::string& datei, const TrendDaten& d, int breite, int hoehe,
                       std::string* fehler);

}  // namespace kalmo
