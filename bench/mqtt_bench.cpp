// The publisher at 100 cycles a second with all 128 channels changing in
// every cycle, against a real broker on a loopback port. The time is what the
// cycle thread spends per cycle (manual time): building the snapshot, as
// MomentaufnahmeVerteilen does for every output, and handing it to the
// publisher; the counters split the two and give the messages a subscriber
// receives per second.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "../tests/outputs/mqtt/test_broker.h"
#include "model/snapshot.h"
#include "model/status_bits.h"
#include "model/tables.h"
#include "model/time_functions.h"
#include "outputs/mqtt/mqtt_output.h"
#include "startup/table_allocation.h"

namespace kalmo {
namespace {

// CPU seconds of the whole process (all its threads) so far.
double ProzessCpu() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
         static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

void KanaeleAnlegen() {
  SpeicherAlloc();
  SpeicherInit();
  for (int k = 0; k < MAX_KANAELE; ++k) {
    KuerzelSatz* s = Kuerzel[k];
    std::snprintf(s->kks, sizeof s->kks, "K%03d", k);
    s->Typ = TYP_MESSWERT;
    s->uig = 10;
    s->upg = 20;
    s->opg = 80;
    s->oig = 90;
  }
}

MqttEinstellungen BenchEinstellungen(int port) {
  MqttEinstellungen e;
  e.host = "127.0.0.1";
  e.port = port;
  e.station = "bench";
  return e;
}

void BM_MqttHundertZyklenProSekunde(benchmark::State& state) {
  testhilfe::TestBroker broker;
  if (!broker.Starten()) {
    state.SkipWithError(broker.Fehler().c_str());
    return;
  }
  testhilfe::TestLeser leser(broker.Port(), "kalmo/#");
  if (!leser.Bereit()) {
    state.SkipWithError("no subscription");
    return;
  }
  KanaeleAnlegen();
  {
    MqttAusgabe ausgabe(BenchEinstellungen(broker.Port()), "");
    leser.Warten([](auto& a) { return !a.empty(); }, std::chrono::seconds(10));
    const size_t vorher = leser.Alle().size();

    using Uhr = std::chrono::steady_clock;
    using Mikro = std::chrono::duration<double, std::micro>;
    const auto beginn = Uhr::now();
    const double cpu_beginn = ProzessCpu();
    auto naechster = beginn;
    int zyklus = 0;
    double aufbau_us = 0, uebergabe_us = 0;
    for (auto _ : state) {
      naechster += std::chrono::milliseconds(10);
      std::this_thread::sleep_until(naechster);
      ++zyklus;
      for (int k = 0; k < MAX_KANAELE; ++k) {
        Werte[k]->Wert = static_cast<float>(zyklus % 1000) + 0.01f * static_cast<float>(k);
        Werte[k]->Status = GEAENDERT | GUT;
      }
      ZeitHeuteMs += 10;
      const auto a = Uhr::now();
      MomentaufnahmeZeiger m = std::make_shared<Momentaufnahme>(AktuellerStand(0));
      const auto b = Uhr::now();
      ausgabe.Uebernehmen(m);
      const auto c = Uhr::now();
      aufbau_us += Mikro(b - a).count();
      uebergabe_us += Mikro(c - b).count();
      state.SetIterationTime(std::chrono::duration<double>(c - a).count());
    }
    const double sekunden = std::chrono::duration<double>(Uhr::now() - beginn).count();
    const double cpu = ProzessCpu() - cpu_beginn;
    // What is still on its way arrives within a moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double empfangen = static_cast<double>(leser.Alle().size() - vorher);
    ausgabe.Beenden(std::chrono::milliseconds(3000));
    state.counters["aufbau_us"] = aufbau_us / zyklus;
    state.counters["uebergabe_us"] = uebergabe_us / zyklus;
    state.counters["gesendet_pro_s"] = MAX_KANAELE * zyklus / sekunden;
    state.counters["empfangen_pro_s"] = empfangen / sekunden;
    state.counters["prozess_cpu_prozent"] = 100.0 * cpu / sekunden;
    state.counters["verworfen"] = static_cast<double>(ausgabe.MomentaufnahmenVerworfen());
  }
  SpeicherFree();
}
BENCHMARK(BM_MqttHundertZyklenProSekunde)
    ->UseManualTime()
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);

// The publisher connected and idle: what its beat costs the process.
void BM_MqttLeerlauf(benchmark::State& state) {
  testhilfe::TestBroker broker;
  if (!broker.Starten()) {
    state.SkipWithError(broker.Fehler().c_str());
    return;
  }
  KanaeleAnlegen();
  {
    MqttAusgabe ausgabe(BenchEinstellungen(broker.Port()), "");
    ausgabe.Uebernehmen(std::make_shared<Momentaufnahme>(AktuellerStand(0)));
    std::this_thread::sleep_for(std::chrono::seconds(1));  // connected, first state sent
    for (auto _ : state) {
      const double cpu_beginn = ProzessCpu();
      const auto beginn = std::chrono::steady_clock::now();
      std::this_thread::sleep_for(std::chrono::seconds(5));
      const double sekunden =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - beginn).count();
      state.counters["prozess_cpu_prozent"] = 100.0 * (ProzessCpu() - cpu_beginn) / sekunden;
    }
    ausgabe.Beenden(std::chrono::milliseconds(3000));
  }
  SpeicherFree();
}
BENCHMARK(BM_MqttLeerlauf)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kalmo
