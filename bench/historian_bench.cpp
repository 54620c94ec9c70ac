// The historian's figures on 24 simulated hours of the demo plant at a 1 s
// cycle, its 36 channels repeated over all 128: bytes per stored sample,
// the cycle's cost of handing over a snapshot, the writer's throughput and
// reading back, each side by side with a plain table of one row per sample
// (KKS number, time, value, status; keyed by channel and time).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "cycle/simulation.h"
#include "cycle/status_evaluation.h"
#include "installation/config_file.h"
#include "installation/definition_lists.h"
#include "model/options.h"
#include "model/snapshot.h"
#include "model/status_bits.h"
#include "model/tables.h"
#include "model/time_functions.h"
#include "outputs/historian/history_query.h"
#include "outputs/historian/history_writer.h"
#include "startup/table_allocation.h"

namespace kalmo {
namespace {

namespace fs = std::filesystem;

// Simulated time in ms at which the filling begins; the queries use it as their lower bound.
constexpr int64_t kStart = 1800000000000;
// One cycle per simulated second: 86400 cycles, which over 128 channels give 11,059,200 samples.
constexpr int kZyklen = 24 * 3600;

// Makes the writer's processing and closing steps callable from here, so that a benchmark can run
// them on its own thread, without Start() and without a queue in between.
class Schreiber : public HistorieSchreiber {
 public:
  using HistorieSchreiber::Abschluss;
  using HistorieSchreiber::HistorieSchreiber;
  using HistorieSchreiber::Verarbeiten;
};

// The environment variable wins. Otherwise the folder is sought beside the program's own
// directory: /b/bench/prog leads to /b/demo.
fs::path DemoVerzeichnis() {
  if (const char* d = std::getenv("KALMO_DEMO_DIR")) return d;
  return fs::canonical("/proc/self/exe").parent_path().parent_path() / "demo";
}

int64_t Groesse(sqlite3* db) {
  int64_t w[3] = {};
  const char* sql[] = {"PRAGMA page_count", "PRAGMA freelist_count", "PRAGMA page_size"};
  for (int i = 0; i < 3; ++i) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql[i], -1, &s, nullptr);
    if (sqlite3_step(s) == SQLITE_ROW) w[i] = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
  }
  return (w[0] - w[1]) * w[2];
}

// The plant, the simulation's cycles and both files, made once.
class Anlage {
 public:
  static Anlage& Die() {
    // Built by the first benchmark that asks for it, outside that benchmark's timed loop, and
    // shared by the others. The destructor runs at program exit, so the channel tables must stay
    // allocated until then.
    static Anlage a;
    return a;
  }

  // The next simulated cycle; the clock jitters by a few ms as a real one.
  Momentaufnahme Zyklus() {
    // The simulation sets the values before the status is evaluated from them, and the clock moves
    // on by 1000 to 1003 ms before the snapshot is built.
    SimMesswerte();
    StatusMesswerte();
    zeit_ += 1000 + static_cast<int64_t>(zufall_() % 4);
    ZeitHeuteMs = zeit_;
    return AktuellerStand(0);
  }

  ~Anlage() {
    SpeicherFree();
    fs::remove_all(dir);
  }

  std::string dir, historie, tabelle;
  size_t kanaele = 0;
  int64_t historie_bytes = 0, tabelle_bytes = 0;
  int64_t verrauscht_bytes = 0;  // the same with measurement noise
  // Time of the last cycle put into the files. Later calls of Zyklus() move zeit_ on but not this,
  // so the queries keep their range.
  int64_t ende_ms = 0;

