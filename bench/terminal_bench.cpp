// Speed of the terminal's pictures: a full redraw of a 200x60 terminal
// (chafa renders the picture, every cell is sent) and a cycle that changes
// three values (three texts are sent).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/display/terminal_picture.h"
#include "platform/graphics/graphics_screen.h"

namespace kalmo {
namespace {

// A plant picture of 640x480: areas of one colour with frames, and 128
// value fields of six characters drawn as whole cells.
struct Anlage {
  platform::GrafikBildschirm schirm;
  std::vector<platform::GezeichnetesZeichen> texte;

  Anlage() {
    for (int y = 0; y < schirm.hoehe; ++y)
      for (int x = 0; x < schirm.breite; ++x) {
        uint8_t v = static_cast<uint8_t>(1 + (x / 80 + y / 96) % 7);
        if (x % 80 == 0 || y % 96 == 0) v = 15;
        schirm.At(x, y) = v;
      }
    texte.resize(128 * 6);
    for (int f = 0; f < 128; ++f) Wert(f, "123.45");
  }
  void Wert(int f, const char* text) {
    const int x0 = 8 + (f % 8) * 78, y0 = 12 + (f / 8) * 29;
    for (int i = 0; text[i]; ++i) {
      platform::GezeichnetesZeichen z;
      z.zeichen = static_cast<uint8_t>(text[i]);
      z.farbe = 14;
      z.x = x0 + 8 * i;
      z.y = y0;
      z.breite = 8;
      z.hoehe = 16;
      z.zeilen_x = x0;
      z.stelle = i;
      texte[static_cast<size_t>(f) * 6 + i] = z;
      for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 8; ++c) schirm.At(z.x + c, y0 + r) = (r * 3 + c + i) % 4 ? 0 : 14;
    }
  }
};

void BM_TerminalVollbild200x60(benchmark::State& state) {
  Anlage a;
  platform::TerminalBild bild({platform::GrafikArt::Symbole, platform::FarbTiefe::Index256, true});
  std::string aus;
  for (auto _ : state) {
    // A new size: the picture is rendered and every cell is sent.
    bild.Groesse(200, 60);
    aus.clear();
    bild.Zeigen(a.schirm, a.texte, &aus);
    benchmark::DoNotOptimize(aus.data());
  }
  state.counters["bytes"] = static_cast<double>(aus.size());
}
BENCHMARK(BM_TerminalVollbild200x60)->Unit(benchmark::kMillisecond);

void BM_TerminalDreiWerte200x60(benchmark::State& state) {
  Anlage a;
  platform::TerminalBild bild({platform::GrafikArt::Symbole, platform::FarbTiefe::Index256, true});
  bild.Groesse(200, 60);
  std::string aus;
  bild.Zeigen(a.schirm, a.texte, &aus);
  int n = 0;
  for (auto _ : state) {
    const char* wert = (++n & 1) ? "123.46" : "123.45";
    for (int f : {3, 50, 99}) a.Wert(f, wert);
    aus.clear();
    bild.Zeigen(a.schirm, a.texte, &aus);
    benchmark::DoNotOptimize(aus.data());
  }
  state.counters["bytes"] = static_cast<double>(aus.size());
}
BENCHMARK(BM_TerminalDreiWerte200x60)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kalmo
