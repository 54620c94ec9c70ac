// The window's beep: the square wave it queues, and what SDL's audio plays of
// it (SDL's disk driver writes the played samples into a file).
#include "platform/display/sdl_beep.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "../support/run_kalmo.h"

namespace kalmo::platform {
namespace {

// Half periods of a wave: the runs of samples of one sign.
int Halbwellen(const short* p, int n) {
  int wechsel = n > 0 ? 1 : 0;
  for (int i = 1; i < n; ++i) wechsel += (p[i] >= 0) != (p[i - 1] >= 0);
  return wechsel;
}

TEST(SdlBeep, SamplesHoldTheFrequencyForTheLength) {
  struct Fall {
    int frequenz, dauer, rate, proben, halbwellen;
  };
  const Fall faelle[] = {
      {1000, 100, 22050, 2205, 200},  {440, 50, 8000, 400, 44},
      {880, 0, 22050, 0, 0},           // no length: nothing
      {0, 100, 22050, 0, 0},           // no frequency: nothing
      {500, 60000, 1000, 2000, 2000},  // cut to the longest beep
  };
  for (const Fall& f : faelle) {
    std::vector<short> p(4000, 0);
    const int n = SdlPiepProben(f.frequenz, f.dauer, f.rate, p.data(), static_cast<int>(p.size()));
    EXPECT_EQ(f.proben, n) << f.frequenz << " Hz " << f.dauer << " ms";
    EXPECT_EQ(f.halbwellen, Halbwellen(p.data(), n)) << f.frequenz << " Hz";
  }
  std::vector<short> klein(10);
  EXPECT_EQ(10, SdlPiepProben(1000, 100, 22050, klein.data(), 10)) << "the room is kept";
}

TEST(SdlBeep, TheAudioDevicePlaysTheBeep) {
  testhilfe::TempVerzeichnis dir;
  const std::string datei = dir.Datei("ton.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", datei.c_str(), 1);
  SdlPiepen(1000, 200);
  // The device plays in real time, silence before and after the beep: wait
  // for the beep's 4410 samples and some silence after them.
  constexpr size_t kBeep = 22050 / 5, kGenug = kBeep + 4096;
  std::string roh;
  for (int i = 0; i < 100 && roh.size() < kGenug * sizeof(short); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(datei, std::ios::binary);
    roh.assign(std::istreambuf_iterator<char>(in), {});
  }
  SdlTonBeenden();
  SDL_Quit();
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  ASSERT_GE(roh.size(), kGenug * sizeof(short)) << "the device played";
  const short* p = reinterpret_cast<const short*>(roh.data());
  size_t laut = 0;
  for (size_t i = 0; i < roh.size() / sizeof(short); ++i) laut += p[i] != 0;
  EXPECT_EQ(kBeep, laut) << "every sample of the beep, once";
}

}  // namespace
}  // namespace kalmo::platform
