/*
 * Draws a complete chart in one call, from the back to the front: background, grid and labels,
 * limit bands, axes, then the series with their legend. The value range is settled first, because
 * the two mappings from value and time to pixels depend on it and all later steps go through them.
 * The series share one value axis, and the bands come from a single channel. Nothing is kept
 * between calls.
 */
#include "outputs/historian/trend_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "model/status_bits.h"
#include "outputs/historian/history_export.h"
#include "platform/os/cp437.h"

namespace kalmo {
namespace {

struct Bereich {
  int x0, y0, x1, y1;  // the plot inside the axes
};

// Rounds the raw step up to 1, 2, 5 or 10 times a power of ten. A span of 110 with 6 steps gives
// 18.3 raw, a power of 10 and so a step of 20. The span must be above zero because of the
// logarithm.
double SchoenerSchritt(double spanne, int ziel) {
  const double roh = spanne / ziel;
  const double zehner = std::pow(10.0, std::floor(std::log10(roh)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (roh <= m * zehner) return m * zehner;
  return 10 * zehner;
}

std::string ZeitMarke(int64_t ms, int64_t schritt) {
  const time_t t = static_cast<time_t>(ms / 1000);
  struct tm tm {};
  localtime_r(&t, &tm);
  char b[32];
  if (schritt >= 24 * 3600 * 1000LL) {
    std::strftime(b, sizeof b, "%d.%m.", &tm);
  } else if (schritt < 60 * 1000) {
    std::strftime(b, sizeof b, "%H:%M:%S", &tm);
  } else {
    std::strftime(b, sizeof b, "%H:%M", &tm);
  }
  return b;
}

// The first tick at or after ms for a step, on local time's round marks.
int64_t ErsteMarke(int64_t ms, int64_t schritt) {
  const time_t t = static_cast<time_t>(ms / 1000);
  struct tm tm {};
  localtime_r(&t, &tm);
  // Rounding happens in local time and is then undone. At UTC+1 with a 6 h step, 02:00 UTC is
  // 03:00 local, goes up to 06:00 local and returns as 05:00 UTC.
  const int64_t versatz = static_cast<int64_t>(tm.tm_gmtoff) * 1000;
  const int64_t lokal = ms + versatz;
  int64_t m = (lokal / schritt) * schritt;
  if (m < lokal) m += schritt;
  return m - versatz;
}

std::string WertText(double w, double schritt) {
  char b[32];
  // As many decimals as the step needs: 0.05 gives 1.3, rounded up to 2; steps from 1 upward need
  // none.
  const int stellen = schritt >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(schritt)));
  std::snprintf(b, sizeof b, "%.*f", std::min(stellen, 6), w);
  return b;
}

}  // namespace

// The division drops the remainder, so a step passes while fewer than nine whole steps fit. One
// hour holds 12 steps of 5 min, too many, but 6 of 10 min, so 10 min is taken. Longer spans than
// the table covers get 7 days.
int64_t ZeitSchritt(int64_t spanne_ms) {
  static const int64_t schritte[] = {1000,           2000,       5000,           10000,
                                     15000,          30000,      60000,          120000,
                                     300000,         600000,     900000,         1800000,
                                     3600000,        7200000,    3 * 3600000LL,  6 * 3600000LL,
                                     12 * 3600000LL, 86400000LL, 2 * 86400000LL, 7 * 86400000LL};
  for (int64_t s : schritte)
    if (spanne_ms / s <= 8) return s;
  return 7 * 86400000LL;
}

void TrendZeichnen(TrendFlaeche& f, const TrendDaten& d, const TrendStil& s) {
  const int zb = f.ZeichenBreite(), zh = f.ZeichenHoehe();
  const int zeilen_legende = static_cast<int>(d.reihen.size()) + (d.titel.empty() ? 0 : 1);
  // The left margin holds the value labels, the top one the legend plus two text lines for unit
  // and time span, the bottom one the time labels.
  const Bereich b{zb * 9, zh * zeilen_legende + zh * 2, f.Breite() - zb * 2 - 1,
                  f.Hoehe() - zh * 2 - 4};
  f.Flaeche(0, 0, f.Breite() - 1, f.Hoehe() - 1, s.hintergrund, false);
  // Too small a plot or an empty time span leaves just the background; this also keeps the divisor
  // in X above zero.
  if (b.x1 - b.x0 < 20 || b.y1 - b.y0 < 20 || d.bis_ms <= d.von_ms) return;

  // The value range: every point, and the limits of the first measured
  // channel so that its bands show.
  double lo = INFINITY, hi = -INFINITY;
  for (const HistorieReihe& r : d.reihen)
    for (const HistoriePunkt& p : r.punkte)
      if (std::isfinite(p.wert))
        lo = std::min(lo, double{p.wert}), hi = std::max(hi, double{p.wert});
  const HistorieKanal* band = nullptr;
  for (const HistorieKanal& k : d.kanaele)
    if (!band && k.typ != TYP_MELDUNG && k.typ != 0) band = &k;
  if (band) {
    lo = std::min(lo, double{band->uig});
    hi = std::max(hi, double{band->oig});
  }
  // Without a finite value or a band the range is still infinite, and 0 to 1 keeps the axis
  // drawable.
  if (!std::isfinite(lo) || !std::isfinite(hi)) lo = 0, hi = 1;
  // A flat series would make Y divide by zero. A constant 50 becomes 49 to 51, and the 5 % margin
  // then makes it 48.9 to 51.1.
  if (hi - lo < 1e-9) lo -= 1, hi += 1;
  const double rand = (hi - lo) * 0.05;
  lo -= rand;
  hi += rand;

  auto Y = [&](double w) {
    const double y = b.y1 - (w - lo) / (hi - lo) * (b.y1 - b.y0);
    // Clamped before rounding, so that a value far outside the range still fits an int.
    return static_cast<int>(std::lround(std::clamp(y, -1e6, 1e6)));
  };
  auto X = [&](int64_t t) {
    return b.x0 + static_cast<int>(static_cast<double>(t - d.von_ms) * (b.x1 - b.x0) /
                                   static_cast<double>(d.bis_ms - d.von_ms));
  };
  auto Klemmen = [&](int y) { return std::clamp(y, b.y0, b.y1); };

  // Value axis with the unit, time axis with local times.
  const double vs = SchoenerSchritt(hi - lo, 6);
  // Ticks are counted as whole multiples of the step, so rounding errors do not add up. For -5 to
  // 105 and a step of 20 they run from 0 to 100.
  const long erste = std::lround(std::ceil(lo / vs));
  for (long i = erste; i * vs <= hi && i - erste < 100; ++i) {
    const double w = static_cast<double>(i) * vs;
    const int y = Y(w);
    f.Linie(b.x0, y, b.x1, y, s.gitter);
    const std::string t = WertText(std::abs(w) < vs / 1e6 ? 0 : w, vs);
    // The text ends six pixels left of the axis, which leaves room for the five-pixel band strip.
    f.Text(b.x0 - 6 - zb * static_cast<int>(t.size()), y - zh / 2, t, s.achse);
  }
  const int64_t ts = ZeitSchritt(d.bis_ms - d.von_ms);
  for (int64_t t = ErsteMarke(d.von_ms, ts); t <= d.bis_ms; t += ts) {
    const int x = X(t);
    f.Linie(x, b.y0, x, b.y1, s.gitter);
    f.Linie(x, b.y1, x, b.y1 + 3, s.achse);
    const std::string m = ZeitMarke(t, ts);
    f.Text(x - zb * static_cast<int>(m.size()) / 2, b.y1 + 5, m, s.achse);
  }
  // The bands: above oig, opg..oig, upg..opg, uig..upg, below uig.
  if (band) {
    const int grenzen[] = {b.y0,
                           Klemmen(Y(band->oig)),
                           Klemmen(Y(band->opg)),
                           Klemmen(Y(band->upg)),
                           Klemmen(Y(band->uig)),
                           b.y1};
    for (int i = 0; i < 5; ++i) {
      // Limits that coincide or fall on the same pixel leave no height for the band between them.
      if (grenzen[i + 1] <= grenzen[i]) continue;
      if (s.baender_flaechig) {
        f.Flaeche(b.x0, grenzen[i], b.x1, grenzen[i + 1], s.band[i], true);
      } else {
        f.Flaeche(b.x0 - 5, grenzen[i], b.x0 - 1, grenzen[i + 1], s.band[i], false);
      }
    }
    // The limits as lines in the colour of the band beyond them.
    if (!s.baender_flaechig) {
      // Upper limits take the colour of the band above, lower ones that of the band below, so the
      // normal band's colour, index 2, does not appear here.
      const int linien[4][2] = {{grenzen[1], s.band[0]},
                                {grenzen[2], s.band[1]},
                                {grenzen[3], s.band[3]},
                                {grenzen[4], s.band[4]}};
      for (const auto& l : linien)
        if (l[0] > b.y0 && l[0] < b.y1) f.Linie(b.x0, l[0], b.x1, l[0], l[1]);
    }
  }

  f.Linie(b.x0, b.y0, b.x0, b.y1, s.achse);
  f.Linie(b.x0, b.y1, b.x1, b.y1, s.achse);
  if (band) f.Text(zb / 2, b.y0 - zh - 2, platform::Utf8ZuCp437(band->einheit), s.achse);
  char spanne[64];
  // The step passed to ZeitMarke just picks the format: a day gives the date, a minute the clock
  // time, as in "05.03. - 14:30".
  std::snprintf(spanne, sizeof spanne, "%s - %s", ZeitMarke(d.von_ms, 86400000LL).c_str(),
                ZeitMarke(d.bis_ms, 60000).c_str());
  f.Text(b.x1 - zb * static_cast<int>(std::string(spanne).size()), b.y0 - zh - 2, spanne, s.achse);

  // The series; a gap of more than ten steps (another run) breaks the line.
  int zeile = 0;
  if (!d.titel.empty()) f.Text(zb, zh / 2 + zh * zeile++, platform::Utf8ZuCp437(d.titel), s.achse);
  for (size_t r = 0; r < d.reihen.size(); ++r) {
    // Colours repeat when there are more series than colours; the list must not be empty.
    const int farbe = s.reihen[r % s.reihen.size()];
    const std::vector<HistoriePunkt>& p = d.reihen[r].punkte;
    // The mean distance between points. With 61 points over 60 s it is 1000 ms, and the line
    // breaks at gaps above 11 s.
    const int64_t schritt = p.size() > 1
                                ? std::max<int64_t>(1, (p.back().zeit_ms - p.front().zeit_ms) /
                                                           static_cast<int64_t>(p.size() - 1))
                                : 0;
    for (size_t i = 1; i < p.size(); ++i) {
      if (!std::isfinite(p[i].wert) || !std::isfinite(p[i - 1].wert)) continue;
      if (p[i].zeit_ms - p[i - 1].zeit_ms > 10 * schritt + 1000) continue;
      f.Linie(X(p[i - 1].zeit_ms), Klemmen(Y(p[i - 1].wert)), X(p[i].zeit_ms),
              Klemmen(Y(p[i].wert)), farbe);
    }
    // A single point has no neighbour to draw a line to, so it becomes a square of three pixels.
    if (p.size() == 1)
      f.Flaeche(X(p[0].zeit_ms) - 1, Klemmen(Y(p[0].wert)) - 1, X(p[0].zeit_ms) + 1,
                Klemmen(Y(p[0].wert)) + 1, farbe, false);
    // The legend: code, text, current value with the unit.
    const HistorieKanal* k = r < d.kanaele.size() ? &d.kanaele[r] : nullptr;
    std::string l = d.reihen[r].kks;
    if (k && !k->text.empty()) l += "  " + k->text;
    if (!p.empty()) {
      l += "  ";
      if (k && k->typ == TYP_MELDUNG) {
        // A message channel shows its on or off text, chosen by the status bit of the last point,
        // instead of a number.
        l += (p.back().status & MELDUNGEIN) ? k->ein_text : k->aus_text;
      } else {
        l += ZahlText(p.back().wert);
        if (k) l += " " + k->einheit;
      }
    }
    const int y = zh / 2 + zh * zeile++;
    f.Flaeche(zb, y + zh / 2 - 1, zb * 3, y + zh / 2 + 1, farbe, false);
    f.Text(zb * 4, y, platform::Utf8ZuCp437(l), s.achse);
  }
}

}  // namespace kalmo