 private:
  Anlage() {
    char vorlage[] = "/tmp/kalmo_histbench_XXXXXX";
    if (!mkdtemp(vorlage)) std::abort();
    dir = vorlage;
    for (const auto& e : fs::directory_iterator(DemoVerzeichnis()))
      fs::copy_file(e.path(), fs::path(dir) / e.path().filename());
    // The lists are read from the copy: the working directory has to change before the reading
    // below.
    if (chdir(dir.c_str()) != 0) std::abort();
    CnfVoreinstellungen();
    Flag = 0;
    SpeicherAlloc();
    SpeicherInit();
    KksListeLesen();
    int n = 0;
    while (n < MAX_KANAELE && Kuerzel[n]->Typ != TYP_UNDEFINIERT) ++n;
    // With 36 channels defined, channel 40 becomes a copy of channel 40 % 36 = 4. The name's tail
    // from index 11 is replaced by "_040", since the queries pick channels by name. The test of n
    // avoids a division by zero when the list is empty.
    for (int k = n; k < MAX_KANAELE && n > 0; ++k) {
      *Kuerzel[k] = *Kuerzel[k % n];
      std::snprintf(Kuerzel[k]->kks + 11, sizeof Kuerzel[k]->kks - 11, "_%03d", k);
    }
    kanaele = MAX_KANAELE;
    historie = dir + "/Historie.db";
    tabelle = dir + "/Tabelle.db";
    Fuellen();
  }

