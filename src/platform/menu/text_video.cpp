/*
 * Writes characters, attributes and cursor state directly into the shared text screen. The writing
 * calls fetch it through Schirm, which marks it as changed before anything is written.
 */
#include "platform/menu/text_video.h"

#include "platform/display/text_screen.h"

namespace kalmo {
namespace {

using platform::TEXT_SPALTEN;
using platform::TEXT_ZEILEN;

platform::TextBildschirm& Schirm() {
  platform::TextBildschirm& s = platform::TextSchirm();
  s.geaendert = true;
  return s;
}

}  // namespace

void WinCursor(int an) {
  Schirm().cursor_sichtbar = an != 0;
}

int VioGetMode() {
  return 3;
}

void VioSpza(int zeichen, int attribut) {
  VioSwza(0, 0, TEXT_SPALTEN, TEXT_ZEILEN, zeichen, attribut);
}

void VioSwza(int spalte, int zeile, int breite, int hoehe, int zeichen, int attribut) {
  platform::TextBildschirm& s = Schirm();
  // Only the start is raised to 0, the end still counts from the given value: column -3 with width
  // 5 fills columns 0 and 1.
  for (int r = zeile < 0 ? 0 : zeile; r < zeile + hoehe && r < TEXT_ZEILEN; ++r) {
    for (int c = spalte < 0 ? 0 : spalte; c < spalte + breite && c < TEXT_SPALTEN; ++c) {
      s.zellen[r][c] = {static_cast<uint8_t>(zeichen), static_cast<uint8_t>(attribut)};
    }
  }
}

void VioSs(int spalte, int zeile, const char* text) {
  if (!text || spalte < 0 || zeile < 0 || spalte >= TEXT_SPALTEN) return;
  platform::TextBildschirm& s = Schirm();
  // A row past the end needs no check of its own: row 25 gives 2000, and the loop ends at once.
  int pos = zeile * TEXT_SPALTEN + spalte;
  for (const char* p = text; *p && pos < TEXT_SPALTEN * TEXT_ZEILEN; ++p, ++pos) {
    s.zellen[pos / TEXT_SPALTEN][pos % TEXT_SPALTEN].zeichen = static_cast<uint8_t>(*p);
  }
}

void VioSetCursorTyp(int erste, int letzte) {
  platform::TextBildschirm& s = Schirm();
  s.cursor_erste = erste;
  s.cursor_letzte = letzte;
}

void VioSetCursorPos(int spalte, int zeile) {
  platform::TextBildschirm& s = Schirm();
  // The cursor is moved to the nearest edge, not left out: column 90 becomes 79.
  s.cursor_spalte = spalte < 0 ? 0 : spalte >= TEXT_SPALTEN ? TEXT_SPALTEN - 1 : spalte;
  s.cursor_zeile = zeile < 0 ? 0 : zeile >= TEXT_ZEILEN ? TEXT_ZEILEN - 1 : zeile;
}

}  // namespace kalmo
