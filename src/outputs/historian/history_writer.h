// The historian: takes every cycle's snapshot on a thread of its own and
// keeps it in the history file. The cycles fill a time window (ten minutes,
// or fewer cycles at a short cycle time); the open window is written every
// two seconds and at the end, so a crash loses at most those seconds. Old
// windows are deleted a few at a time, by age and by the size cap. A full
// disk or a failing file switches the historian off with one log line.
#pragma once
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/alarm_types.h"
#include "outputs/common/output_thread.h"
#include "outputs/historian/open_window.h"

namespace kalmo {

struct HistorieEinstellungen {
  std::string datei = "Historie.db";
  long tage = 30;      // days kept
  long max_mb = 1024;  // size cap of the file
  bool aus = false;
};

// The [Historie] section of Kalmo.ini.
HistorieEinstellungen HistorieEinstellungenLesen();

// How the writer cuts and writes its windows (tests and the benchmark shorten them).
struct HistorieTakte {
  std::chrono::milliseconds fenster_dauer{10 * 60 * 1000};
  size_t fenster_zyklen = 2048;
  std::chrono::milliseconds schreiben{2000};   // the open window
  std::chrono::milliseconds aufraeumen{5000};  // one batch of the retention
  size_t aufraeumen_fenster = 16;              // windows deleted per batch
};

class HistorieSchreiber : public AusgabeMitThread {
 public:
  // Takes the channel definitions of the tables as they are now.
  explicit HistorieSchreiber(HistorieEinstellungen e, HistorieTakte t = {});
  ~HistorieSchreiber() override;

  void Start() { Starten(); }
  // False once the historian has switched itself off (or before it opened).
  bool Aktiv() const { return aktiv_.load(); }

 protected:
  void Verarbeiten(const Momentaufnahme& m) override;
  void Takt() override;
  void Abschluss() override;

 private:
  struct Kanal {
    int index;  // in the tables
    int64_t id = 0;
    std::string kks, einheit, text, ein_text, aus_text;
    int16_t typ;
    float uig, upg, opg, oig;
  };

  bool Bereit();
  bool KanaeleEintragen();
  void FensterSchreiben(bool schliessen);
  void Aufraeumen();
  void Fehler(int rc, const char* was);
  bool Sql(const char* sql);
  sqlite3_stmt* Vorbereitet(sqlite3_stmt** s, const char* sql);

  const HistorieEinstellungen e_;
  const HistorieTakte t_;
  std::vector<Kanal> kanaele_;
  int64_t kanal_id_[MAX_KANAELE] = {};  // table index -> row in kanaele
  sqlite3* db_ = nullptr;
  bool versucht_ = false;
  std::atomic<bool> aktiv_{false};
  std::shared_ptr<GeteiltesFenster> offen_ = std::make_shared<GeteiltesFenster>();
  std::vector<AlarmUebergang> alarme_;  // not written yet
  bool ungeschrieben_ = false;
  int64_t letzte_zeit_ = 0;
  std::chrono::steady_clock::time_point geschrieben_{}, aufgeraeumt_{};
  sqlite3_stmt* fenster_neu_ = nullptr;
  sqlite3_stmt* fenster_mehr_ = nullptr;
  sqlite3_stmt* eimer_ = nullptr;
  sqlite3_stmt* alarm_ = nullptr;
};

}  // namespace kalmo
