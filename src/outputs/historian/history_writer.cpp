/*
 * Records the samples and alarm transitions of the running process in the SQLite history.
 * Verarbeiten adds each snapshot to an open window in memory; FensterSchreiben saves that window
 * together with the collected alarms in one transaction, and Takt adds the timed writes and the
 * pruning in Aufraeumen. Bereit opens the file on first use, and a failed write ends in Fehler,
 * which turns the history off for the rest of the object's life. The open window in offen_ is
 * shared with readers, so it is touched only under its lock, which must be released before calling
 * FensterSchreiben or Fehler, as both take it themselves.
 */
#include "outputs/historian/history_writer.h"

#include <cerrno>
#include <cstring>

#include "logging/thread_notes.h"
#include "model/status_bits.h"
#include "model/tables.h"
#include "outputs/common/ini_settings.h"
#include "outputs/historian/history_file.h"
#include "platform/os/cp437.h"
#include "platform/os/dos_path.h"

namespace kalmo {
namespace {

constexpr const char* kModul = "KALHIST";
constexpr size_t kWarteschlange = 64;
constexpr auto kTakt = std::chrono::milliseconds(500);
constexpr int64_t kTagMs = 24LL * 3600 * 1000;

// strnlen stops at the end of the field, so a field filled to its last byte without a terminator
// is read correctly.
std::string Text(const char* feld, size_t laenge) {
  return platform::Cp437ZuUtf8(std::string_view(feld, strnlen(feld, laenge)));
}

int64_t JetztMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

HistorieEinstellungen HistorieEinstellungenLesen() {
  HistorieEinstellungen e;
  IniAbschnitt a(KalmoIni(), "Historie", kModul);
  e.datei = a.Text("datei", e.datei);
  if (e.datei.empty()) {
    // An empty name is reported and replaced by the built-in default, so the path lookup below
    // always has a name to work on.
    a.Falsch("datei", "leer");
    e.datei = HistorieEinstellungen{}.datei;
  }
  // Found like every file of the installation: without regard to case,
  // "\" as the separator.
  const bool vorhanden = platform::DateiVorhanden(e.datei.c_str());
  const std::string pfad = platform::DosPfad(
      e.datei.c_str(), vorhanden ? platform::PfadZweck::Vorhanden : platform::PfadZweck::Anlegen);
  // If no path comes back, the name stays as configured, and opening it later decides whether it
  // can be used.
  if (!pfad.empty()) e.datei = pfad;
  e.tage = a.Zahl("tage", e.tage, 1, 36500);
  // The upper limit of 2^22 MB is 2^42 bytes, so the size comparison in Aufraeumen stays well
  // within 64 bits.
  e.max_mb = a.Zahl("max_mb", e.max_mb, 1, 1L << 22);
  e.aus = a.JaNein("aus", e.aus);
  a.UnbekannteMelden();
  return e;
}

// Builds the list of recorded channels once, from the definitions present now. A channel's
// position in kanaele_ is also its column in every window, so the list must not be reordered or
// shortened later. The row id starts at 0 and is filled in by KanaeleEintragen.
HistorieSchreiber::HistorieSchreiber(HistorieEinstellungen e, HistorieTakte t)
    : AusgabeMitThread("Historie", kModul, kWarteschlange, kTakt), e_(std::move(e)), t_(t) {
  for (int k = 0; k < MAX_KANAELE; ++k) {
    const KuerzelSatz* d = Kuerzel[k];
    if (!d || (d->Typ != TYP_MESSWERT && d->Typ != TYP_MELDUNG && d->Typ != TYP_SKALIERT)) continue;
    Kanal c{k,
            0,
            Text(d->kks, sizeof d->kks),
            Text(d->Einheit, sizeof d->Einheit),
            Text(d->Text, sizeof d->Text),
            Text(d->EinText, sizeof d->EinText),
            Text(d->AusText, sizeof d->AusText),
            d->Typ,
            d->uig,
            d->upg,
            d->opg,
            d->oig};
    if (c.kks.empty()) continue;
    // A code defined twice is kept once, as its first channel.
    bool doppelt = false;
    for (const Kanal& x : kanaele_) doppelt = doppelt || x.kks == c.kks;
    if (!doppelt) kanaele_.push_back(std::move(c));
  }
}

// The order matters: Beenden comes first because the work it ends uses the statements and the
// connection. Then the window is withdrawn from readers. The statements go before the connection,
// since sqlite3_close refuses while any are left. If the file was never opened, all of these are
// null, which SQLite accepts.
HistorieSchreiber::~HistorieSchreiber() {
  Beenden(std::chrono::seconds(3));
  FensterAbmelden(offen_.get());
  for (sqlite3_stmt* s : {fenster_neu_, fenster_mehr_, eimer_, alarm_}) sqlite3_finalize(s);
  sqlite3_close(db_);
}

// A failure has already turned the history off when this returns false, so callers only need to
// return.
bool HistorieSchreiber::Sql(const char* sql) {
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) Fehler(rc, sql);
  return rc == SQLITE_OK;
}

// Prepares the statement on first use and keeps it in *s for later calls. Resetting and clearing
// the bindings removes pointers to blobs of the previous write, which no longer exist. Null means
// that Fehler has already run.
sqlite3_stmt* HistorieSchreiber::Vorbereitet(sqlite3_stmt** s, const char* sql) {
  if (!*s) {
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, s, nullptr);
    if (rc != SQLITE_OK) {
      Fehler(rc, sql);
      return nullptr;
    }
  }
  sqlite3_reset(*s);
  sqlite3_clear_bindings(*s);
  return *s;
}

