#include "platform/display/sdl_beep.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

namespace kalmo::platform {
namespace {

constexpr int kRate = 22050;
constexpr short kLautstaerke = 6000;
// A beep longer than this is cut: the toolkit keeps the length in 16 bits.
constexpr int kLaengsteMs = 2000;
// What may wait in the device's queue: beeps do not pile up behind a slow one.
constexpr Uint32 kHoechstensInWarteschlange = kRate * 2;

SDL_AudioDeviceID geraet = 0;
bool versucht = false;

bool Oeffnen() {
  if (geraet) return true;
  if (versucht) return false;
  versucht = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wunsch{}, erhalten{};
  wunsch.freq = kRate;
  wunsch.format = AUDIO_S16SYS;
  wunsch.channels = 1;
  wunsch.samples = 1024;
  geraet = SDL_OpenAudioDevice(nullptr, 0, &wunsch, &erhalten, 0);
  if (!geraet) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(geraet, 0);
  return true;
}

}  // namespace

int SdlPiepProben(int frequenz_hz, int dauer_ms, int rate, short* proben, int platz) {
  if (frequenz_hz <= 0 || dauer_ms <= 0 || rate <= 0) return 0;
  const long n =
      std::min<long>(static_cast<long>(std::min(dauer_ms, kLaengsteMs)) * rate / 1000, platz);
  // Each half period, counted in samples, holds one level.
  for (long i = 0; i < n; ++i) {
    const long halb = i * 2 * frequenz_hz / rate;
    proben[i] = halb % 2 == 0 ? kLautstaerke : static_cast<short>(-kLautstaerke);
  }
  return static_cast<int>(n);
}

void SdlPiepen(int frequenz_hz, int dauer_ms) {
  if (!Oeffnen()) return;
  if (SDL_GetQueuedAudioSize(geraet) > kHoechstensInWarteschlange) return;
  std::vector<short> proben(static_cast<size_t>(kRate) * kLaengsteMs / 1000);
  const int n =
      SdlPiepProben(frequenz_hz, dauer_ms, kRate, proben.data(), static_cast<int>(proben.size()));
  if (n > 0) SDL_QueueAudio(geraet, proben.data(), static_cast<Uint32>(n * sizeof(short)));
}

void SdlTonBeenden() {
  if (geraet) {
    SDL_CloseAudioDevice(geraet);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  geraet = 0;
  versucht = false;
}

}  // namespace kalmo::platform
