/*
 * Answers questions about the stored history by joining two sources: the windows in the SQLite
 * file and a copy of the window that a writer in this process still has open. Werte and Flanken
 * look up channel row ids with KanalZeilen, copy the open window, and let Reihe decode and merge
 * the samples inside one read transaction. Kanaele combines only spans and counts, and Alarme
 * reads its table alone. The public calls that use the database hold the lock in Innen throughout,
 * and they return empty results when the file could not be opened.
 */
#include "outputs/historian/history_query.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "model/status_bits.h"
#include "outputs/historian/bucket_codec.h"
#include "outputs/historian/history_file.h"
#include "outputs/historian/open_window.h"

namespace kalmo {
namespace {

// Windows last at most this long: reading from this far before a range
// finds the state a message had when the range began.
constexpr int64_t kVorlaufMs = 15 * 60 * 1000;

// Keeps the row id beside the public description, since eimer refers to channels by id while
// callers know only the KKS code.
struct KanalZeile {
  int64_t id;
  HistorieKanal k;
};

// A NULL column reads as an empty string. The text is copied because SQLite's pointer does not
// outlive the next step of the statement.
std::string Spalte(sqlite3_stmt* s, int i) {
  const unsigned char* t = sqlite3_column_text(s, i);
  return t ? reinterpret_cast<const char*>(t) : "";
}

// Owns one prepared statement and finalizes it on every way out of a scope. Copying is barred
// because two owners would finalize the same statement twice.
class Anweisung {
 public:
  // A failed prepare leaves s_ null, which sqlite3_finalize accepts, so the destructor needs no
  // check.
  Anweisung(sqlite3* db, const char* sql) {
    ok_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) == SQLITE_OK;
  }
  ~Anweisung() { sqlite3_finalize(s_); }
  Anweisung(const Anweisung&) = delete;
  Anweisung& operator=(const Anweisung&) = delete;
  bool Ok() const { return ok_; }
  sqlite3_stmt* operator*() const { return s_; }

 private:
  sqlite3_stmt* s_ = nullptr;
  bool ok_;
};

// The samples of one window for one channel, appended to the series where
// von_ms <= time <= bis_ms.
bool FensterAnhaengen(const std::vector<int64_t>& zeiten, const uint8_t* daten, size_t groesse,
                      int64_t von_ms, int64_t bis_ms, std::vector<HistoriePunkt>* punkte) {
  // The column is decoded whole, with the number of times as its expected length, before anything
  // is appended. A column that fails to decode therefore adds no samples at all rather than a part
  // of them.
  std::vector<float> werte;
  std::vector<uint16_t> status;
  if (!SpalteDekodieren(daten, groesse, zeiten.size(), &werte, &status)) return false;
  for (size_t i = 0; i < zeiten.size(); ++i)
    if (zeiten[i] >= von_ms && zeiten[i] <= bis_ms)
      punkte->push_back({zeiten[i], werte[i], status[i]});
  return true;
}

// The lowest and the highest sample of every slice, in time order.
std::vector<HistoriePunkt> Ausduennen(const std::vector<HistoriePunkt>& p, int64_t von_ms,
                                      int64_t bis_ms, size_t max_punkte) {
  if (max_punkte == 0 || p.size() <= max_punkte) return p;
  // Two points per slice, so half as many slices as points. Example: a range of 0 to 999 ms with
  // max_punkte 10 gives 5 slices of 200 ms, and a sample at 450 ms falls into slice 2.
  const size_t scheiben = std::max<size_t>(1, max_punkte / 2);
  const double breite = static_cast<double>(bis_ms - von_ms + 1) / static_cast<double>(scheiben);
  std::vector<HistoriePunkt> aus;
  aus.reserve(scheiben * 2);
  size_t i = 0;
  while (i < p.size()) {
    // The cap at the last slice catches rounding at the end of the range. p must hold no time
    // before von_ms, since a negative quotient cannot be converted to size_t; Reihe has already
    // filtered for that.
    const size_t nr = std::min(
        scheiben - 1, static_cast<size_t>(static_cast<double>(p[i].zeit_ms - von_ms) / breite));
    // Relies on time order: the samples of one slice lie next to each other, so a single pass
    // finds them, and j ends at the first sample of the next slice that has any. Empty slices give
    // no points.
    size_t lo = i, hi = i, j = i;
    for (; j < p.size(); ++j) {
      const size_t n = std::min(
          scheiben - 1, static_cast<size_t>(static_cast<double>(p[j].zeit_ms - von_ms) / breite));
      if (n != nr) break;
      if (p[j].wert < p[lo].wert) lo = j;
      if (p[j].wert > p[hi].wert) hi = j;
    }
    // The smaller index goes first to keep time order. When all values in a slice are equal, lo
    // and hi stay on its first sample and only one point is kept.
    aus.push_back(p[std::min(lo, hi)]);
    if (lo != hi) aus.push_back(p[std::max(lo, hi)]);
    i = j;
  }
  return aus;
}

}  // namespace

