// The picture side in the SDL window (SDL's offscreen video driver unless
// SDL_VIDEODRIVER names another): a pass that draws 128 changed fields and
// shows them, and the time from a key in the window to the picture loop's
// answer while it waits in the cycle pause.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "cycle/archive.h"
#include "cycle/value_output.h"
#include "installation/config_file.h"
#include "installation/definition_lists.h"
#include "logging/error_file.h"
#include "model/options.h"
#include "model/settings.h"
#include "model/status_bits.h"
#include "model/tables.h"
#include "pictures/mouse_pointer.h"
#include "pictures/picture_display.h"
#include "pictures/picture_loop.h"
#include "platform/display/input_events.h"
#include "platform/display/presenter.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/graphics/pcx_codec.h"
#include "platform/menu/menu_toolkit.h"
#include "startup/command_line.h"
#include "startup/menu_tables.h"
#include "startup/table_allocation.h"

namespace kalmo {
namespace {

void Schreiben(const char* name, const std::string& inhalt) {
  if (FILE* f = std::fopen(name, "wb")) {
    std::fwrite(inhalt.data(), 1, inhalt.size(), f);
    std::fclose(f);
  }
}

// A plant of one 640x480 picture on key 'a' with 128 channels, started as
// far as a picture phase needs, in a directory of its own, with the SDL
// window as the presenter. False when no window can be made.
bool AnlageImFenster(std::string* fehler) {
  static bool fertig = false;
  if (fertig) return true;
  char vorlage[] = "/tmp/kalmo_window_bench_XXXXXX";
  if (!mkdtemp(vorlage) || chdir(vorlage) != 0) {
    *fehler = "no temporary directory";
    return false;
  }
  Schreiben("BENCH.GTR", "KALMO-GRAFIKTREIBER 1\nBREITE 640\nHOEHE 480\nFARBEN 16\nKLASSE 6\n");
  std::vector<uint8_t> pixel(640 * 480);
  for (size_t i = 0; i < pixel.size(); ++i) pixel[i] = static_cast<uint8_t>((i / 640 / 60) % 8);
  std::vector<platform::Farbe> palette(256);
  for (int i = 0; i < 16; ++i) palette[i] = platform::VgaStandardFarben()[i];
  auto pcx = platform::PcxKodieren(pixel.data(), 640, 480, palette.data(), false);
  Schreiben("P0.PCX", std::string(pcx.begin(), pcx.end()));
  Schreiben("DefBild.kal", "Bild P0.PCX 97\n");
  std::string kks, koo;
  for (int j = 0; j < MAX_KANAELE; ++j) {
    kks += "K" + std::to_string(j) + " bar Druck 1 2 8 9 1 0 100 1 EIN AUS %6.2f\n";
    // picture, entry, x, y, channel, status, width, height, five colours
    koo += "0 " + std::to_string(j) + " " + std::to_string(10 + (j % 8) * 78) + " " +
           std::to_string(20 + (j / 8) * 28) + " " + std::to_string(j) + " 1 1 2 10 12 14 9 13\n";
  }
  Schreiben("DefKKS.kal", kks);
  Schreiben("DefKoo.kal", koo);
  std::string w0 = "KALMO", w1 = "TREIBER=BENCH.GTR", w2 = "-t6";
  char* argv[] = {w0.data(), w1.data(), w2.data()};
  CnfVoreinstellungen();
  if (SchalterAuswerten(3, argv) != 0) {
    *fehler = "command line";
    return false;
  }
  ZeichensatzUndTreiber(3, argv);
  OpenCloseFehlerFile();
  ArchivAnlegen();
  SpeicherAlloc();
  SpeicherInit();
  KksListeLesen();
  KooListeLesen();
  BilderListeLesen();
  MnuAllesEntfernen();
  MenueTabellenEinrichten();
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("KALMO_DISPLAY", "sdl", 1);
  unsetenv("KALMO_SCRIPT");
  platform::PresenterErgebnis r = platform::PresenterStarten();
  if (!r.ok) {
    *fehler = r.fehler;
    return false;
  }
  // The mouse in use: the program's own pointer is on the picture.
  platform::Maus().vorhanden = true;
  Test |= TEST_MAUS;
  fertig = true;
  return true;
}

// One pass of a picture in the window: 128 changed fields drawn (the
// pointer out of the way), then the poll that shows them.
void BM_Fenster128FelderDurchgang(benchmark::State& state) {
  std::string fehler;
  if (!AnlageImFenster(&fehler)) {
    state.SkipWithError(fehler.c_str());
    return;
  }
  BildStart();
  if (!BildAufschalten(0)) {
    state.SkipWithError("picture not shown");
    return;
  }
  zeigemaus_ext();
  platform::EingabeAbfragen(0);
  int runde = 0;
  for (auto _ : state) {
    ++runde;
    for (int k = 0; k < MAX_KANAELE; ++k) {
      // Every value changes its text, so every field's pixels change.
      Werte[k]->Wert = static_cast<float>((runde % 2) ? 12.5 + k : 47.25 + k);
      Werte[k]->Status = GUT | GEAENDERT;
    }
    AusgabeMesswerte(0);
    platform::EingabeAbfragen(0);
  }
  BildEnde();
}
BENCHMARK(BM_Fenster128FelderDurchgang)->Unit(benchmark::kMicrosecond);

// Escape pressed in the window at a random moment of the one-second cycle
// pause, to the end of the picture phase: the pass that reads it, one cycle
// and the switch back to text mode.
void BM_TasteImFensterBisAntwort(benchmark::State& state) {
  std::string fehler;
  if (!AnlageImFenster(&fehler)) {
    state.SkipWithError(fehler.c_str());
    return;
  }
  kalmo_delay = 1000;
  menue_delay = 0;
  unsigned zufall = 12345;
  double summe_ms = 0, hoechstens_ms = 0;
  for (auto _ : state) {
    zufall = zufall * 1103515245u + 12345u;
    const int warte_ms = 1200 + static_cast<int>((zufall >> 16) % 900);
    std::atomic<int64_t> gedrueckt_ns{0};
    std::thread taste([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(warte_ms));
      SDL_Event e{};
      e.type = SDL_KEYDOWN;
      e.key.keysym.sym = SDLK_ESCAPE;
      e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
      gedrueckt_ns = std::chrono::steady_clock::now().time_since_epoch().count();
      SDL_PushEvent(&e);
    });
    BilderSteuern(0);
    const int64_t ende_ns = std::chrono::steady_clock::now().time_since_epoch().count();
    taste.join();
    const double ms = static_cast<double>(ende_ns - gedrueckt_ns.load()) / 1e6;
    state.SetIterationTime(ms / 1e3);
    summe_ms += ms;
    if (ms > hoechstens_ms) hoechstens_ms = ms;
  }
  state.counters["max_ms"] = hoechstens_ms;
  state.counters["mean_ms"] = summe_ms / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TasteImFensterBisAntwort)
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kalmo