// Only the first failure gets past the exchange; later calls return at once, so one fault gives
// one message. Since versucht_ stays true, Bereit does not open the file again. Callers must not
// hold offen_->sperre, which is taken below.
void HistorieSchreiber::Fehler(int rc, const char* was) {
  if (!aktiv_.exchange(false)) return;
  // A write the file system refused for want of room comes back as a full
  // disk or as an I/O error with the system's reason.
  const int grund = db_ ? sqlite3_system_errno(db_) : 0;
  if (rc == SQLITE_FULL || grund == ENOSPC || grund == EFBIG || grund == EDQUOT) {
    ThreadNotiz(kModul, __LINE__, "Der Datenträger ist voll: die Historie %s wird abgeschaltet\n",
                e_.datei.c_str());
  } else {
    ThreadNotiz(kModul, __LINE__, "Die Historie %s wird abgeschaltet (%s bei %.40s)\n",
                e_.datei.c_str(), sqlite3_errstr(rc), was);
  }
  // Withdrawn first, so that no reader newly finds the window, then emptied, so that one already
  // holding the shared state sees no samples that will never be stored.
  FensterAbmelden(offen_.get());
  std::lock_guard<std::mutex> l(offen_->sperre);
  offen_->fenster.reset();
}

// True while the history can be written. The file is opened at the first call, and there is only
// one attempt: after a failure every later call returns false without touching the file.
bool HistorieSchreiber::Bereit() {
  if (aktiv_.load()) return true;
  if (versucht_) return false;
  versucht_ = true;
  std::string verschoben, fehler;
  db_ = HistorieZumSchreibenOeffnen(e_.datei, &verschoben, &fehler);
  if (!verschoben.empty())
    ThreadNotiz(kModul, __LINE__,
                "Die Historie %s war beschädigt oder fremd; sie liegt jetzt in %s, eine neue "
                "wird angelegt\n",
                e_.datei.c_str(), verschoben.c_str());
  if (!db_) {
    ThreadNotiz(kModul, __LINE__, "Die Historie %s kann nicht geöffnet werden: %s\n",
                e_.datei.c_str(), fehler.c_str());
    return false;
  }
  // Must be set before KanaeleEintragen, because Fehler reports and shuts down only an active
  // history.
  aktiv_ = true;
  if (!KanaeleEintragen()) return false;
  uint64_t geraet, inode;
  // Registered by device and inode rather than by name, so that a reader using another path to the
  // same file can be matched. Without them the history is still written, but its open window is
  // not registered.
  if (DateiKennung(e_.datei, &geraet, &inode)) FensterAnmelden(geraet, inode, offen_);
  geschrieben_ = aufgeraeumt_ = std::chrono::steady_clock::now();
  return aktiv_.load();
}

