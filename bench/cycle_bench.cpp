// One full measurement cycle of 128 defined channels: simulation, status
// evaluation and archive buffer (a binary block every tenth cycle), no drawing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "cycle/archive.h"
#include "cycle/measurement_cycle.h"
#include "installation/config_file.h"
#include "model/options.h"
#include "model/status_bits.h"
#include "model/tables.h"
#include "model/time_functions.h"
#include "platform/menu/menu_toolkit.h"
#include "startup/menu_tables.h"
#include "startup/table_allocation.h"

namespace kalmo {
namespace {

void BM_EinZyklus128Kanaele(benchmark::State& state) {
  char vorlage[] = "/tmp/kalmo_bench_XXXXXX";
  if (!mkdtemp(vorlage) || chdir(vorlage) != 0) {
    state.SkipWithError("no temporary directory");
    return;
  }
  CnfVoreinstellungen();
  Flag = 0;
  Test = TEST_T6;  // a slow machine must not end the benchmark
  SpeicherAlloc();
  SpeicherInit();
  MnuAllesEntfernen();
  MenueTabellenEinrichten();
  ArchivAnlegen();
  Zeit();
  // Every type the evaluation knows, spread over all channels.
  for (int i = 0; i < MAX_KANAELE; ++i) {
    KuerzelSatz* k = Kuerzel[i];
    k->Typ = static_cast<int16_t>(1 + i % 3);
    k->uig = 10;
    k->upg = 20;
    k->opg = 80;
    k->oig = 90;
    k->hyst = 0.5f + static_cast<float>(i % 7);
    k->HundertWert = 1000;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(Kalmo(0, ERFASSEN | AUSGEBEN));
    benchmark::DoNotOptimize(Werte[5]->Status);
  }
  std::fclose(ArchivFile2);
  ArchivFile2 = nullptr;
  SpeicherFree();
  MnuAllesEntfernen();
  std::system((std::string("rm -rf ") + vorlage).c_str());
}
BENCHMARK(BM_EinZyklus128Kanaele);

}  // namespace
}  // namespace kalmo
