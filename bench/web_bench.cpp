// The browser view's work per cycle: taking a snapshot in which all 128
// channels changed (texts and colours), and building the event of a picture
// with 128 fields that a live viewer sends.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "model/snapshot.h"
#include "model/status_bits.h"
#include "model/tables.h"
#include "outputs/web/web_pages.h"
#include "outputs/web/web_state.h"
#include "startup/table_allocation.h"

namespace kalmo {
namespace {

// 128 channels of every type and a picture with a field for each.
void AnlageEinrichten() {
  SpeicherAlloc();
  SpeicherInit();
  for (int i = 0; i < MAX_KANAELE; ++i) {
    KuerzelSatz* k = Kuerzel[i];
    std::snprintf(k->kks, sizeof k->kks, "1ABC%02dCT001", i % 100);
    std::snprintf(k->Einheit, sizeof k->Einheit, "bar");
    std::snprintf(k->Ausgabe, sizeof k->Ausgabe, "%%6.1f");
    std::snprintf(k->EinText, sizeof k->EinText, "Ein");
    std::snprintf(k->AusText, sizeof k->AusText, "Aus");
    k->Typ = static_cast<int16_t>(1 + i % 3);
    k->upg = 20;
    k->opg = 80;
    KooSatz& koo = *Koo[0];
    koo.Kanal[i] = static_cast<int16_t>(i);
    koo.Status[i] = 1;
    koo.x[i] = static_cast<int16_t>(i % 8 * 80);
    koo.y[i] = static_cast<int16_t>(i / 8 * 28 + 20);
    koo.Breite[i] = 1;
    koo.Hoehe[i] = 2;
  }
}

Momentaufnahme Aufnahme(uint64_t zyklus) {
  Momentaufnahme m{};
  m.zyklus = zyklus;
  m.zeit_ms = static_cast<int64_t>(zyklus) * 1000;
  for (int i = 0; i < MAX_KANAELE; ++i) {
    const float w = static_cast<float>((zyklus * 7 + static_cast<uint64_t>(i)) % 100);
    const uint16_t band = w > 80 ? UEBEROPG | NICHTGUT : w < 20 ? UNTERUPG | NICHTGUT : GUT;
    m.kanaele[static_cast<size_t>(i)] = {w, static_cast<uint16_t>(band | GEAENDERT)};
  }
  return m;
}

void BM_WebAufnahme128Kanaele(benchmark::State& state) {
  AnlageEinrichten();
  WebStand stand;
  uint64_t n = 0;
  for (auto _ : state) {
    stand.Aufnehmen(Aufnahme(++n));
    benchmark::DoNotOptimize(stand.Version());
  }
  SpeicherFree();
}
BENCHMARK(BM_WebAufnahme128Kanaele);

void BM_WebBildEreignis128Felder(benchmark::State& state) {
  AnlageEinrichten();
  WebStand stand;
  WebBild b;
  b.name = "BILD.PCX";
  b.taste = '1';
  b.koo = std::make_shared<const KooSatz>(*Koo[0]);
  stand.BildSetzen(0, b);
  stand.Aufnehmen(Aufnahme(1));
  const WebSicht s = stand.Sicht();
  for (auto _ : state)
    benchmark::DoNotOptimize(BildEreignisJson(s, BildFelderJson(s, 0, nullptr, nullptr)));
  SpeicherFree();
}
BENCHMARK(BM_WebBildEreignis128Felder);

}  // namespace
}  // namespace kalmo
