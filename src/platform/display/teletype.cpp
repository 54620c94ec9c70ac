/*
 * Writes a byte stream into a text screen at its cursor, which is kept in the screen and so
 * carries over between calls. Each character leaves the cursor on a valid cell: a full line wraps
 * at once and the bottom line scrolls. The class only passes its calls on to the shared screen.
 */
#include "platform/display/teletype.h"

#include <cstring>

namespace kalmo::platform {
namespace {

void Rollen(TextBildschirm& s) {
  // Source and target overlap, so memmove and not memcpy. The row that becomes free loses its old
  // attributes too.
  std::memmove(&s.zellen[0][0], &s.zellen[1][0],
               sizeof(TextZelle) * TEXT_SPALTEN * (TEXT_ZEILEN - 1));
  for (TextZelle& z : s.zellen[TEXT_ZEILEN - 1]) z = TextZelle{};
}

void NeueZeile(TextBildschirm& s) {
  if (s.cursor_zeile >= TEXT_ZEILEN - 1) {
    Rollen(s);
    s.cursor_zeile = TEXT_ZEILEN - 1;
  } else {
    ++s.cursor_zeile;
  }
}

}  // namespace

void FernschreiberSchreiben(TextBildschirm& s, std::string_view text) {
  // The cursor indexes the cells unchecked below, so a position off the screen is first brought
  // back.
  if (s.cursor_spalte < 0 || s.cursor_spalte >= TEXT_SPALTEN) s.cursor_spalte = 0;
  if (s.cursor_zeile < 0 || s.cursor_zeile >= TEXT_ZEILEN) s.cursor_zeile = TEXT_ZEILEN - 1;
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\n':
        s.cursor_spalte = 0;
        NeueZeile(s);
        break;
      case '\r':
        s.cursor_spalte = 0;
        break;
      case '\b':
        if (s.cursor_spalte > 0) --s.cursor_spalte;
        break;
      // The bell is swallowed: it takes no cell and makes no sound here.
      case '\a':
        break;
      case '\t': {
        // From column 5 to 8, from 8 to 16; from 72 the target is 80, which wraps. The cells
        // passed are overwritten with blanks.
        int ziel = (s.cursor_spalte / 8 + 1) * 8;
        while (s.cursor_spalte < ziel && s.cursor_spalte < TEXT_SPALTEN) {
          s.zellen[s.cursor_zeile][s.cursor_spalte++].zeichen = ' ';
        }
        if (s.cursor_spalte >= TEXT_SPALTEN) {
          s.cursor_spalte = 0;
          NeueZeile(s);
        }
        break;
      }
      default:
        s.zellen[s.cursor_zeile][s.cursor_spalte].zeichen = c;
        // Wraps right after column 79 is filled, so a "\n" following exactly 80 characters leaves
        // an empty line.
        if (++s.cursor_spalte >= TEXT_SPALTEN) {
          s.cursor_spalte = 0;
          NeueZeile(s);
        }
        break;
    }
  }
  s.geaendert = true;
}

void FernschreiberLoeschen(TextBildschirm& s) {
  for (auto& zeile : s.zellen)
    for (TextZelle& z : zeile) z = TextZelle{};
  s.cursor_spalte = 0;
  s.cursor_zeile = 0;
  s.geaendert = true;
}

void Fernschreiber::Schreiben(std::string_view cp437) {
  FernschreiberSchreiben(TextSchirm(), cp437);
}

void Fernschreiber::Loeschen() {
  FernschreiberLoeschen(TextSchirm());
}

}  // namespace kalmo::platform