// The connection and what the calls share. KanalZeilen and Reihe do not lock; their callers must
// already hold sperre, and because it is not recursive the two must not take it again.
struct HistorieAbfrage::Innen {
  std::string pfad;
  sqlite3* db = nullptr;
  std::string fehler;
  std::mutex sperre;

  std::vector<KanalZeile> KanalZeilen() {
    std::vector<KanalZeile> z;
    // On a failed prepare the reason goes to fehler and the list stays empty, so callers go on as
    // if no channel were known.
    Anweisung s(db,
                "SELECT id, kks, einheit, text, typ, uig, upg, opg, oig, ein_text, aus_text "
                "FROM kanaele ORDER BY id");
    if (!s.Ok()) {
      fehler = sqlite3_errmsg(db);
      return z;
    }
    while (sqlite3_step(*s) == SQLITE_ROW) {
      KanalZeile k;
      k.id = sqlite3_column_int64(*s, 0);
      k.k.kks = Spalte(*s, 1);
      k.k.einheit = Spalte(*s, 2);
      k.k.text = Spalte(*s, 3);
      k.k.typ = static_cast<int16_t>(sqlite3_column_int(*s, 4));
      k.k.uig = static_cast<float>(sqlite3_column_double(*s, 5));
      k.k.upg = static_cast<float>(sqlite3_column_double(*s, 6));
      k.k.opg = static_cast<float>(sqlite3_column_double(*s, 7));
      k.k.oig = static_cast<float>(sqlite3_column_double(*s, 8));
      k.k.ein_text = Spalte(*s, 9);
      k.k.aus_text = Spalte(*s, 10);
      z.push_back(std::move(k));
    }
    return z;
  }

