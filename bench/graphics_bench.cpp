// Speed of the picture side: decoding a 1024 x 768 picture of each PCX kind,
// and drawing every field of a picture.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cycle/value_output.h"
#include "model/status_bits.h"
#include "model/tables.h"
#include "platform/graphics/drawn_texts.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/graphics/pcx_codec.h"
#include "startup/table_allocation.h"

namespace kalmo {
namespace {

// A plant picture: areas of one colour with edges and text-like noise.
std::vector<uint8_t> BeispielBild(int w, int h) {
  // Colours run in 64 x 48 areas: pixel (130, 100) gets 130/64 + (100/48)*16 = 2 + 32 = 34. At
  // 1024 x 768 that makes 16 x 16 areas, each with its own value from 0 to 255.
  std::vector<uint8_t> p(static_cast<size_t>(w) * h);
  // A fixed seed, so that each run decodes the same picture.
  unsigned z = 1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      z = z * 1103515245u + 12345u;
      uint8_t v = static_cast<uint8_t>(((x / 64) + (y / 48) * 16) & 0xFF);
      // About one pixel in sixteen is replaced by a pseudo-random value. This breaks up the long
      // runs that PCX run-length coding would otherwise make of the plain areas.
      if ((z >> 16) % 16 == 0) v = static_cast<uint8_t>(z >> 24);
      p[static_cast<size_t>(y) * w + x] = v;
    }
  return p;
}

// The picture in the kind the argument names: 8 bits, 4 planes or 1 bit.
std::vector<uint8_t> BeispielDatei(int bits) {
  auto pixel = BeispielBild(1024, 768);
  std::vector<platform::Farbe> pal(256);
  for (int i = 0; i < 256; ++i) pal[i] = {uint8_t(i), uint8_t(i), uint8_t(i)};
  if (bits == 8) return platform::PcxKodieren(pixel.data(), 1024, 768, pal.data(), true);
  // The pixels are cut to the range of the kind: with 4 bits 34 becomes 2, with 1 bit it becomes
  // 0. The row part of the colour is a multiple of 16 and drops out, so the areas turn into
  // vertical stripes.
  for (auto& p : pixel) p &= bits == 4 ? 0x0F : 0x01;
  if (bits == 4) return platform::PcxKodieren(pixel.data(), 1024, 768, pal.data(), false);
  return platform::PcxKodieren1Bit(pixel.data(), 1024, 768);
}

void BM_PcxDekodieren1024x768(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  auto datei = BeispielDatei(bits);
  // The same file for the side-by-side measurement with Pillow.
  if (const char* ordner = std::getenv("KALMO_BENCH_PCX_ORDNER")) {
    const std::string pfad = std::string(ordner) + "/bild" + std::to_string(bits) + ".pcx";
    if (FILE* f = std::fopen(pfad.c_str(), "wb")) {
      std::fwrite(datei.data(), 1, datei.size(), f);
      std::fclose(f);
    }
  }
  // Buffer and file are made before the timed loop, so only decoding is measured.
  std::vector<uint8_t> bild(1024 * 768);
  struct Ziel {
    uint8_t* bild;
  } ziel{bild.data()};
  // The lambda captures nothing and gets its target through the context pointer k. Row 2 goes to
  // offset 2048; the fixed length of 1024 holds only for this picture width.
  auto ablegen = [](void* k, int zeile, const uint8_t* p) {
    std::memcpy(static_cast<Ziel*>(k)->bild + static_cast<size_t>(zeile) * 1024, p, 1024);
  };
  for (auto _ : state) {
    platform::PcxBild info;
    int f = platform::PcxDekodieren(datei.data(), datei.size(), &info, ablegen, &ziel);
    benchmark::DoNotOptimize(f);
    benchmark::DoNotOptimize(bild.data());
  }
  // Counts decoded pixels, one byte each, and not file bytes, so that the rates of the three kinds
  // can be compared.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1024 * 768);
}
BENCHMARK(BM_PcxDekodieren1024x768)->Arg(8)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Alle128FelderZeichnen(benchmark::State& state) {
  std::FILE* f = std::fopen("/tmp/kalmo_bench_vga.gtr", "w");
  std::fputs("KALMO-GRAFIKTREIBER 1\nBREITE 640\nHOEHE 480\nFARBEN 16\nKLASSE 6\n", f);
  std::fclose(f);
  installiere("/tmp/kalmo_bench_vga.gtr");
  // The driver is installed and the drawing area scaled before any field is drawn.
  skalierezeichenbereich(0, 2);
  SpeicherAlloc();
  SpeicherInit();
  KooSatz& koo = *Koo[0];
  for (int j = 0; j < MAX_YX_KOO; ++j) {
    Kuerzel[j]->Typ = TYP_MESSWERT;
    std::strcpy(Kuerzel[j]->Ausgabe, "%6.2f");
    Werte[j]->Wert = 12.5f + j;
    Werte[j]->Status = GUT | GEAENDERT;
    // A grid of eight fields per row: field 10 stands in column 2, row 1, at x = 10 + 2*78 = 166
    // and y = 20 + 28 = 48.
    koo.x[j] = static_cast<int16_t>(10 + (j % 8) * 78);
    koo.y[j] = static_cast<int16_t>(20 + (j / 8) * 28);
    koo.Kanal[j] = static_cast<int16_t>(j);
    koo.Status[j] = 1;
    koo.Breite[j] = 1;
    koo.Hoehe[j] = 2;
  }
  for (auto _ : state) {
    AusgabeMesswerte(0);
    benchmark::DoNotOptimize(platform::GrafikSchirm().pixel.data());
  }
  SpeicherFree();
}
BENCHMARK(BM_Alle128FelderZeichnen)->Unit(benchmark::kMicrosecond);

// The same with the record of drawn texts that the terminal presenter keeps.
void BM_Alle128FelderZeichnenMitTextAufzeichnung(benchmark::State& state) {
  // The recording is switched on around the whole benchmark and off again afterwards, so that
  // benchmarks that follow don't pay for it.
  platform::TexteAufzeichnen(true);
  BM_Alle128FelderZeichnen(state);
  platform::TexteAufzeichnen(false);
}
BENCHMARK(BM_Alle128FelderZeichnenMitTextAufzeichnung)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kalmo
