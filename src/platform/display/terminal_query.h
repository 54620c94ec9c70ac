// What a terminal can show: the colours (COLORTERM, terminfo), the symbols
// its font has (TERM), and images (sixel, kitty), forced with
// KALMO_TTY_GRAFIK=symbole|sixel|kitty or asked of the terminal itself.
#pragma once
#include <string>
#include <string_view>

#include "platform/display/terminal_picture.h"

namespace kalmo::platform {

// The question for images: a kitty graphics query, then the primary device
// attributes, which every terminal answers.
inline constexpr const char* kGrafikFrage = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[c";

struct GrafikAntwort {
  bool vollstaendig = false;  // the device attributes have come
  GrafikArt art = GrafikArt::Symbole;
  std::string rest;  // the input that is no part of the answers
};

// Reads the terminal's answers out of the bytes that came after the question:
// a kitty answer means kitty, attribute 4 among the device attributes sixel.
GrafikAntwort GrafikAntwortLesen(std::string_view eingang);

// KALMO_TTY_GRAFIK's value: true with the kind for a known value or none.
bool GrafikWahlLesen(const char* wert, GrafikArt* art);

// The colours from COLORTERM and the terminfo entry's colour count.
FarbTiefe FarbTiefeFuer(const char* colorterm, int terminfo_farben);

// Sextants and quadrants for every terminal but the Linux console and the
// old hardware terminals, whose fonts have half blocks only.
bool FeineSymboleFuer(const char* term);

}  // namespace kalmo::platform