  // The samples of channel id in the range: the file's windows, and the
  // open window of a writer in this process in place of its row.
  std::vector<HistoriePunkt> Reihe(int64_t id, int64_t von_ms, int64_t bis_ms,
                                   const std::optional<FensterKopie>& offen,
                                   std::map<int64_t, std::vector<int64_t>>* zeiten_cache) {
    std::vector<HistoriePunkt> p;
    // Picks windows that overlap the range, including those that only reach into it;
    // FensterAnhaengen then drops the samples outside. In SQLite, CROSS JOIN fixes the loop order,
    // so the windows are walked first and the channel's column is looked up for each.
    Anweisung s(db,
                "SELECT f.id, f.beginn_ms, f.anzahl, f.zeiten, e.daten FROM fenster f "
                "CROSS JOIN eimer e ON e.fenster = f.id AND e.kanal = ?1 "
                "WHERE f.ende_ms >= ?2 AND f.beginn_ms <= ?3 ORDER BY f.beginn_ms, f.id");
    if (!s.Ok()) {
      fehler = sqlite3_errmsg(db);
      return p;
    }
    sqlite3_bind_int64(*s, 1, id);
    sqlite3_bind_int64(*s, 2, von_ms);
    sqlite3_bind_int64(*s, 3, bis_ms);
    while (sqlite3_step(*s) == SQLITE_ROW) {
      const int64_t fid = sqlite3_column_int64(*s, 0);
      // The open window in its copy, not in its row (which may be older, or
      // have been written since the copy was taken).
      if (offen && (offen->id == fid || sqlite3_column_int64(*s, 1) == offen->beginn_ms)) continue;
      // All channels of a window share its times, so they are decoded once per call and kept under
      // the window's id. If decoding fails, the empty entry stays, and the window adds no samples
      // for any channel without being tried again.
      auto [it, neu] = zeiten_cache->try_emplace(fid);
      if (neu) {
        const auto* z = static_cast<const uint8_t*>(sqlite3_column_blob(*s, 3));
        if (!ZeitenDekodieren(z, static_cast<size_t>(sqlite3_column_bytes(*s, 3)),
                              sqlite3_column_int64(*s, 1),
                              static_cast<size_t>(sqlite3_column_int64(*s, 2)), &it->second))
          it->second.clear();
      }
      const auto* d = static_cast<const uint8_t*>(sqlite3_column_blob(*s, 4));
      FensterAnhaengen(it->second, d, static_cast<size_t>(sqlite3_column_bytes(*s, 4)), von_ms,
                       bis_ms, &p);
    }
    // The copy passes the same overlap test as the rows and is appended after them. Its row was
    // skipped above, so no sample appears twice.
    if (offen && offen->ende_ms >= von_ms && offen->beginn_ms <= bis_ms) {
      for (const auto& [kid, daten] : offen->spalten) {
        if (kid != id) continue;
        std::vector<int64_t> z;
        if (ZeitenDekodieren(offen->zeiten.data(), offen->zeiten.size(), offen->beginn_ms,
                             offen->anzahl, &z))
          FensterAnhaengen(z, daten.data(), daten.size(), von_ms, bis_ms, &p);
      }
    }
    // Windows after a clock that went back overlap: keep the series in order.
    if (!std::is_sorted(p.begin(), p.end(), [](const HistoriePunkt& a, const HistoriePunkt& b) {
          return a.zeit_ms < b.zeit_ms;
        }))
      std::stable_sort(p.begin(), p.end(), [](const HistoriePunkt& a, const HistoriePunkt& b) {
        return a.zeit_ms < b.zeit_ms;
      });
    return p;
  }
};

// A failed opening leaves db null and the reason in fehler; the object stays usable and answers
// without samples.
HistorieAbfrage::HistorieAbfrage(const std::string& pfad) : innen_(std::make_unique<Innen>()) {
  innen_->pfad = pfad;
  innen_->db = HistorieZumLesenOeffnen(pfad, &innen_->fehler);
}

HistorieAbfrage::~HistorieAbfrage() {
  sqlite3_close(innen_->db);
}

// Needs no lock, because db is set in the constructor and does not change until the destructor.
bool HistorieAbfrage::Offen() const {
  return innen_->db != nullptr;
}

std::string HistorieAbfrage::Fehler() const {
  std::lock_guard<std::mutex> l(innen_->sperre);
  return innen_->fehler;
}

