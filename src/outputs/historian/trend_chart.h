// A trend chart: time axis, value axis with the unit, the limit bands in
// their colours, one line per series and a legend with the current values.
// It draws on any surface that has lines, filled rectangles and text in
// colour numbers: the PNG of kalmo-history and the graphics screen of the
// trend view both use it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "outputs/historian/history_query.h"

namespace kalmo {

class TrendFlaeche {
 public:
  virtual ~TrendFlaeche() = default;
  virtual int Breite() const = 0;
  virtual int Hoehe() const = 0;
  // Coordinates from the upper left corner, both corners included.
  virtual void Linie(int x1, int y1, int x2, int y2, int farbe) = 0;
  // blass: a band's shade behind the lines, where the surface can lighten it.
  virtual void Flaeche(int x1, int y1, int x2, int y2, int farbe, bool blass) = 0;
  // Code page 437 text with its upper left corner at (x, y).
  virtual void Text(int x, int y, const std::string& cp437, int farbe) = 0;
  virtual int ZeichenBreite() const = 0;
  virtual int ZeichenHoehe() const = 0;
};

struct TrendStil {
  int hintergrund = 15, achse = 0, gitter = 7;
  std::vector<int> reihen = {1, 4, 2, 5, 6, 3, 8, 9};
  // Above oig, opg..oig, upg..opg, uig..upg, below uig.
  int band[5] = {12, 14, 10, 9, 13};
  bool baender_flaechig = true;  // else a strip at the value axis and lines
};

struct TrendDaten {
  std::vector<HistorieReihe> reihen;
  std::vector<HistorieKanal> kanaele;  // one per series, same order
  int64_t von_ms = 0, bis_ms = 0;
  std::string titel;  // UTF-8; above the legend
};

void TrendZeichnen(TrendFlaeche& f, const TrendDaten& d, const TrendStil& s);

// The time axis' step for a span: 1 s ... 7 d, about six to ten ticks.
int64_t ZeitSchritt(int64_t spanne_ms);

}  // namespace kalmo
