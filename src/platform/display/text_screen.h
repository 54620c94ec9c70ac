// The text screen in memory: 80x25 cells of a CP437 character and a VGA
// attribute, with the text cursor. A presenter shows it while it is current.
#pragma once
#include <cstdint>

namespace kalmo::platform {

inline constexpr int TEXT_SPALTEN = 80;
inline constexpr int TEXT_ZEILEN = 25;

struct TextZelle {
  uint8_t zeichen = ' ';
  uint8_t attribut = 7;
};

struct TextBildschirm {
  TextZelle zellen[TEXT_ZEILEN][TEXT_SPALTEN];
  int cursor_spalte = 0;
  int cursor_zeile = 0;
  int cursor_erste = 11;  // cursor shape: first and last scan line
  int cursor_letzte = 12;
  bool cursor_sichtbar = true;
  bool geaendert = true;  // the presenter copies a changed screen at the next poll
};

TextBildschirm& TextSchirm();

}  // namespace kalmo::platform