std::vector<HistorieKanal> HistorieAbfrage::Kanaele() {
  std::lock_guard<std::mutex> l(innen_->sperre);
  std::vector<HistorieKanal> aus;
  if (!innen_->db) return aus;
  sqlite3* db = innen_->db;
  // One read transaction: the span and the open window agree.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  // BEGIN alone takes no snapshot in SQLite; the first SELECT does. The copy is therefore still
  // older than what the file is read as, and a window closed in between is not missed.
  const std::optional<FensterKopie> offen = OffenesFensterKopieren(innen_->pfad, {});
  std::vector<KanalZeile> zeilen = innen_->KanalZeilen();
  // Sums up the file without the open window, whose row may be behind its copy. It is excluded by
  // id and also by start time, because a copy taken before the first write has no row id yet. The
  // bindings 0 and INT64_MIN stand in when no window is open.
  Anweisung s(db,
              "SELECT min(f.beginn_ms), max(f.ende_ms), sum(f.anzahl) FROM eimer e "
              "JOIN fenster f ON f.id = e.fenster WHERE e.kanal = ?1 AND f.id <> ?2 "
              "AND f.beginn_ms <> ?3");
  for (KanalZeile& z : zeilen) {
    if (s.Ok()) {
      sqlite3_reset(*s);
      sqlite3_bind_int64(*s, 1, z.id);
      sqlite3_bind_int64(*s, 2, offen ? offen->id : 0);
      sqlite3_bind_int64(*s, 3, offen ? offen->beginn_ms : INT64_MIN);
      // An aggregate without matching rows still returns one row, filled with NULLs. The type
      // check keeps such a channel at its zero defaults.
      if (sqlite3_step(*s) == SQLITE_ROW && sqlite3_column_type(*s, 0) != SQLITE_NULL) {
        z.k.von_ms = sqlite3_column_int64(*s, 0);
        z.k.bis_ms = sqlite3_column_int64(*s, 1);
        z.k.anzahl = static_cast<uint64_t>(sqlite3_column_int64(*s, 2));
      }
    }
    if (offen) {
      for (const auto& sp : offen->spalten) {
        if (sp.first != z.id) continue;
        // With no stored samples von_ms is still 0 and would win the minimum. Example: nothing
        // stored and an open window from 5000 to 9000 gives a span of 5000 to 9000, not 0 to 9000.
        z.k.von_ms = z.k.anzahl ? std::min(z.k.von_ms, offen->beginn_ms) : offen->beginn_ms;
        z.k.bis_ms = std::max(z.k.bis_ms, offen->ende_ms);
        z.k.anzahl += offen->anzahl;
      }
    }
    aus.push_back(std::move(z.k));
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  return aus;
}

std::vector<HistorieReihe> HistorieAbfrage::Werte(const std::vector<std::string>& kks,
                                                  int64_t von_ms, int64_t bis_ms,
                                                  size_t max_punkte) {
  std::lock_guard<std::mutex> l(innen_->sperre);
  std::vector<HistorieReihe> aus;
  aus.reserve(kks.size());
  // One series per requested code is set up first, so the result has the same length and order as
  // kks even when the file is not open.
  for (const std::string& k : kks) aus.push_back({k, {}});
  if (!innen_->db) return aus;
  sqlite3* db = innen_->db;
  std::vector<KanalZeile> zeilen = innen_->KanalZeilen();
  std::vector<int64_t> ids;
  for (const std::string& k : kks) {
    // 0 marks a code the history does not know. It stays in ids to keep the positions equal to
    // those in aus, and the loop below skips it.
    int64_t id = 0;
    for (const KanalZeile& z : zeilen)
      if (z.k.kks == k) id = z.id;
    ids.push_back(id);
  }
  // The open window is copied first: a window the writer closes meanwhile
  // is then either in this copy or in the file the read below sees.
  const std::optional<FensterKopie> offen = OffenesFensterKopieren(innen_->pfad, ids);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  // Shared by all channels of this call, so that asking for many channels does not decode the same
  // window times again.
  std::map<int64_t, std::vector<int64_t>> zeiten;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] == 0) continue;
    aus[i].punkte = Ausduennen(innen_->Reihe(ids[i], von_ms, bis_ms, offen, &zeiten), von_ms,
                               bis_ms, max_punkte);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  return aus;
}

