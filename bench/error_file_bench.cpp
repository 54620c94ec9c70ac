// The cost of one line of the error file now that every line reaches the
// file when it is written (a write per line), against the same line into a
// fully buffered stream.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "installation/config_file.h"
#include "logging/error_file.h"
#include "model/settings.h"
#include "model/text_fields.h"
#include "model/time_functions.h"

namespace kalmo {
namespace {

std::string TempOrdner() {
  char vorlage[] = "/tmp/kalmo_bench_XXXXXX";
  return mkdtemp(vorlage) ? vorlage : "";
}

void BM_FehlerFileZeile(benchmark::State& state) {
  std::string ordner = TempOrdner();
  if (ordner.empty()) return state.SkipWithError("no temporary directory");
  CnfVoreinstellungen();
  TextKopieren(fehler_file, CNF_NAME_LAENGE, (ordner + "/Fehler.kal").c_str());
  Zeit();
  OpenCloseFehlerFile();
  int i = 0;
  for (auto _ : state) {
    printz("KALMO", __LINE__, "Zykluszeit ueberschritten: %d ms statt %d ms\n", ++i, 1000);
  }
  OpenCloseFehlerFile();
  std::filesystem::remove_all(ordner);
}
BENCHMARK(BM_FehlerFileZeile);

// The same line into a stream with the C library's full buffering.
void BM_GepufferteZeile(benchmark::State& state) {
  std::string ordner = TempOrdner();
  if (ordner.empty()) return state.SkipWithError("no temporary directory");
  FILE* f = std::fopen((ordner + "/gepuffert.txt").c_str(), "w");
  int i = 0;
  for (auto _ : state) {
    std::fprintf(f, "22.12.126 08:05:09 <%12s:%4d> ", "KALMO", __LINE__);
    std::fprintf(f, "Zykluszeit ueberschritten: %d ms statt %d ms\n", ++i, 1000);
  }
  std::fclose(f);
  std::filesystem::remove_all(ordner);
}
BENCHMARK(BM_GepufferteZeile);

}  // namespace
}  // namespace kalmo
