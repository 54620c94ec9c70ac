// The values on the picture: each changed field in the colour of its band,
// with the texts the display switches ask for, and the graphics text functions
// the whole program draws its lines with.
#pragma once
#include <cstdint>

#include "model/tables.h"

namespace kalmo {

// The text buffer of every drawing function, the terminating zero included; a
// longer text is cut to its first 139 characters.
inline constexpr int GTEXT_LAENGE = 140;
// Longest value text gprintfFuerMesswerte draws.
inline constexpr int MESSWERT_MAX_ZEICHEN = 10;

void AusgabeMesswerte(int bild);
void AusgabeMesswertKanal(int bild, int kanal, int eintrag);
void AusgabeMesswerteOhneFarben(int bild);
int ZeichenHoehe(int bild, int eintrag);

// The colour of a measured value's field by the band bits of its status; the
// last band that applies wins, and a good value keeps the field's Farbe.
int BandFarbe(uint16_t status, const KooSatz& koo, int eintrag);
// The value text of a field of the channel as the display switches (channel
// number, unit) ask for it, into puffer (GTEXT_LAENGE bytes); the result is
// the length of the whole text. begrenzt tells that the text is one of those
// not drawn when longer than MESSWERT_MAX_ZEICHEN.
int MesswertText(int kanal, const KuerzelSatz& kz, double wert, uint16_t status, bool kanaele,
                 bool einheit, char* puffer, bool* begrenzt);

void gprintf(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
void gprintf_alt_loeschen(int x, int y, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void gcprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void gfprintf(int farbe, int x, int y, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void gprintfFuerMesswerte(int x, int y, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Zeit, then the time on the picture, in the colour and size in force.
void ZeitIGAusgabe();

}  // namespace kalmo
