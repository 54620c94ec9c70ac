/*
 * Turns history samples, edges and alarms into text rows on a stream. Each export function opens a
 * Tabelle with the field names and passes it one row at a time; a row carries every field twice,
 * as CSV and as JSON text, and the table writes the one its format asks for. The fields must come
 * in the order of the names. The table's destructor closes the JSON array, so the output is
 * complete once the function returns.
 */
#include "outputs/historian/history_export.h"

#include <charconv>
#include <cmath>
#include <map>
#include <queue>

#include "model/alarm_names.h"
#include "outputs/historian/history_times.h"

namespace kalmo {
namespace {

// A CSV field: quoted where it holds a separator, a quote or a line end.
std::string Feld(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) {
    // A quote inside is doubled: a"b becomes "a""b".
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

std::string JsonText(const std::string& s) {
  std::string q = "\"";
  // Unsigned, so that UTF-8 bytes from 0x80 up do not count as negative and fall under the control
  // character escape.
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      q += '\\';
      q += static_cast<char>(c);
    } else if (c < 0x20) {
      char b[8];
      std::snprintf(b, sizeof b, "\\u%04x", c);
      q += b;
    } else {
      q += static_cast<char>(c);
    }
  }
  return q + "\"";
}

std::string JsonZahl(float w) {
  // JSON has no literal for NaN or infinity.
  return std::isfinite(w) ? ZahlText(w) : "null";
}

// Rows of named fields, written as CSV lines or JSON objects.
class Tabelle {
 public:
  Tabelle(std::ostream& aus, ExportFormat f, std::vector<const char*> namen)
      : aus_(aus), f_(f), namen_(std::move(namen)) {
    if (f_ == ExportFormat::Json) {
      aus_ << "[";
      return;
    }
    for (size_t i = 0; i < namen_.size(); ++i) aus_ << (i ? "," : "") << namen_[i];
    aus_ << "\n";
  }
  ~Tabelle() {
    // Without rows this gives [] on one line.
    if (f_ == ExportFormat::Json) aus_ << (zeilen_ ? "\n]\n" : "]\n");
  }
  // Each field with its CSV text and its JSON text.
  void Zeile(const std::vector<std::pair<std::string, std::string>>& felder) {
    if (f_ == ExportFormat::Csv) {
      for (size_t i = 0; i < felder.size(); ++i) aus_ << (i ? "," : "") << Feld(felder[i].first);
      aus_ << "\n";
    } else {
      // The comma goes before each row but the first, so none is left over at the end.
      aus_ << (zeilen_ ? ",\n" : "\n") << "{";
      for (size_t i = 0; i < felder.size(); ++i)
        aus_ << (i ? ", " : "") << "\"" << namen_[i] << "\": " << felder[i].second;
      aus_ << "}";
    }
    ++zeilen_;
  }

 private:
  std::ostream& aus_;
  ExportFormat f_;
  std::vector<const char*> namen_;
  size_t zeilen_ = 0;
};

// The CSV text stays raw because Zeile quotes it with Feld; the JSON text must be finished here,
// since numbers and null go out unquoted.
std::pair<std::string, std::string> Text(const std::string& s) {
  return {s, JsonText(s)};
}

}  // namespace

std::string ZahlText(float wert) {
  if (std::isnan(wert)) return "nan";
  if (std::isinf(wert)) return wert < 0 ? "-inf" : "inf";
  char b[32];
  auto r = std::to_chars(b, b + sizeof b, wert);
  return std::string(b, r.ptr);
}

void WerteExportieren(std::ostream& aus, const std::vector<HistorieReihe>& reihen,
                      ExportFormat format) {
  Tabelle t(aus, format, {"time", "kks", "value", "status"});
  // Merged by time; at the same time in the order the channels were named.
  using Kopf = std::tuple<int64_t, size_t, size_t>;  // time, series, index
  // Holds the next point of each unfinished series, the smallest time on top, so each series must
  // itself be in time order. Series with the times 100, 300 and 100, 200 come out as 100 (first
  // series), 100, 200, 300.
  std::priority_queue<Kopf, std::vector<Kopf>, std::greater<>> offen;
  for (size_t r = 0; r < reihen.size(); ++r)
    if (!reihen[r].punkte.empty()) offen.emplace(reihen[r].punkte[0].zeit_ms, r, 0);
  while (!offen.empty()) {
    auto [zeit, r, i] = offen.top();
    offen.pop();
    const HistoriePunkt& p = reihen[r].punkte[i];
    const std::string s = std::to_string(p.status);
    t.Zeile({Text(HistorieZeitText(p.zeit_ms)),
             Text(reihen[r].kks),
             {ZahlText(p.wert), JsonZahl(p.wert)},
             {s, s}});
    if (i + 1 < reihen[r].punkte.size()) offen.emplace(reihen[r].punkte[i + 1].zeit_ms, r, i + 1);
  }
}

void FlankenExportieren(std::ostream& aus, const std::vector<HistorieFlanke>& flanken,
                        const std::vector<HistorieKanal>& kanaele, ExportFormat format) {
  std::map<std::string, const HistorieKanal*> nach_kks;
  // If a kks occurs twice, the last channel wins.
  for (const HistorieKanal& k : kanaele) nach_kks[k.kks] = &k;
  Tabelle t(aus, format, {"time", "kks", "state", "text"});
  for (const HistorieFlanke& f : flanken) {
    auto it = nach_kks.find(f.kks);
    // An edge of an unknown channel keeps its row, with an empty text.
    const std::string text =
        it == nach_kks.end() ? "" : (f.ein ? it->second->ein_text : it->second->aus_text);
    t.Zeile(
        {Text(HistorieZeitText(f.zeit_ms)), Text(f.kks), Text(f.ein ? "ein" : "aus"), Text(text)});
  }
}

void AlarmeExportieren(std::ostream& aus, const std::vector<HistorieAlarm>& alarme,
                       ExportFormat format) {
  Tabelle t(aus, format, {"time", "kks", "event", "priority", "value"});
  for (const HistorieAlarm& a : alarme)
    t.Zeile({Text(HistorieZeitText(a.zeit_ms)),
             Text(a.kks),
             Text(AlarmEreignisName(a.ereignis)),
             Text(AlarmPrioritaetName(a.prioritaet)),
             {ZahlText(a.wert), JsonZahl(a.wert)}});
}

}  // namespace kalmo
