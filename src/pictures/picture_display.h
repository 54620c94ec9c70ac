// A picture phase: graphics on, a picture shown from its PCX file, graphics off.
#pragma once
#include <cstdint>

namespace kalmo {

// 1 while a picture phase is open.
extern uint16_t GafikAn;

inline constexpr int ANZAHL_HILFSBILDER = 10;
// "Help1.pcx" .. "Help10.pcx" for the pictures 501 .. 510.
extern const char* const HilfsBilder[ANZAHL_HILFSBILDER];

void BildStart();
// 1 when the picture is shown (or nothing had to be shown), else 0.
int BildAufschalten(uint16_t n);
int SonderBildAufschalten(uint16_t n);
// Counts the calls of BildAufschalten that drew a picture: what is drawn over
// a picture knows by it when the picture under it was drawn anew.
uint32_t BilderAufgeschaltet();
void BildEnde();
// Registers the fatal exit's first step: an open picture phase ends.
void GrafikEndeAnmelden();

}  // namespace kalmo
