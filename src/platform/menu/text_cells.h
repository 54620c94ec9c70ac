// Small drawing helpers of the menu toolkit on the text screen's cells:
// filling, strings, frames, shadows, and saving the screen under a window.
// Everything is clipped to the 80x25 screen.
#pragma once
#include <cstdint>

#include "platform/display/text_screen.h"

namespace kalmo::platform {

// Frame characters of code page 437.
inline constexpr uint8_t ZCH_OBEN_LINKS = 0xDA;
inline constexpr uint8_t ZCH_OBEN_RECHTS = 0xBF;
inline constexpr uint8_t ZCH_UNTEN_LINKS = 0xC0;
inline constexpr uint8_t ZCH_UNTEN_RECHTS = 0xD9;
inline constexpr uint8_t ZCH_WAAGRECHT = 0xC4;
inline constexpr uint8_t ZCH_SENKRECHT = 0xB3;
inline constexpr uint8_t ZCH_T_LINKS = 0xC3;
inline constexpr uint8_t ZCH_T_RECHTS = 0xB4;
inline constexpr uint8_t ZCH_HAKEN = 251;  // the check mark
// The attribute a shadow gives the cells it falls on (dark grey on black).
inline constexpr uint8_t ATTR_SCHATTEN = 0x08;

void ZelleSetzen(int spalte, int zeile, uint8_t zeichen, uint8_t attribut);
void RechteckFuellen(int spalte, int zeile, int breite, int hoehe, uint8_t zeichen,
                     uint8_t attribut);
// Writes at most max_breite characters of text; returns the number written.
int TextSchreiben(int spalte, int zeile, const char* text, uint8_t attribut, int max_breite);
// A single-line frame around the rectangle, its inside filled with blanks.
void RahmenZeichnen(int spalte, int zeile, int breite, int hoehe, uint8_t attribut);
// The shadow of a window: two columns to the right and one row below, offset
// by one row and two columns; the characters there stay, only darkened.
void SchattenZeichnen(int spalte, int zeile, int breite, int hoehe);

struct SchirmKopie {
  TextZelle zellen[TEXT_ZEILEN][TEXT_SPALTEN];
  int cursor_spalte = 0;
  int cursor_zeile = 0;
  bool cursor_sichtbar = true;
};
void SchirmSichern(SchirmKopie* kopie);
void SchirmZurueck(const SchirmKopie& kopie);

}  // namespace kalmo::platform
