// Where the graphics screen stands in a terminal: the picture keeps its
// aspect ratio and is centred in the cells (letterboxed), the texts drawn on
// it go to the cell nearest their place, and a cell the mouse reports is
// mapped back to a pixel.
#pragma once

namespace kalmo::platform {

struct BildLage {
  int spalten = 0, zeilen = 0;          // the terminal
  int links = 0, oben = 0;              // the picture's first cell
  int breite = 0, hoehe = 0;            // cells the picture covers
  int bild_breite = 0, bild_hoehe = 0;  // its pixels
};

// zelle_breite and zelle_hoehe are a cell's pixels on the glass when the
// terminal tells them (TIOCGWINSZ), else 0: a cell is then taken as twice as
// high as wide.
BildLage BildLageBerechnen(int spalten, int zeilen, int bild_breite, int bild_hoehe,
                           int zelle_breite = 0, int zelle_hoehe = 0);

struct ZellPlatz {
  int spalte = 0, zeile = 0;
};

// The cell of the stelle-th character of a line of text that starts at device
// pixel column zeilen_x, its cell's top row at y and hoehe pixels tall: the
// line begins in the cell whose left edge is nearest its start, the
// characters follow cell by cell, and the row is the one that holds the
// middle of the character. The column may lie beyond the terminal's right
// edge (the character is then not shown); the row lies on the picture.
ZellPlatz TextZellPlatz(const BildLage& lage, int zeilen_x, int stelle, int y, int hoehe);

struct PixelPlatz {
  int x = 0, y = 0;
};

// The pixel in the middle of the part of the picture a cell shows; a cell
// beside the picture gives the nearest pixel on its edge.
PixelPlatz PixelDerZelle(const BildLage& lage, int spalte, int zeile);

}  // namespace kalmo::platform
