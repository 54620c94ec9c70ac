// The picture's place in a terminal, the cell of each drawn text and the
// pixel of a mouse report.
#include "platform/display/terminal_layout.h"

#include <gtest/gtest.h>

namespace kalmo::platform {
namespace {

TEST(TerminalLayout, ThePictureKeepsItsAspectRatioAndIsCentred) {
  struct Fall {
    int spalten, zeilen, bild_b, bild_h, zelle_b, zelle_h;
    int links, oben, breite, hoehe;
  } faelle[] = {
      {100, 30, 640, 480, 0, 0, 10, 0, 80, 30},  // cells twice as high as wide
      {200, 60, 640, 480, 0, 0, 20, 0, 160, 60},  {80, 25, 640, 480, 0, 0, 6, 0, 67, 25},
      {80, 60, 640, 480, 0, 0, 0, 15, 80, 30},    // too narrow: bars above and below
      {100, 30, 640, 350, 0, 0, 0, 1, 100, 27},   // an EGA screen
      {100, 30, 640, 480, 8, 20, 0, 0, 100, 30},  // the terminal's own cells: 100*8 x 30*20
      {120, 40, 640, 480, 10, 20, 6, 0, 107, 40},
  };
  for (const Fall& f : faelle) {
    BildLage l = BildLageBerechnen(f.spalten, f.zeilen, f.bild_b, f.bild_h, f.zelle_b, f.zelle_h);
    EXPECT_EQ(f.links, l.links) << f.spalten << "x" << f.zeilen;
    EXPECT_EQ(f.oben, l.oben) << f.spalten << "x" << f.zeilen;
    EXPECT_EQ(f.breite, l.breite) << f.spalten << "x" << f.zeilen;
    EXPECT_EQ(f.hoehe, l.hoehe) << f.spalten << "x" << f.zeilen;
  }
}

TEST(TerminalLayout, ATextGoesToTheNearestCellAndItsCharactersSideBySide) {
  struct Fall {
    int spalten, zeilen;
    int zeilen_x, stelle, y, hoehe;
    int spalte, zeile;
  } faelle[] = {
      // 100x30: 8x16 pixels a cell, the picture from column 10.
      {100, 30, 0, 0, 0, 16, 10, 0},
      {100, 30, 60, 0, 137, 16, 18, 9},  // 60/8 = 7.5 rounds up; middle row 145
      {100, 30, 59, 0, 137, 16, 17, 9},
      {100, 30, 60, 3, 137, 16, 21, 9},   // the fourth character
      {100, 30, 5, 0, 458, 16, 11, 29},   // the bottom line (info line)
      {100, 30, 490, 0, 2, 8, 71, 0},     // an 8-pixel font
      {100, 30, 630, 12, 0, 16, 101, 0},  // past the right edge: not shown
      // 200x60: 4x8 pixels a cell; a character of 8x16 still takes one cell.
      {200, 60, 60, 0, 137, 16, 35, 18},
      {200, 60, 60, 4, 137, 16, 39, 18},
      {200, 60, 280, 0, 458, 16, 90, 58},
      // Texts partly off the screen stay on the picture's rows.
      {100, 30, -20, 0, -10, 16, 10, 0},
      {100, 30, 0, 0, 475, 16, 10, 29},
  };
  for (const Fall& f : faelle) {
    BildLage l = BildLageBerechnen(f.spalten, f.zeilen, 640, 480);
    ZellPlatz p = TextZellPlatz(l, f.zeilen_x, f.stelle, f.y, f.hoehe);
    EXPECT_EQ(f.spalte, p.spalte) << f.spalten << "x" << f.zeilen << " at " << f.zeilen_x << ","
                                  << f.y << " #" << f.stelle;
    EXPECT_EQ(f.zeile, p.zeile) << f.spalten << "x" << f.zeilen << " at " << f.zeilen_x << ","
                                << f.y << " #" << f.stelle;
  }
}

TEST(TerminalLayout, AMouseCellGivesThePixelInItsMiddleAndBesideThePictureItsEdge) {
  BildLage l = BildLageBerechnen(100, 30, 640, 480);
  struct Fall {
    int spalte, zeile, x, y;
  } faelle[] = {
      {10, 0, 4, 8}, {89, 29, 636, 472}, {18, 9, 68, 152},
      {0, 5, 4, 88}, {99, 5, 636, 88},   {50, 40, 324, 472},
  };
  for (const Fall& f : faelle) {
    PixelPlatz p = PixelDerZelle(l, f.spalte, f.zeile);
    EXPECT_EQ(f.x, p.x) << f.spalte << "," << f.zeile;
    EXPECT_EQ(f.y, p.y) << f.spalte << "," << f.zeile;
  }
  // The pixel a row gives lies in that row again.
  BildLage g = BildLageBerechnen(200, 60, 640, 480);
  for (int r = 0; r < g.hoehe; ++r) {
    PixelPlatz p = PixelDerZelle(g, 30, r);
    EXPECT_EQ(r, TextZellPlatz(g, p.x, 0, p.y, 1).zeile);
  }
}

}  // namespace
}  // namespace kalmo::platform
