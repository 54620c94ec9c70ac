// The beep of the SDL window: a square wave of the frequency and length,
// queued on SDL's audio device, which is opened at the first beep. Where no
// audio device can be opened the beep stays silent.
#pragma once

namespace kalmo::platform {

void SdlPiepen(int frequenz_hz, int dauer_ms);
// Closes the audio device (before SDL ends).
void SdlTonBeenden();
// The samples of one beep: signed 16-bit mono at the rate.
int SdlPiepProben(int frequenz_hz, int dauer_ms, int rate, short* proben, int platz);

}  // namespace kalmo::platform