// Writes the current definitions and fetches each channel's row id. A code already known is
// updated in place, so its id stays the same and its older samples remain attached to it.
bool HistorieSchreiber::KanaeleEintragen() {
  if (!Sql("BEGIN IMMEDIATE")) return false;
  sqlite3_stmt* ein = nullptr;
  sqlite3_stmt* id = nullptr;
  int rc = sqlite3_prepare_v2(
      db_,
      "INSERT INTO kanaele(kks, einheit, text, typ, uig, upg, opg, oig, ein_text, aus_text) "
      "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) ON CONFLICT(kks) DO UPDATE SET "
      "einheit = ?2, text = ?3, typ = ?4, uig = ?5, upg = ?6, opg = ?7, oig = ?8, "
      "ein_text = ?9, aus_text = ?10",
      -1, &ein, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(db_, "SELECT id FROM kanaele WHERE kks = ?", -1, &id, nullptr);
  for (Kanal& k : kanaele_) {
    if (rc != SQLITE_OK) break;
    sqlite3_reset(ein);
    sqlite3_bind_text(ein, 1, k.kks.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(ein, 2, k.einheit.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(ein, 3, k.text.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_int(ein, 4, k.typ);
    const float grenzen[] = {k.uig, k.upg, k.opg, k.oig};
    for (int i = 0; i < 4; ++i) sqlite3_bind_double(ein, 5 + i, grenzen[i]);
    sqlite3_bind_text(ein, 9, k.ein_text.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(ein, 10, k.aus_text.c_str(), -1, SQLITE_STATIC);
    rc = sqlite3_step(ein);
    if (rc != SQLITE_DONE) break;
    // The id is looked up by code instead of taken from the last insert, which an update of an
    // existing row does not set.
    sqlite3_reset(id);
    sqlite3_bind_text(id, 1, k.kks.c_str(), -1, SQLITE_STATIC);
    rc = sqlite3_step(id);
    if (rc != SQLITE_ROW) break;
    k.id = sqlite3_column_int64(id, 0);
    // Alarms carry the channel's table index, and this array translates it into the row id when
    // they are written.
    kanal_id_[k.index] = k.id;
    rc = SQLITE_OK;
  }
  sqlite3_finalize(ein);
  sqlite3_finalize(id);
  if (rc != SQLITE_OK && rc != SQLITE_DONE) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    Fehler(rc, "kanaele");
    return false;
  }
  return Sql("COMMIT");
}

// Takes one snapshot: closes the window if this sample no longer fits, starts a new one if needed,
// adds a value for each recorded channel and writes when the interval is up.
void HistorieSchreiber::Verarbeiten(const Momentaufnahme& m) {
  if (!Bereit()) return;
  bool schliessen = false;
  {
    // The lock is held only for the decision, because FensterSchreiben takes it again.
    std::lock_guard<std::mutex> l(offen_->sperre);
    const auto& f = offen_->fenster;
    // A window ends after its time or its cycles, and where the clock went
    // back, so that the times inside a window always rise.
    schliessen =
        f && (m.zeit_ms < f->ende_ms || m.zeit_ms - f->beginn_ms >= t_.fenster_dauer.count() ||
              f->zeiten.Anzahl() >= t_.fenster_zyklen);
  }
  // Runs before the sample is added, so the sample becomes the first of the next window. Example:
  // with a fenster_dauer of 60 s and a window begun at 10:00:00.000, the sample at 10:01:00.000
  // opens a new one.
  if (schliessen) FensterSchreiben(true);
  // Checked again because a failed write has turned the history off in the meantime.
  if (!aktiv_.load()) return;
  {
    std::lock_guard<std::mutex> l(offen_->sperre);
    auto& f = offen_->fenster;
    if (!f) {
      // kanal_ids and spalten follow the order of kanaele_, and the copy in FensterSchreiben pairs
      // them by position.
      f.emplace(m.zeit_ms);
      for (const Kanal& k : kanaele_) f->kanal_ids.push_back(k.id);
      f->spalten.resize(kanaele_.size());
    }
    f->zeiten.Hinzu(m.zeit_ms);
    f->ende_ms = m.zeit_ms;
    // Every channel gets one entry per snapshot, whether its value changed or not. The reader
    // matches values to times by position, so each column must be exactly as long as zeiten.
    for (size_t i = 0; i < kanaele_.size(); ++i) {
      const KanalStand& s = m.kanaele[kanaele_[i].index];
      f->spalten[i].Hinzu(s.wert, s.status);
    }
  }
  alarme_.insert(alarme_.end(), m.alarm_uebergaenge.begin(), m.alarm_uebergaenge.end());
  ungeschrieben_ = true;
  letzte_zeit_ = m.zeit_ms;
  // Measured with the steady clock, so setting the system time neither delays nor hurries the
  // writes.
  if (std::chrono::steady_clock::now() - geschrieben_ >= t_.schreiben) FensterSchreiben(false);
}

// Saves the open window and the waiting alarms together. With schliessen false the window stays
// open and its row is overwritten by the next, longer version; with true it is dropped once it is
// saved.
void HistorieSchreiber::FensterSchreiben(bool schliessen) {
  if (!aktiv_.load()) return;
  std::optional<FensterKopie> k;
  {
    // The window is copied under the lock and written without it, so readers in this process do
    // not wait for the disk.
    std::lock_guard<std::mutex> l(offen_->sperre);
    if (offen_->fenster) {
      const OffenesFenster& f = *offen_->fenster;
      k.emplace();
      k->id = f.id;
      k->beginn_ms = f.beginn_ms;
      k->ende_ms = f.ende_ms;
      k->anzahl = f.zeiten.Anzahl();
      k->zeiten = f.zeiten.Bytes();
      for (size_t i = 0; i < f.spalten.size(); ++i)
        k->spalten.emplace_back(f.kanal_ids[i], f.spalten[i].Bytes());
    }
  }
  if (!Sql("BEGIN IMMEDIATE")) return;
  // Starting with SQLITE_DONE lets the alarm loop run when there is no window to write.
  int rc = SQLITE_DONE;
  int64_t id = k ? k->id : 0;
  // An id of 0 means the window has no row yet. The first write inserts one, and later writes
  // update it with all times so far, while beginn_ms stays as inserted.
  if (k && id == 0) {
    if (sqlite3_stmt* s = Vorbereitet(&fenster_neu_,
                                      "INSERT INTO fenster(beginn_ms, ende_ms, anzahl, zeiten) "
                                      "VALUES(?, ?, ?, ?)")) {
      sqlite3_bind_int64(s, 1, k->beginn_ms);
      sqlite3_bind_int64(s, 2, k->ende_ms);
      sqlite3_bind_int64(s, 3, static_cast<int64_t>(k->anzahl));
      // SQLITE_STATIC spares a copy; k keeps the bytes alive until the step is done.
      sqlite3_bind_blob(s, 4, k->zeiten.data(), static_cast<int>(k->zeiten.size()), SQLITE_STATIC);
      rc = sqlite3_step(s);
      id = sqlite3_last_insert_rowid(db_);
    } else {
      // Fehler has already reported this in Vorbereitet; rc now skips the loops and leads to the
      // ROLLBACK, where the second report is suppressed.
      rc = SQLITE_ERROR;
    }
  } else if (k) {
    if (sqlite3_stmt* s =
            Vorbereitet(&fenster_mehr_,
                        "UPDATE fenster SET ende_ms = ?, anzahl = ?, zeiten = ? WHERE id = ?")) {
      sqlite3_bind_int64(s, 1, k->ende_ms);
      sqlite3_bind_int64(s, 2, static_cast<int64_t>(k->anzahl));
      sqlite3_bind_blob(s, 3, k->zeiten.data(), static_cast<int>(k->zeiten.size()), SQLITE_STATIC);
      sqlite3_bind_int64(s, 4, id);
      rc = sqlite3_step(s);
    } else {
      rc = SQLITE_ERROR;
    }
  }
  // After the first write the row for this window and channel exists, so the conflict clause
  // replaces its data with the longer column.
  for (size_t i = 0; k && rc == SQLITE_DONE && i < k->spalten.size(); ++i) {
    sqlite3_stmt* s =
        Vorbereitet(&eimer_,
                    "INSERT INTO eimer(fenster, kanal, daten) VALUES(?, ?, ?) "
                    "ON CONFLICT(fenster, kanal) DO UPDATE SET daten = excluded.daten");
    if (!s) return;
    sqlite3_bind_int64(s, 1, id);
    sqlite3_bind_int64(s, 2, k->spalten[i].first);
    const auto& d = k->spalten[i].second;
    sqlite3_bind_blob(s, 3, d.data(), static_cast<int>(d.size()), SQLITE_STATIC);
    rc = sqlite3_step(s);
  }
  for (size_t i = 0; rc == SQLITE_DONE && i < alarme_.size(); ++i) {
    const AlarmUebergang& u = alarme_[i];
    // Alarms of channels that are not recorded have no row in kanaele to refer to and are left
    // out.
    if (u.kanal >= MAX_KANAELE || kanal_id_[u.kanal] == 0) continue;
    sqlite3_stmt* s = Vorbereitet(&alarm_,
                                  "INSERT INTO alarme(zeit_ms, kanal, ereignis, prioritaet, "
                                  "zustand, wert) VALUES(?, ?, ?, ?, ?, ?)");
    if (!s) return;
    sqlite3_bind_int64(s, 1, u.zeit_ms);
    sqlite3_bind_int64(s, 2, kanal_id_[u.kanal]);
    sqlite3_bind_int(s, 3, static_cast<int>(u.ereignis));
    sqlite3_bind_int(s, 4, static_cast<int>(u.prioritaet));
    sqlite3_bind_int(s, 5, static_cast<int>(u.zustand));
    sqlite3_bind_double(s, 6, u.wert);
    rc = sqlite3_step(s);
  }
  if (rc != SQLITE_DONE) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    Fehler(rc, "fenster");
    return;
  }
  if (!Sql("COMMIT")) return;
  // Only after the COMMIT: until then the alarms are not in the file.
  alarme_.clear();
  ungeschrieben_ = false;
  geschrieben_ = std::chrono::steady_clock::now();
  // The id is stored so that the next write updates this row instead of inserting a second one. A
  // closed window is dropped only now, after the COMMIT, so a reader that copies the open window
  // first and then reads the file finds its samples in one of the two.
  std::lock_guard<std::mutex> l(offen_->sperre);
  if (offen_->fenster) offen_->fenster->id = id;
  if (schliessen) offen_->fenster.reset();
}

// Deletes a limited number of windows per run, first by age and, if none is too old, by file size.
// A large backlog is worked off over several runs instead of in one long transaction.
void HistorieSchreiber::Aufraeumen() {
  // Set at the start, so that a run which finds nothing to do also waits for the next interval.
  aufgeraeumt_ = std::chrono::steady_clock::now();
  // The open window's row must survive: if it were deleted, the next update would find no row to
  // change. 0 means it has not been written yet.
  int64_t offen_id = 0;
  {
    std::lock_guard<std::mutex> l(offen_->sperre);
    if (offen_->fenster) offen_id = offen_->fenster->id;
  }
  // Example: with tage at 2, windows that ended more than 172800000 ms ago are too old.
  const int64_t grenze = JetztMs() - e_.tage * kTagMs;
  sqlite3_stmt* s = nullptr;
  // Too old first; else, while the file is above its cap, the oldest.
  std::vector<int64_t> ids;
  int64_t bis_ms = grenze;
  if (sqlite3_prepare_v2(db_, "SELECT id FROM fenster WHERE ende_ms < ? AND id <> ? LIMIT ?", -1,
                         &s, nullptr) == SQLITE_OK) {
    sqlite3_bind_int64(s, 1, grenze);
    sqlite3_bind_int64(s, 2, offen_id);
    sqlite3_bind_int64(s, 3, static_cast<int64_t>(t_.aufraeumen_fenster));
    while (sqlite3_step(s) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(s, 0));
  }
  sqlite3_finalize(s);
  s = nullptr;
  if (ids.empty()) {
    int64_t seiten = 0, frei = 0, groesse = 0;
    for (auto [sql, ziel] :
         {std::pair{"PRAGMA page_count", &seiten}, std::pair{"PRAGMA freelist_count", &frei},
          std::pair{"PRAGMA page_size", &groesse}}) {
      if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) == SQLITE_OK &&
          sqlite3_step(s) == SQLITE_ROW)
        *ziel = sqlite3_column_int64(s, 0);
      sqlite3_finalize(s);
      s = nullptr;
    }
    // Free pages do not count, as deleting leaves them in the file for reuse. Example: 300000
    // pages of 4096 bytes with 40000 free are 1064960000 bytes in use, above a cap of 1000 MB
    // (1048576000 bytes), so the oldest windows go.
    if ((seiten - frei) * groesse <= e_.max_mb * (1LL << 20)) return;
    if (sqlite3_prepare_v2(db_,
                           "SELECT id, ende_ms FROM fenster WHERE id <> ? ORDER BY beginn_ms "
                           "LIMIT ?",
                           -1, &s, nullptr) == SQLITE_OK) {
      sqlite3_bind_int64(s, 1, offen_id);
      sqlite3_bind_int64(s, 2, static_cast<int64_t>(t_.aufraeumen_fenster));
      while (sqlite3_step(s) == SQLITE_ROW) {
        ids.push_back(sqlite3_column_int64(s, 0));
        // Ends as the end time of the last window chosen, and alarms older than that are deleted
        // below along with the windows.
        bis_ms = sqlite3_column_int64(s, 1);
      }
    }
    sqlite3_finalize(s);
    s = nullptr;
  }
  if (ids.empty()) return;
  if (!Sql("BEGIN IMMEDIATE")) return;
  int rc = SQLITE_DONE;
  // The columns are deleted before the windows they belong to, all in one transaction, so a reader
  // never sees one without the other.
  for (const char* sql :
       {"DELETE FROM eimer WHERE fenster = ?", "DELETE FROM fenster WHERE id = ?"}) {
    if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) rc = SQLITE_ERROR;
    for (size_t i = 0; rc == SQLITE_DONE && i < ids.size(); ++i) {
      sqlite3_reset(s);
      sqlite3_bind_int64(s, 1, ids[i]);
      rc = sqlite3_step(s);
    }
    sqlite3_finalize(s);
    s = nullptr;
  }
  // Reached only when windows were deleted. At most 1000 alarms go per run, the earliest stored
  // first; the rest wait for a later run.
  if (rc == SQLITE_DONE &&
      sqlite3_prepare_v2(db_,
                         "DELETE FROM alarme WHERE id IN (SELECT id FROM alarme WHERE zeit_ms < ? "
                         "ORDER BY id LIMIT 1000)",
                         -1, &s, nullptr) == SQLITE_OK) {
    sqlite3_bind_int64(s, 1, bis_ms);
    rc = sqlite3_step(s);
  }
  sqlite3_finalize(s);
  if (rc != SQLITE_DONE) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    Fehler(rc, "aufraeumen");
    return;
  }
  // Runs after the COMMIT and gives back at most 256 free pages per run, which keeps each step
  // short.
  if (Sql("COMMIT")) Sql("PRAGMA incremental_vacuum(256)");
}

// Writes what has been waiting too long even when no further snapshot arrives, and starts the
// pruning when it is due.
void HistorieSchreiber::Takt() {
  if (!Bereit()) return;
  const auto jetzt = std::chrono::steady_clock::now();
  if (ungeschrieben_ && jetzt - geschrieben_ >= t_.schreiben) FensterSchreiben(false);
  // aktiv_ is read again because the write just before may have turned the history off.
  if (aktiv_.load() && jetzt - aufgeraeumt_ >= t_.aufraeumen) Aufraeumen();
}

// Saves what came in since the last write. The window is not closed, but its row then holds all of
// its samples.
void HistorieSchreiber::Abschluss() {
  if (aktiv_.load() && ungeschrieben_) FensterSchreiben(false);
}

}  // namespace kalmo
