// The alarm evaluation of one cycle over 128 defined channels: the steady
// state (alarms standing, nothing comes or goes) and a cycle in which one
// channel comes or goes (no output registered, so the list is not copied for
// a snapshot). The counter "Allokationen" gives the heap allocations per
// cycle (of the whole program, counted by operator new).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "cycle/alarm_evaluation.h"
#include "model/snapshot.h"
#include "model/status_bits.h"
#include "model/tables.h"
#include "startup/table_allocation.h"

namespace {
std::atomic<long> allokationen{0};
}  // namespace

// GCC takes the replacement's free for a mismatch with the new it replaces.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  allokationen.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace kalmo {
namespace {

void Stumm(int, int) {}

// Every type that alarms, with warnings; every fourth channel stands beyond
// a limit, every eighth in an inner band.
void Anlage() {
  SpeicherAlloc();
  SpeicherInit();
  for (int i = 0; i < MAX_KANAELE; ++i) {
    KuerzelSatz* k = Kuerzel[i];
    k->Typ = static_cast<int16_t>(1 + i % 3);
    k->uig = 10;
    k->upg = 20;
    k->opg = k->Typ == TYP_MELDUNG ? 0.5f : 80;
    k->oig = 90;
    Werte[i]->Wert = i % 4 == 0 ? 95.0f : i % 8 == 1 ? 85.0f : 50.0f;
    Werte[i]->Status = (i % 4 == 0) ? MELDUNGEIN : MELDUNGAUS;
  }
  AlarmEinstellungen e;
  e.warnungen = true;
  e.ton = true;
  Alarme().SetzePiepser(Stumm);
  Alarme().Einrichten(e);
  Alarme().Auswerten(0, 0);
}

void Ende() {
  Alarme().Ausschalten();
  SpeicherFree();
}

void BM_AlarmeRuhend128Kanaele(benchmark::State& state) {
  Anlage();
  uint64_t t = 0;
  const long vorher = allokationen.load();
  for (auto _ : state) {
    t += 1000;
    Alarme().Auswerten(static_cast<int64_t>(t), t);
    benchmark::DoNotOptimize(Alarme().Unquittierte());
  }
  state.counters["Allokationen"] = benchmark::Counter(
      static_cast<double>(allokationen.load() - vorher), benchmark::Counter::kAvgIterations);
  Ende();
}
BENCHMARK(BM_AlarmeRuhend128Kanaele);

void BM_AlarmeEinWechselJeZyklus128Kanaele(benchmark::State& state) {
  Anlage();
  uint64_t t = 0;
  const long vorher = allokationen.load();
  for (auto _ : state) {
    t += 1000;
    // Channel 2 comes and goes in turn; acknowledged once gone, so that the
    // list keeps its size.
    Werte[2]->Wert = Werte[2]->Wert > 90 ? 50.0f : 95.0f;
    Alarme().Auswerten(static_cast<int64_t>(t), t);
    MomentaufnahmeVerteilen(0);  // without an output: forgets the cycle's transitions
    const AlarmEintrag& neu = Alarme().Liste().front();
    if (neu.zustand == AlarmZustand::GegangenUnquittiert) Alarme().Quittieren(neu.nummer, 0);
    benchmark::DoNotOptimize(Alarme().Stand());
  }
  state.counters["Allokationen"] = benchmark::Counter(
      static_cast<double>(allokationen.load() - vorher), benchmark::Counter::kAvgIterations);
  Ende();
}
BENCHMARK(BM_AlarmeEinWechselJeZyklus128Kanaele);

}  // namespace
}  // namespace kalmo