std::vector<HistorieFlanke> HistorieAbfrage::Flanken(const std::vector<std::string>& kks,
                                                     int64_t von_ms, int64_t bis_ms) {
  std::lock_guard<std::mutex> l(innen_->sperre);
  std::vector<HistorieFlanke> aus;
  if (!innen_->db) return aus;
  sqlite3* db = innen_->db;
  std::vector<KanalZeile> zeilen = innen_->KanalZeilen();
  // Points into zeilen, which must not be changed or moved while these pointers are in use.
  std::vector<const KanalZeile*> gewaehlt;
  for (const KanalZeile& z : zeilen) {
    // Other channel types have no edges and are left out even when they are named in kks.
    if (z.k.typ != TYP_MELDUNG) continue;
    if (kks.empty() || std::find(kks.begin(), kks.end(), z.k.kks) != kks.end())
      gewaehlt.push_back(&z);
  }
  std::vector<int64_t> ids;
  ids.reserve(gewaehlt.size());
  for (const KanalZeile* z : gewaehlt) ids.push_back(z->id);
  const std::optional<FensterKopie> offen = OffenesFensterKopieren(innen_->pfad, ids);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  std::map<int64_t, std::vector<int64_t>> zeiten;
  for (const KanalZeile* z : gewaehlt) {
    // From before the range, so that the state at its beginning is known.
    const std::vector<HistoriePunkt> p =
        innen_->Reihe(z->id, von_ms - kVorlaufMs, bis_ms, offen, &zeiten);
    // Each sample is compared with the one before it, so the first gives no edge, having no known
    // earlier state. Example: with von_ms at 10:00:00, off at 09:59:59 and on at 10:00:00 gives
    // one edge at 10:00:00, while a change at 09:59:59 itself serves only as earlier state and is
    // dropped.
    for (size_t i = 1; i < p.size(); ++i) {
      const bool ein = (p[i].status & MELDUNGEIN) != 0;
      if (ein != ((p[i - 1].status & MELDUNGEIN) != 0) && p[i].zeit_ms >= von_ms)
        aus.push_back({p[i].zeit_ms, z->k.kks, ein});
    }
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  // The edges were collected channel by channel. The stable sort merges them by time and leaves
  // edges with the same time in channel order.
  std::stable_sort(aus.begin(), aus.end(), [](const HistorieFlanke& a, const HistorieFlanke& b) {
    return a.zeit_ms < b.zeit_ms;
  });
  return aus;
}

// Reads the table alone, so a transition still waiting in the writer appears only after its next
// write. Rows come in insertion order, which may differ from time order after the clock went back.
// One statement sees one state of the file, so no transaction is opened.
std::vector<HistorieAlarm> HistorieAbfrage::Alarme(int64_t von_ms, int64_t bis_ms) {
  std::lock_guard<std::mutex> l(innen_->sperre);
  std::vector<HistorieAlarm> aus;
  if (!innen_->db) return aus;
  Anweisung s(innen_->db,
              "SELECT a.zeit_ms, k.kks, a.ereignis, a.prioritaet, a.zustand, a.wert FROM alarme a "
              "JOIN kanaele k ON k.id = a.kanal WHERE a.zeit_ms >= ? AND a.zeit_ms <= ? "
              "ORDER BY a.id");
  if (!s.Ok()) {
    innen_->fehler = sqlite3_errmsg(innen_->db);
    return aus;
  }
  sqlite3_bind_int64(*s, 1, von_ms);
  sqlite3_bind_int64(*s, 2, bis_ms);
  while (sqlite3_step(*s) == SQLITE_ROW) {
    aus.push_back({sqlite3_column_int64(*s, 0), Spalte(*s, 1),
                   static_cast<AlarmEreignis>(sqlite3_column_int(*s, 2)),
                   static_cast<AlarmPrioritaet>(sqlite3_column_int(*s, 3)),
                   static_cast<AlarmZustand>(sqlite3_column_int(*s, 4)),
                   static_cast<float>(sqlite3_column_double(*s, 5))});
  }
  return aus;
}

}  // namespace kalmo
