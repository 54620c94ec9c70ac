// Reading the history: the web view, the trend view and kalmo-history ask
// a HistorieAbfrage. It opens Historie.db read-only (the writer keeps the
// file in WAL mode, so readers never block it nor it them). Each object has
// a connection of its own and serialises its own calls, so one object may be
// shared between threads; threads that read at the same time each take one.
// While the historian of this process writes the same file, the answers also
// hold the samples it has not written yet (its open buckets).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/alarm_types.h"

namespace kalmo {

// A channel as last defined, with the span of its stored samples.
struct HistorieKanal {
  std::string kks;
  std::string einheit;
  std::string text;
  int16_t typ = 0;  // TYP_MESSWERT, TYP_MELDUNG, TYP_SKALIERT
  float uig = 0, upg = 0, opg = 0, oig = 0;
  std::string ein_text, aus_text;  // message channels' on/off texts
  int64_t von_ms = 0;              // first stored sample (0 when none)
  int64_t bis_ms = 0;              // last stored sample (0 when none)
  uint64_t anzahl = 0;             // stored samples
};

struct HistoriePunkt {
  int64_t zeit_ms;  // ms since 1970 (UTC)
  float wert;
  uint16_t status;
};

// One channel's samples in time order.
struct HistorieReihe {
  std::string kks;
  std::vector<HistoriePunkt> punkte;
};

// A message channel's edge: it went on (ein) or off at zeit_ms.
struct HistorieFlanke {
  int64_t zeit_ms;
  std::string kks;
  bool ein;
};

// One alarm transition as the alarm handling reported it.
struct HistorieAlarm {
  int64_t zeit_ms;
  std::string kks;
  AlarmEreignis ereignis;
  AlarmPrioritaet prioritaet;
  AlarmZustand zustand;
  float wert;
};

class HistorieAbfrage {
 public:
  // Opens the file read-only; Offen() says whether that worked.
  explicit HistorieAbfrage(const std::string& pfad);
  ~HistorieAbfrage();
  HistorieAbfrage(const HistorieAbfrage&) = delete;
  HistorieAbfrage& operator=(const HistorieAbfrage&) = delete;

  bool Offen() const;
  // Why the last call failed (the file is missing, not a history, ...).
  std::string Fehler() const;

  // Every channel the history knows, in the order of their first storing.
  std::vector<HistorieKanal> Kanaele();
  // The samples of the channels named (in that order; an unknown code gives
  // an empty series) with von_ms <= time <= bis_ms. max_punkte > 0 thins
  // each series to at most that many points for a chart: the range is cut
  // into max_punkte / 2 equal slices and each slice keeps its lowest and its
  // highest sample in time order, so peaks survive the thinning.
  std::vector<HistorieReihe> Werte(const std::vector<std::string>& kks, int64_t von_ms,
                                   int64_t bis_ms, size_t max_punkte = 0);
  // The message edges in time order; an empty list of codes means all.
  std::vector<HistorieFlanke> Flanken(const std::vector<std::string>& kks, int64_t von_ms,
                                      int64_t bis_ms);
  // The alarm transitions in the order they were reported.
  std::vector<HistorieAlarm> Alarme(int64_t von_ms, int64_t bis_ms);

 private:
  struct Innen;
  std::unique_ptr<Innen> innen_;
};

}  // namespace kalmo
