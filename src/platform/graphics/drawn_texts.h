// The texts drawn on the graphics screen, character by character, with the
// pixel cell, colour and display mode of each. A presenter that cannot show
// small glyphs (a terminal) prints them as text over the picture. A character
// leaves the record when its cell is drawn over (another character, a
// picture, a rectangle, a line, a saved area put back) or the screen is set
// up anew; drawing the same character in toggle mode a second time takes it
// off again, as it does on the screen.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kalmo::platform {

struct GezeichnetesZeichen {
  uint8_t zeichen = 0;  // CP437
  uint8_t farbe = 0;    // colour index
  uint8_t modus = 0;    // the kit's display mode b: 0 cell, 1 glyph, 2 toggle, 3 add
  int x = 0, y = 0;     // device pixel of the cell's top left
  int breite = 0, hoehe = 0;
  // Where the character's line of text starts (device x) and its place in
  // that line: a terminal keeps the characters of one line side by side.
  int zeilen_x = 0;
  int stelle = 0;

  bool Ueberlappt(int x1, int y1, int x2, int y2) const {
    return x <= x2 && x + breite - 1 >= x1 && y <= y2 && y + hoehe - 1 >= y1;
  }
};

// The record is kept while a presenter needs it (it costs the text path a
// little); switched off it is empty.
void TexteAufzeichnen(bool an);

// The characters in drawing order: a later one covers an earlier one.
const std::vector<GezeichnetesZeichen>& GezeichneteZeichen();
// Counts every change of the record, so that a presenter sees one cheaply.
uint64_t GezeichneteZeichenStand();

// The characters of one line of text as drawn by the kit's text path, left
// to right, side by side, all in one mode.
void ZeichenAufzeichnen(const GezeichnetesZeichen* zeile, size_t n);
// The device rectangle (inclusive) was drawn over: its characters are gone.
void ZeichenUeberdeckt(int x1, int y1, int x2, int y2);
// The characters touching the device rectangle, relative to its top left:
// what a saved area carries.
std::vector<GezeichnetesZeichen> ZeichenIm(int x1, int y1, int x2, int y2);
// Puts saved characters back at the device point (dx, dy) after the area
// there was replaced.
void ZeichenEinsetzen(const std::vector<GezeichnetesZeichen>& zeichen, int dx, int dy);
// No text any more (a new screen).
void ZeichenVergessen();

}  // namespace kalmo::platform