  void Fuellen() {
    HistorieEinstellungen e;
    e.datei = historie;
    // Size and age limits far above what one simulated day needs.
    e.max_mb = 1 << 20;
    e.tage = 36500;
    // Held by pointers, so that each writer can be destroyed before its file is measured.
    auto w = std::make_unique<Schreiber>(e);
    HistorieEinstellungen er = e;
    er.datei = dir + "/Verrauscht.db";
    auto wr = std::make_unique<Schreiber>(er);
    // Noise of a converter: a few tenths of a percent of the range,
    // quantised to its resolution of 1/4096 of the range.
    std::normal_distribution<float> rauschen(0.0f, 0.003f);
    sqlite3* t = nullptr;
    sqlite3_open(tabelle.c_str(), &t);
    // One transaction spans all the inserts and is committed at the end; a commit per row would
    // dominate the filling.
    sqlite3_exec(t,
                 "PRAGMA journal_mode=WAL; CREATE TABLE proben(kanal INTEGER, zeit_ms INTEGER, "
                 "wert REAL, status INTEGER, PRIMARY KEY(kanal, zeit_ms)) WITHOUT ROWID; BEGIN",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* ein = nullptr;
    sqlite3_prepare_v2(t, "INSERT INTO proben VALUES(?, ?, ?, ?)", -1, &ein, nullptr);
    zeit_ = kStart;
    for (int i = 0; i < kZyklen; ++i) {
      const Momentaufnahme m = Zyklus();
      w->Verarbeiten(m);
      Momentaufnahme r = m;
      for (int k = 0; k < MAX_KANAELE; ++k) {
        // At least 1, so that a channel with equal or unset limits doesn't give a step of zero to
        // divide by.
        const float bereich = std::max(1.0f, Kuerzel[k]->oig - Kuerzel[k]->uig);
        // For limits 10 and 90 the step is 80/4096 = 0.01953125 and the noise has a deviation of
        // 0.24. A noisy 50.24 is 2572.288 steps, rounds to 2572 and is stored as 50.234375.
        // Channels of type TYP_MELDUNG keep their exact value.
        const float schritt = bereich / 4096.0f;
        if (Kuerzel[k]->Typ != TYP_MELDUNG)
          r.kanaele[k].wert =
              std::round((m.kanaele[k].wert + rauschen(zufall_) * bereich) / schritt) * schritt;
      }
      wr->Verarbeiten(r);
      // The table gets the noise-free snapshot m, the same one as the first writer, so the two
      // sizes compare like with like.
      for (int k = 0; k < MAX_KANAELE; ++k) {
        sqlite3_reset(ein);
        sqlite3_bind_int(ein, 1, k);
        sqlite3_bind_int64(ein, 2, m.zeit_ms);
        sqlite3_bind_double(ein, 3, m.kanaele[k].wert);
        sqlite3_bind_int(ein, 4, m.kanaele[k].status);
        sqlite3_step(ein);
      }
    }
    ende_ms = zeit_;
    // Both writers are finished and destroyed before the sizes are read.
    w->Abschluss();
    w.reset();
    wr->Abschluss();
    wr.reset();
    sqlite3* v = nullptr;
    sqlite3_open(er.datei.c_str(), &v);
    verrauscht_bytes = Groesse(v);
    sqlite3_close(v);
    // The statement goes before the connection: sqlite3_close refuses to close while one is still
    // open.
    sqlite3_finalize(ein);
    // The checkpoint moves the write-ahead log into the database file and empties the log.
    sqlite3_exec(t, "COMMIT; PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    tabelle_bytes = Groesse(t);
    sqlite3_close(t);
    sqlite3* h = nullptr;
    sqlite3_open(historie.c_str(), &h);
    historie_bytes = Groesse(h);
    sqlite3_close(h);
  }

  int64_t zeit_ = kStart;
  std::mt19937 zufall_{1};
};

void BM_HistorieBytesProProbe(benchmark::State& state) {
  Anlage& a = Anlage::Die();
  // The loop only satisfies the framework. The result is in the counters, and the time means
  // nothing.
  for (auto _ : state) benchmark::DoNotOptimize(a.historie_bytes);
  const double proben = static_cast<double>(kZyklen) * static_cast<double>(a.kanaele);
  state.counters["historie_B"] = static_cast<double>(a.historie_bytes) / proben;
  state.counters["tabelle_B"] = static_cast<double>(a.tabelle_bytes) / proben;
  // Above 1 the historian's file is the smaller one.
  state.counters["verhaeltnis"] =
      static_cast<double>(a.tabelle_bytes) / static_cast<double>(a.historie_bytes);
  state.counters["verrauscht_B"] = static_cast<double>(a.verrauscht_bytes) / proben;
}
BENCHMARK(BM_HistorieBytesProProbe)->Iterations(1);

// On the cycle thread: building the snapshot and queueing it for the
// historian, whose thread writes meanwhile.
void BM_HistorieKostenImZyklus(benchmark::State& state) {
  Anlage& a = Anlage::Die();
  HistorieEinstellungen e;
  e.datei = a.dir + "/Zyklus.db";
  {
    HistorieSchreiber w(e);
    w.Start();
    AusgabeAnmelden(&w);
    for (auto _ : state) MomentaufnahmeVerteilen(0);
    // Stopped after the timed loop, so draining isn't counted, but inside the block: the
    // registered pointer must not outlive w.
    AusgabenBeenden(std::chrono::seconds(10));
  }
  std::remove(e.datei.c_str());
}
BENCHMARK(BM_HistorieKostenImZyklus);

// The writer: an hour of cycles into a fresh file, written as in a run.
void BM_HistorieSchreiben(benchmark::State& state) {
  Anlage& a = Anlage::Die();
  std::vector<Momentaufnahme> stunde;
  // The hour is simulated in advance, so the timing holds only the writing. It continues the
  // plant's clock after the filled day.
  for (int i = 0; i < 3600; ++i) stunde.push_back(a.Zyklus());
  int lauf = 0;
  for (auto _ : state) {
    HistorieEinstellungen e;
    e.datei = a.dir + "/Schreiben" + std::to_string(lauf++) + ".db";
    {
      // Closing and destroying the writer belong to the measured time; only the removal of the
      // files is taken out.
      Schreiber w(e);
      for (const Momentaufnahme& m : stunde) w.Verarbeiten(m);
      w.Abschluss();
    }
    state.PauseTiming();
    std::remove(e.datei.c_str());
    std::remove((e.datei + "-wal").c_str());
    std::remove((e.datei + "-shm").c_str());
    state.ResumeTiming();
  }
  // 3600 cycles of 128 channels are 460,800 samples per iteration.
  state.SetItemsProcessed(state.iterations() * 3600 * static_cast<int64_t>(a.kanaele));
}
// Wall time, so that waiting for the disk counts too.
BENCHMARK(BM_HistorieSchreiben)->Unit(benchmark::kMillisecond)->UseRealTime();

// Appends to p, both ends of the range included. The primary key already holds a channel's rows in
// time order, so the ORDER BY needs no separate sort.
void PlainLesen(sqlite3* db, int kanal, int64_t von, int64_t bis, std::vector<HistoriePunkt>* p) {
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT zeit_ms, wert, status FROM proben WHERE kanal = ? AND zeit_ms "
                     "BETWEEN ? AND ? ORDER BY zeit_ms",
                     -1, &s, nullptr);
  sqlite3_bind_int(s, 1, kanal);
  sqlite3_bind_int64(s, 2, von);
  sqlite3_bind_int64(s, 3, bis);
  while (sqlite3_step(s) == SQLITE_ROW)
    p->push_back({sqlite3_column_int64(s, 0), static_cast<float>(sqlite3_column_double(s, 1)),
                  static_cast<uint16_t>(sqlite3_column_int(s, 2))});
  sqlite3_finalize(s);
}

std::string Kks(int k) {
  return std::string(Kuerzel[k]->kks);
}

// range(0): 0 the historian, 1 the plain table.
void BM_HistorieEinKanal24h(benchmark::State& state) {
  Anlage& a = Anlage::Die();
  size_t n = 0;
  if (state.range(0) == 0) {
    // Opened once before the loop on either side, so the figures are for reading and not for
    // opening.
    HistorieAbfrage q(a.historie);
    for (auto _ : state) {
      auto r = q.Werte({Kks(1)}, kStart, a.ende_ms);
      n = r[0].punkte.size();
      benchmark::DoNotOptimize(r);
    }
  } else {
    sqlite3* db = nullptr;
    sqlite3_open_v2(a.tabelle.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
      std::vector<HistoriePunkt> p;
      // Channel 1, as on the historian's side. Preparing the statement is part of each reading.
      PlainLesen(db, 1, kStart, a.ende_ms, &p);
      n = p.size();
      benchmark::DoNotOptimize(p);
    }
    sqlite3_close(db);
  }
  state.counters["proben"] = static_cast<double>(n);
}
BENCHMARK(BM_HistorieEinKanal24h)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HistorieAlleKanaeleLetzteStunde(benchmark::State& state) {
  Anlage& a = Anlage::Die();
  // The last 3,600,000 ms, which is slightly under 3600 samples per channel because the cycles
  // last up to 1003 ms.
  const int64_t von = a.ende_ms - 3600 * 1000;
  size_t n = 0;
  if (state.range(0) == 0) {
    HistorieAbfrage q(a.historie);
    std::vector<std::string> alle;
    for (int k = 0; k < MAX_KANAELE; ++k) alle.push_back(Kks(k));
    for (auto _ : state) {
      // The historian gets all names in one call, while the plain table is asked once per channel.
      auto r = q.Werte(alle, von, a.ende_ms);
      n = 0;
      for (const auto& x : r) n += x.punkte.size();
      benchmark::DoNotOptimize(r);
    }
  } else {
    sqlite3* db = nullptr;
    sqlite3_open_v2(a.tabelle.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
      // Reset in each round, so that the counter shows the points of one round and not their sum.
      n = 0;
      for (int k = 0; k < MAX_KANAELE; ++k) {
        std::vector<HistoriePunkt> p;
        PlainLesen(db, k, von, a.ende_ms, &p);
        n += p.size();
        benchmark::DoNotOptimize(p);
      }
    }
    sqlite3_close(db);
  }
  state.counters["proben"] = static_cast<double>(n);
}
BENCHMARK(BM_HistorieAlleKanaeleLetzteStunde)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kalmo
