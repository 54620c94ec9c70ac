// A small program that drives the presenters before the menu exists: a test
// screen (colours, box drawing, shading, check mark, umlauts), the keys and
// pointer events as they arrive, and a graphics test picture. With
// "--leerlauf SEKUNDEN" it only polls and reports the CPU time it used.
//
//   KALMO_DISPLAY=sdl|tty|headless  KALMO_SCRIPT=FILE  kalmo-screen-check [--leerlauf 10 [BERICHT]]
//
// Keys: g graphics mode on and off, c reads the next key with getch, Esc ends.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "logging/fatal_exit.h"
#include "platform/display/console.h"
#include "platform/display/keyboard.h"
#include "platform/display/presenter.h"
#include "platform/graphics/graphics_mode.h"
#include "platform/graphics/graphics_mouse.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/menu/text_video.h"
#include "platform/menu/toolkit_input.h"
#include "platform/os/dos_path.h"
#include "platform/os/signals.h"

namespace {

constexpr const char* kModul = "SCRCHECK";

// Registered in main through SetzeEndeHandler, so an end requested from outside the key loop
// leaves by the same ppexit call and normal code as Esc does.
void Ende() {
  kalmo::ppexit(kModul, __LINE__, kalmo::PPEXIT_NORMAL, nullptr);
}

// Counterpart of Ende for a script abort: it passes the reason on as the exit text and uses
// PPEXIT_ALLGEMEIN instead of the normal code.
void SkriptAbbruch(const char* text) {
  kalmo::ppexit(kModul, __LINE__, kalmo::PPEXIT_ALLGEMEIN, text);
}

void TestBild() {
  using namespace kalmo;
  VioSpza(' ', 0x07);
  VioSwza(0, 0, 80, 1, ' ', 0x70);
  VioSs(2, 0, "Kalmo Bildschirmtest");
  VioSs(40, 0, "Größe 80x25  Maß √ ▒ ░ ▓ █");
  // Frame in box-drawing characters and the 16 colours.
  VioSwza(2, 2, 30, 1, 196, 0x0F);
  VioSwza(2, 6, 30, 1, 196, 0x0F);
  VioSwza(1, 3, 1, 3, 179, 0x0F);
  VioSwza(32, 3, 1, 3, 179, 0x0F);
  VioSwza(1, 2, 1, 1, 218, 0x0F);
  VioSwza(32, 2, 1, 1, 191, 0x0F);
  VioSwza(1, 6, 1, 1, 192, 0x0F);
  VioSwza(32, 6, 1, 1, 217, 0x0F);
  for (int i = 0; i < 16; ++i) {
    VioSwza(2 + i, 3, 1, 1, 219, i);
    // The mask i & 7 keeps the background to three bits, so bit 7 of the attribute stays clear and
    // backgrounds repeat after eight letters: i = 9 gives 'J' with 0x1F, the same attribute as
    // 'B'.
    VioSwza(2 + i, 4, 1, 1, 'A' + i, 0x0F | (i & 7) << 4);
  }
  VioSwza(2, 5, 30, 1, 177, 0x07);
  VioSs(40, 2, "g Grafik  c getch  Esc Ende");
  VioSetCursorPos(0, 8);
  WinCursor(1);
}

void GrafikBild() {
  kalmo::platform::GrafikBildschirm& g = kalmo::platform::GrafikSchirm();
  // 16 vertical colour bars, then the grey ramp below.
  for (int y = 0; y < g.hoehe; ++y) {
    for (int x = 0; x < g.breite; ++x) {
      // Multiplying before dividing keeps the integer steps even: with a breite of 320, x = 319
      // gives 5104 / 320 = 15, so the upper half uses entries 0 to 15 and the lower half 16 to 31.
      g.At(x, y) =
          static_cast<uint8_t>(y < g.hoehe / 2 ? x * 16 / g.breite : 16 + x * 16 / g.breite);
    }
  }
  g.geaendert = true;
}

// Sums user and system time of the whole process, so threads started by a presenter count too.
// Only differences between two calls are meaningful for a measurement.
double CpuSekunden() {
  struct rusage r {};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

int Leerlauf(double sekunden, const char* bericht) {
  using clock = std::chrono::steady_clock;
  TestBild();
  // Both baselines are taken after TestBild, which keeps its drawing calls out of the measurement.
  double cpu0 = CpuSekunden();
  auto start = clock::now();
  long umlaeufe = 0;
  kalmo::EVENT e;
  while (std::chrono::duration<double>(clock::now() - start).count() < sekunden) {
    // The event is dropped, so keys do not shorten the run here; umlaeufe counts calls, not events
    // received.
    kalmo::UtlEvent(&e);
    ++umlaeufe;
  }
  // The last poll can overrun the limit, so the percentage is based on the measured time rather
  // than on sekunden: 0.5 s CPU in 10 s gives 5 %. Both values are read before PresenterBeenden so
  // that shutdown is not counted.
  double wand = std::chrono::duration<double>(clock::now() - start).count();
  double cpu = CpuSekunden() - cpu0;
  std::string name = kalmo::platform::PresenterName();
  kalmo::platform::PresenterBeenden();
  char zeile[200];
  std::snprintf(zeile, sizeof zeile,
                "Leerlauf %s: %.3f s CPU in %.3f s, %ld Abfragen, %.2f %% eines Kerns\n",
                name.c_str(), cpu, wand, umlaeufe, 100.0 * cpu / wand);
  std::fputs(zeile, stdout);
  // A terminal run keeps standard output for the screen: the report can go
  // to a file as well.
  if (bericht) {
    if (FILE* f = kalmo::platform::DateiOeffnen(bericht, "a")) {
      std::fputs(zeile, f);
      std::fclose(f);
    }
  }
  return 0;
}

void Benutzung(FILE* f) {
  std::fprintf(f,
               "Usage: kalmo-screen-check [--leerlauf SECONDS [REPORT]]\n"
               "Drives the presenter chosen by KALMO_DISPLAY (sdl, tty, headless): a test\n"
               "screen, the keys and pointer events as they arrive (g: graphics mode on and\n"
               "off, c: read one key with getch, Esc: end), input from KALMO_SCRIPT.\n"
               "  --leerlauf SECONDS [REPORT]  only poll for SECONDS and report the CPU time\n"
               "                               used (appended to REPORT as well)\n"
               "  -h, --help                   this help\n");
}

// The command line: 0 to go on, -1 after the help, else the exit code.
int Befehlszeile(int argc, char** argv, double* leerlauf, const char** bericht) {
  if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    Benutzung(stdout);
    return -1;
  }
  if (argc == 1) return 0;
  char* ende = nullptr;
  if (std::strcmp(argv[1], "--leerlauf") == 0 && argc >= 3 && argc <= 4) {
    *leerlauf = std::strtod(argv[2], &ende);
    // Refuses text without a number, trailing characters as in "10s", and zero or less. Zero must
    // not pass, because main takes a value above 0 as the sign for the idle run.
    if (ende != argv[2] && *ende == '\0' && *leerlauf > 0) {
      *bericht = argc == 4 ? argv[3] : nullptr;
      return 0;
    }
  }
  std::fprintf(stderr, "kalmo-screen-check: unknown option or bad value: %s\n", argv[1]);
  Benutzung(stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kalmo;
  double leerlauf = 0;
  const char* bericht = nullptr;
  // Runs before the presenter starts, so help and errors reach an untouched terminal; -1 becomes
  // exit code 0, and 2 is returned as it is.
  if (int code = Befehlszeile(argc, argv, &leerlauf, &bericht)) return code < 0 ? 0 : code;
  platform::SignaleEinrichten();
  platform::SetzeEndeHandler(Ende);
  platform::SetzeSkriptAbbruchHaken(SkriptAbbruch);
  platform::PresenterErgebnis start = platform::PresenterStarten();
  if (!start.ok) {
    platform::KonsolePrintf("%s\n", start.fehler.c_str());
    return 1;
  }
  if (leerlauf > 0) return Leerlauf(leerlauf, bericht);

  TestBild();
  platform::KonsolePrintf("Anzeige: %s, Maus: %d\n", platform::PresenterName(), MsmInit());
  MsmCursorOn();
  // The loop has no exit of its own: the program ends through ppexit, on Esc or from one of the
  // two handlers.
  for (;;) {
    EVENT e;
    UtlEvent(&e);
    if (e.wArt == EVT_KEIN) continue;
    if (e.wArt == EVT_TASTE) {
      platform::KonsolePrintf("Taste %d Flags %d\n", e.wTaste, e.wKbflag);
      if (e.wTaste == T_ESC) ppexit(kModul, __LINE__, PPEXIT_NORMAL, nullptr);
      if (e.wTaste == 'g') {
        // The mode is asked for each time instead of being kept in a local flag. When switching
        // on, the picture is filled before the mouse is installed and shown.
        if (platform::GrafikModusAktiv()) {
          grafikaus();
        } else {
          grafikan();
          GrafikBild();
          installieremaus();
          zeigemaus();
        }
      }
      if (e.wTaste == 'c') {
        int a = platform::getch();
        // A first value of 0 announces an extended key whose code needs a second read; -1 marks
        // that none was made, so 'a' prints "getch 97 -1".
        int b = a == 0 ? platform::getch() : -1;
        platform::KonsolePrintf("getch %d %d\n", a, b);
      }
    } else {
      MAUSINFO m;
      mausinformation(&m);
      platform::KonsolePrintf("Ereignis %d Knoepfe %d bei %d %d\n", e.wArt, e.wButton, e.wSpalte,
                              e.wZeile);
    }
  }
}
