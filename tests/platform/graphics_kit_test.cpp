/*
 * Checks the graphics kit by drawing on a small in-memory screen and reading single pixels back.
 * Installing a driver sets the screen's size, colours and class; colour, coordinate system, text
 * mode and magnification are then global settings that later drawing calls use. A call that
 * refuses its arguments sets an error number, so tests clear it before the call they look at.
 * Pixel positions are device rows counted from the top, while system 0 counts y from the bottom,
 * hence the many terms such as 47 - y. Driver files, fonts, saved areas, lines, rectangles and a
 * stored reference picture are covered as well.
 */
#include "platform/graphics/graphics_kit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "graphics_test_support.h"
#include "platform/graphics/builtin_fonts.h"
#include "platform/graphics/graphics_errors.h"
#include "platform/graphics/graphics_screen.h"

namespace kalmo {
namespace {

using testing::ArbeitsOrdner;
using testing::Pixel;
using testing::TreiberInstallieren;

// The screen is 64 by 48 with 16 colours, so an 8 by 8 cell fits 8 times across and 6 times down.
// Tests that choose no coordinate system count on system 0 being in force after the driver is
// installed.
class GraphicsKit : public ::testing::Test {
 protected:
  void SetUp() override {
    TreiberInstallieren(64, 48, 16, 6);
    aktivierezeichensatz("STANDARDSATZ");
  }
  // As a member it is constructed before SetUp installs the driver, and it lasts until the test is
  // over.
  ArbeitsOrdner ordner_;
};

// A glyph is 8 bytes, one for each row, with the leftmost column in the highest bit: row 2 of 'A'
// (65) is byte 65 * 8 + 2 = 522. The parameter is unsigned so that 0xDB does not become a negative
// index.
bool GlyphenBit(uint8_t c, int spalte, int reihe) {
  return (platform::Glyphen8x8()[c * 8 + reihe] >> (7 - spalte)) & 1;
}

TEST(GraphicsDriver, ShippedDriversGiveTheirScreens) {
  struct Fall {
    const char* datei;
    int breite, hoehe, farben, klasse;
  } faelle[] = {
      {"VGA.GTR", 640, 480, 16, 6}, {"VGA256.GTR", 640, 480, 256, 8}, {"EGA.GTR", 640, 350, 16, 4}};
  for (const auto& f : faelle) {
    std::string pfad = std::string(KALMO_SOURCE_DIR) + "/demo/" + f.datei;
    ASSERT_EQ(0, installiere(pfad.c_str())) << f.datei;
    // The kit reports the highest valid coordinate or colour, not the count, so a width of 640
    // gives 639.
    EXPECT_EQ(f.breite - 1, maxbreite());
    EXPECT_EQ(f.hoehe - 1, maxhoehe());
    EXPECT_EQ(f.farben - 1, maxfarbe());
    EXPECT_EQ(f.klasse, treiberindex());
    EXPECT_EQ(f.breite, platform::GrafikSchirm().breite);
    EXPECT_EQ(f.hoehe, platform::GrafikSchirm().hoehe);
  }
}

TEST(GraphicsDriver, RefusesWhatIsNoDriverFile) {
  ArbeitsOrdner ordner;
  // A complete description; the cases that append to it add a repeated or an unknown key.
  const std::string gut = testing::TreiberText(640, 480, 16, 6);
  const std::string faelle[] = {
      "",
      "Kalmo demo driver placeholder\n",
      "KALMO-GRAFIKTREIBER 2\nBREITE 640\nHOEHE 480\nFARBEN 16\nKLASSE 6\n",
      "KALMO-GRAFIKTREIBER 1\nBREITE 640\nHOEHE 480\nFARBEN 16\n",  // class missing
      gut + "KLASSE 7\n",                                           // twice
      "KALMO-GRAFIKTREIBER 1\nBREITE 0\nHOEHE 480\nFARBEN 16\nKLASSE 6\n",
      "KALMO-GRAFIKTREIBER 1\nBREITE 640\nHOEHE 65535\nFARBEN 16\nKLASSE 6\n",
      "KALMO-GRAFIKTREIBER 1\nBREITE 640\nHOEHE 480\nFARBEN 256\nKLASSE 6\n",  // planes hold 16
      "KALMO-GRAFIKTREIBER 1\nBREITE 640\nHOEHE 480\nFARBEN 16\nKLASSE 11\n",
      "KALMO-GRAFIKTREIBER 1\nBREITE -640\nHOEHE 480\nFARBEN 16\nKLASSE 6\n",
      gut + "TIEFE 3\n",
      std::string(5000, '#'),
  };
  for (const auto& text : faelle) {
    testing::DateiSchreiben("X.GTR", text);
    EXPECT_EQ(-2, installiere("X.GTR")) << text;
  }
  EXPECT_EQ(-2, installiere("FEHLT.GTR"));
  // A comment ahead of the header, CR LF line ends, a key in small letters and a file name in
  // another case are all accepted.
  testing::DateiSchreiben("CRLF.GTR",
                          "# comment\r\nKALMO-GRAFIKTREIBER 1\r\nbreite 320\r\n"
                          "HOEHE 200\r\nFARBEN 256\r\nKLASSE 9\r\n");
  EXPECT_EQ(0, installiere("crlf.gtr"));
  EXPECT_EQ(319, maxbreite());
}

TEST_F(GraphicsKit, NormalModesWriteTheWholeCell) {
  {
    // With 0 as second argument both values of the first give the same picture: glyph pixels in
    // colour 12, the rest of the cell in 0, and 7 left alone outside it.
    for (int a : {0, 1}) {
      testing::SchirmFuellen(7);
      setzekoordinatensystem(1);
      setzefarbe(12);
      setzezeichendarstellung(a, 0);
      text(8, 8, "A");
      for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
          bool in_zelle = x >= 8 && x < 16 && y >= 8 && y < 16;
          uint8_t erwartet = !in_zelle ? 7 : GlyphenBit('A', x - 8, y - 8) ? 12 : 0;
          ASSERT_EQ(erwartet, Pixel(x, y)) << "a=" << a << " x=" << x << " y=" << y;
        }
    }
  }
  EXPECT_EQ(0, fehlerrueckgabe());
}

TEST_F(GraphicsKit, ToggleModeRestoresTheScreenWhenDrawnTwice) {
  testing::SchirmFuellen(5);
  // This has to be a copy, since a reference would follow the drawing and the comparisons below
  // would mean nothing.
  std::vector<uint8_t> vorher = platform::GrafikSchirm().pixel;
  setzefarbe(9);
  setzezeichendarstellung(1, 2);
  setzezeichenparameter(2, 1);
  text(3, 20, "Kalmo");
  EXPECT_NE(vorher, platform::GrafikSchirm().pixel);
  // In system 0 a text at y = 20 has its bottom row at 47 - 20 = 27 and its top row at 20. Glyph
  // column 1 doubled in width starts at x = 5, and glyph row 2 is device row 22. Toggling is an
  // exclusive or: 5 ^ 9 = 12, and a second pass gives 5 again.
  EXPECT_EQ(5 ^ 9, Pixel(3 + 2 * 1, 47 - 20 - 7 + 2 + 0)) << "toggled pixel of the K";
  text(3, 20, "Kalmo");
  EXPECT_EQ(vorher, platform::GrafikSchirm().pixel);
}

TEST_F(GraphicsKit, MagnificationRepeatsEveryGlyphPixel) {
  testing::SchirmFuellen(3);
  setzekoordinatensystem(1);
  setzefarbe(15);
  setzezeichenparameter(3, 2);
  EXPECT_EQ(16, zeichenzellenhoehe());
  EXPECT_EQ(24, zeichenzellenbreite());
  text(4, 10,
       "\xDB"
       "g");  // a full block, then a letter
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 48; ++x) {
      uint8_t c = x < 24 ? 0xDB : 'g';
      // Undoes the magnification: x = 29, y = 5 lies in the second character, at glyph column (29
      // % 24) / 3 = 1 and row 5 / 2 = 2.
      bool bit = GlyphenBit(c, (x % 24) / 3, y / 2);
      ASSERT_EQ(bit ? 15 : 0, Pixel(4 + x, 10 + y)) << x << "," << y;
    }
  // Columns 3 and 52 are the direct neighbours of the 48 drawn columns, 4 to 51, and must keep the
  // background.
  EXPECT_EQ(3, Pixel(3, 10));
  EXPECT_EQ(3, Pixel(52, 10));
}

TEST_F(GraphicsKit, RefusesMagnificationTooBigForTheScreen) {
  setzezeichenparameter(2, 2);
  // Factors of 0 are refused, and so is a cell larger than the screen: 9 * 8 = 72 exceeds 64
  // columns and 7 * 8 = 56 exceeds 48 rows.
  const int faelle[][2] = {{0, 1}, {1, 0}, {9, 1}, {1, 7}};
  for (const auto& f : faelle) {
    fehlerruecksetzen();
    setzezeichenparameter(f[0], f[1]);
    EXPECT_EQ(GFX_ZEICHENPARAMETER, fehlerrueckgabe()) << f[0] << "," << f[1];
    // The height still follows from the factor 2 set at the start, so a refused call leaves the
    // old setting in force.
    EXPECT_EQ(16, zeichenzellenhoehe());
  }
  fehlerruecksetzen();
  setzezeichenparameter(8, 6);  // exactly the screen
  EXPECT_EQ(0, fehlerrueckgabe());
}

TEST_F(GraphicsKit, BothCoordinateSystemsAnchorAtTheCornerNearTheOrigin) {
  // System 0: y counts upward; with the origin offset (0, 2) a text at y
  // covers the rows y - 2 to y + 5 (field rows), its cell's lower left at (x, y - 2).
  struct Fall {
    int system, x, y, dy;
    int obere_zeile;  // device row of the cell's top
  } faelle[] = {
      {0, 5, 5, 0, 47 - 5 - 7}, {0, 5, 5, 2, 47 - 3 - 7}, {1, 5, 5, 0, 5}, {1, 5, 5, 2, 3}};
  for (const auto& f : faelle) {
    testing::SchirmFuellen(1);
    setzekoordinatensystem(f.system);
    // The offset replaces the one before and is not added to it: the third case sets 0 after 2 and
    // expects no shift. In system 0, y = 5 with offset 2 puts the cell's lowest row at 3, so its
    // top is device row 47 - 3 - 7 = 37. In system 1 the top is 5 - 2 = 3.
    skalierezeichenbereich(0, f.dy);
    setzefarbe(14);
    // The full block sets every pixel of its cell, so the cell's exact extent can be read from the
    // screen.
    text(f.x, f.y, "\xDB");
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        bool in = x >= f.x && x < f.x + 8 && y >= f.obere_zeile && y < f.obere_zeile + 8;
        ASSERT_EQ(in ? 14 : 1, Pixel(x, y)) << "system " << f.system << " dy " << f.dy;
      }
  }
}

TEST_F(GraphicsKit, ClipsAtTheScreenEdgesAndTheDrawingArea) {
  testing::SchirmFuellen(0);
  setzekoordinatensystem(1);
  setzefarbe(15);
  text(60, 44, "\xDB\xDB");  // 4 x 4 pixels of the first block are on the screen
  text(-6, -6, "\xDB");      // 2 x 2 at the top left
  EXPECT_EQ(16 + 4, testing::PixelAnzahl(15));
  testing::SchirmFuellen(0);
  setzezeichenbereich(10, 10, 13, 30);
  // The blocks cover columns 8 to 15 and 16 to 23, so the area's right edge at 13 cuts the second
  // one off entirely.
  text(8, 8, "\xDB\xDB");
  EXPECT_EQ(4 * 6, testing::PixelAnzahl(15));  // columns 10..13, rows 10..15
  fehlerruecksetzen();
  // This area lies wholly outside the 64 by 48 screen, so it is refused and not clipped.
  setzezeichenbereich(100, 100, 200, 200);
  EXPECT_EQ(GFX_ZEICHENBEREICH, fehlerrueckgabe());
}

TEST_F(GraphicsKit, TextCursorFollowsTheLastText) {
  testing::SchirmFuellen(0);
  setzekoordinatensystem(1);
  setzefarbe(15);
  text(0, 0, "\xDB\n\xDB");
  // The line break returned to x = 0 one cell lower, so the cursor stands after the second block
  // at (8, 8). Three cells that do not overlap make 3 * 64 pixels.
  textaufcursor("\xDB");
  EXPECT_EQ(15, Pixel(0, 0));
  EXPECT_EQ(15, Pixel(0, 8));
  EXPECT_EQ(15, Pixel(8, 8));
  EXPECT_EQ(3 * 64, testing::PixelAnzahl(15));
}

TEST_F(GraphicsKit, SettingsOutsideTheirRangeSetTheErrorNumber) {
  struct Fall {
    // Lambdas without captures convert to this plain function pointer, so a case may not use local
    // variables.
    void (*aufruf)();
    int fehler;
  } faelle[] = {
      {[] { setzefarbe(16); }, GFX_FARBE_UNGUELTIG},
      {[] { setzefarbe(-1); }, GFX_FARBE_UNGUELTIG},
      {[] { setzekoordinatensystem(2); }, GFX_KOORDINATENSYSTEM},
      {[] { setzezeichendarstellung(2, 0); }, GFX_DARSTELLUNG},
      {[] { setzezeichendarstellung(0, 4); }, GFX_DARSTELLUNG},
      {[] { setzedeckungsmodus(4); }, GFX_DECKUNGSMODUS},
      {[] { aktivierezeichensatz("KEINER"); }, GFX_FONT_UNBEKANNT},
      {[] { setzepcxkonvertierung(1, nullptr); }, GFX_PCX_KONVERTIERUNG},
  };
  for (const auto& f : faelle) {
    fehlerruecksetzen();
    f.aufruf();
    EXPECT_EQ(f.fehler, fehlerrueckgabe());
  }
}

// The pointer masks of the mouse: 16 x 16 in the class's layout.
TEST(GraphicsAreas, RecordLayoutFollowsTheDriverClass) {
  ArbeitsOrdner ordner;
  TreiberInstallieren(64, 48, 16, 6);
  setzekoordinatensystem(1);
  testing::SchirmFuellen(0);
  platform::GrafikSchirm().At(0, 0) = 0x0F;  // all four planes
  platform::GrafikSchirm().At(9, 1) = 0x04;  // plane 2 only
  uint8_t puffer[1000];
  // Filled with a value other than zero, so that the zero bytes expected below must have been
  // written by the call.
  std::memset(puffer, 0xAA, sizeof puffer);
  GrafikBereich b;
  b.daten = puffer;
  b.kapazitaet = sizeof puffer;
  entnehmebereich(&b, 0, 0, 15, 15);
  ASSERT_EQ(0, fehlerrueckgabe());
  EXPECT_EQ(256u, BereichGroesse(6, 16, 16));
  // A row takes two bytes of pixels and a zero byte, so row 1 starts at byte 3, and the planes
  // start 64 bytes apart. Pixel (9, 1) is the second from the left in the right byte, hence 0x40,
  // and its colour 4 shows in plane 2 only.
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(0x80, puffer[p * 64]) << p;
    EXPECT_EQ(p == 2 ? 0x40 : 0, puffer[p * 64 + 3 + 1]) << p;  // row 1, right byte
    EXPECT_EQ(0, puffer[p * 64 + 2]) << "zero byte ending a row";
  }
  TreiberInstallieren(64, 48, 256, 8);
  setzekoordinatensystem(1);
  platform::GrafikSchirm().At(3, 2) = 200;
  entnehmebereich(&b, 0, 0, 15, 15);
  // In class 8 a pixel is one byte and rows follow each other without padding, so (3, 2) is byte 2
  // * 16 + 3 = 35.
  EXPECT_EQ(200, puffer[2 * 16 + 3]);
  EXPECT_EQ(256u, BereichGroesse(8, 16, 16));
  // One byte less than the 256 the area needs, so the call has to report the buffer and not write
  // past its capacity.
  b.kapazitaet = 255;
  entnehmebereich(&b, 0, 0, 15, 15);
  EXPECT_EQ(GFX_BEREICH_PUFFER, fehlerrueckgabe());
}

TEST(GraphicsAreas, CoverModesReplaceKeepAndSet) {
  for (int klasse : {6, 8}) {
    ArbeitsOrdner ordner;
    TreiberInstallieren(32, 32, klasse == 6 ? 16 : 256, klasse);
    setzekoordinatensystem(1);
    auto& s = platform::GrafikSchirm();
    // Record: a 2 x 1 area with colours 15 and 0.
    testing::SchirmFuellen(0);
    s.At(0, 0) = 15;
    GrafikBereich maske;
    entnehmebereich(&maske, 0, 0, 1, 0);
    struct Fall {
      int modus;
      uint8_t vorher, links, rechts;
    } faelle[] = {{0, 6, 15, 0}, {3, 6, 6, 0}, {2, 6, 15, 6}};
    // On the background 6, mode 0 puts down the recorded 15 and 0. Mode 3 gives 6 & 15 = 6 and 6 &
    // 0 = 0, mode 2 gives 6 | 15 = 15 and 6 | 0 = 6. Both classes must agree although they store
    // the pixels differently.
    for (const auto& f : faelle) {
      testing::SchirmFuellen(f.vorher);
      setzedeckungsmodus(f.modus);
      blendebereichein(&maske, 10, 10);
      EXPECT_EQ(f.links, s.At(10, 10)) << "class " << klasse << " mode " << f.modus;
      EXPECT_EQ(f.rechts, s.At(11, 10)) << "class " << klasse << " mode " << f.modus;
      EXPECT_EQ(f.vorher, s.At(12, 10));
    }
    // Save and put back in system 0 at the screen's edge: nothing off the screen is touched.
    setzekoordinatensystem(0);
    setzedeckungsmodus(0);
    testing::SchirmFuellen(0);
    s.At(31, 31) = 9;  // bottom right
    GrafikBereich rand;
    // Columns 32 and 33 lie off the screen. In system 0, y = 0 is device row 31, so the marked
    // pixel belongs to the area and must return to the same place.
    entnehmebereich(&rand, 30, 0, 33, 3);
    testing::SchirmFuellen(0);
    blendebereichein(&rand, 30, 0);
    EXPECT_EQ(9, s.At(31, 31));
    EXPECT_EQ(1, testing::PixelAnzahl(9));
  }
}

// A PSF 1 font of 8 x 16 whose glyph c has row c % 16 set.
std::string Psf1Schrift() {
  // The PSF 1 header: two magic bytes, mode 0 for 256 glyphs and the glyph height. The list form
  // keeps the zero byte, where a plain string literal would end. With 256 * 16 bytes of glyphs the
  // file has 4100 bytes.
  std::string d = {0x36, 0x04, 0x00, 16};
  for (int g = 0; g < 256; ++g)
    for (int r = 0; r < 16; ++r) d.push_back(r == g % 16 ? '\xFF' : '\0');
  return d;
}

TEST(GraphicsFonts, LoadsSelectsAndUnloadsPsfFonts) {
  ArbeitsOrdner ordner;
  TreiberInstallieren(64, 48, 16, 6);
  testing::DateiSchreiben("8x16.fnt", Psf1Schrift());
  ladezeichensatz("8X16.FNT");
  ladezeichensatz("8X16.FNT");  // again while loaded
  EXPECT_EQ(0, fehlerrueckgabe());
  // A loaded font is known by its file name without the extension, in either case.
  aktivierezeichensatz("8x16");
  ASSERT_EQ(0, fehlerrueckgabe());
  EXPECT_EQ(16, zeichenzellenhoehe());
  setzekoordinatensystem(1);
  setzefarbe(15);
  testing::SchirmFuellen(0);
  text(0, 0, "\x03");  // row 3 of its cell
  for (int x = 0; x < 8; ++x) EXPECT_EQ(15, Pixel(x, 3));
  // Glyph 3 has a single row of 8 pixels set; more would mean that a wrong glyph or height was
  // used.
  EXPECT_EQ(8, testing::PixelAnzahl(15));
  // The font is in use when it is unloaded, so the kit has to fall back to the built-in 8 by 8
  // set.
  entnehmezeichensatz("8X16.FNT");
  EXPECT_EQ(8, zeichenzellenhoehe()) << "back to the built-in set";
  aktivierezeichensatz("8X16");
  EXPECT_EQ(GFX_FONT_UNBEKANNT, fehlerrueckgabe());
}

TEST(GraphicsFonts, RefusesMalformedFontFiles) {
  ArbeitsOrdner ordner;
  TreiberInstallieren(64, 48, 16, 6);
  std::string gut = Psf1Schrift();
  struct Fall {
    std::string inhalt;
    int fehler;
  } faelle[] = {
      {gut.substr(0, gut.size() - 1), GFX_FONT_FORMAT},
      {"PK\x03\x04 not a font", GFX_FONT_FORMAT},
      {std::string("\x36\x04\x00\x00", 4), GFX_FONT_FORMAT},  // height 0
      {std::string("\x36\x04\x00\x40", 4) + std::string(256 * 64, '\0'),
       GFX_FONT_GROESSE},  // 64 rows: taller than the screen
  };
  // The first case is one byte short. The literals with zero bytes are built with an explicit
  // length, since they would otherwise stop at the first zero.
  for (const auto& f : faelle) {
    testing::DateiSchreiben("BAD.FNT", f.inhalt);
    fehlerruecksetzen();
    ladezeichensatz("BAD.FNT");
    EXPECT_EQ(f.fehler, fehlerrueckgabe());
    // A refused file must not leave a font behind under its name.
    aktivierezeichensatz("BAD");
    EXPECT_EQ(GFX_FONT_UNBEKANNT, fehlerrueckgabe());
  }
  fehlerruecksetzen();
  ladezeichensatz("NIRGENDS.FNT");
  EXPECT_EQ(GFX_FONT_DATEI, fehlerrueckgabe());
}

}  // namespace
}  // namespace kalmo

namespace kalmo {
namespace {

// One scene of every text feature, compared with a stored picture:
// system 0 and 1, modes (1, 0), (0, 0) and (1, 2), magnification.
TEST(GraphicsGolden, TextSceneMatchesTheStoredPicture) {
  const std::string golden = std::string(KALMO_SOURCE_DIR) + "/tests/data/text_scene.pcx";
  std::string gespeichert = testing::DateiLesen(golden);
  ArbeitsOrdner ordner;
  testing::TreiberInstallieren(96, 64, 16, 6);
  testing::SchirmFuellen(1);
  // The offset stays in force for the whole scene and shifts the texts of both coordinate systems.
  skalierezeichenbereich(0, 2);
  setzefarbe(14);
  setzezeichendarstellung(1, 0);
  text(2, 2, "Ab");  // system 0, near the bottom
  setzezeichenparameter(2, 2);
  setzefarbe(12);
  setzezeichendarstellung(0, 0);
  text(40, 44, "\x81g");  // "üg", magnified, near the top
  setzekoordinatensystem(1);
  setzezeichenparameter(1, 2);
  setzefarbe(15);
  setzezeichendarstellung(1, 2);
  text(30, 24, "Kx");  // toggled over both
  text(0, 56, "1.00");
  speicherbereichpcx(0, 0, maxbreite(), maxhoehe(), "SCENE.PCX");
  std::string jetzt = testing::DateiLesen("SCENE.PCX");
  // With the variable set, the new picture replaces the stored one. The comparison still uses the
  // bytes read at the start, so a run that changes the picture fails and the next one passes.
  if (std::getenv("KALMO_GOLDEN_SCHREIBEN")) testing::DateiSchreiben(golden, jetzt);
  // The files are compared byte for byte, so a change in how PCX files are written shows up here
  // as well as a change in drawing.
  EXPECT_EQ(gespeichert, jetzt) << "differs from " << golden;
}

}  // namespace
}  // namespace kalmo

namespace kalmo {
namespace {

// Each row has 16 dots, matching the width of the screen that the shape tests install.
std::string LeereZeilen(int n) {
  std::string z;
  for (int i = 0; i < n; ++i) z += "................\n";
  return z;
}

class GraphicsShapes : public ::testing::Test {
 protected:
  void SetUp() override { testing::TreiberInstallieren(16, 16, 256, 8); }
  // The screen as rows of '.' (colour 0) and '#' (anything else), row 0 the top.
  static std::string Bild() {
    const platform::GrafikBildschirm& s = platform::GrafikSchirm();
    std::string b;
    for (int z = 0; z < s.hoehe; ++z) {
      // Colours are reduced to set or not set, so a test that cares about the colour itself has to
      // read the pixel array.
      for (int x = 0; x < s.breite; ++x) b += s.pixel[z * s.breite + x] ? '#' : '.';
      b += '\n';
    }
    return b;
  }
  testing::ArbeitsOrdner ordner_;
};

TEST_F(GraphicsShapes, LinesRunBetweenBothEndsInEitherCoordinateSystem) {
  setzefarbe(3);
  linie(0, 0, 3, 0);      // system 0: the bottom row
  // System 0 turns y = 15 into device row 0 and y = 12 into row 3, so the line descends to the
  // left in the picture.
  linie(15, 15, 12, 12);  // a diagonal from the top right corner, drawn backwards
  setzekoordinatensystem(1);
  linie(6, 0, 6, 2);  // system 1: from the top down
  EXPECT_EQ(Bild(),
            "......#........#\n"
            "......#.......#.\n"
            "......#......#..\n"
            "............#...\n" +
                LeereZeilen(11) + "####............\n");
  EXPECT_EQ(platform::GrafikSchirm().pixel[15], 3);
}

TEST_F(GraphicsShapes, FilledRectanglesAreClippedToTheScreen) {
  setzefarbe(5);
  rechteck_voll(14, 1, 40, -3);  // system 0: rows 6 and 7 from the top, past the right edge
  // Columns 0 to 2 and y = 13 to 14, which are device rows 2 and 1.
  rechteck_voll(2, 14, 0, 13);   // corners in any order
  EXPECT_EQ(Bild(),
            "................\n"
            "###.............\n"
            "###.............\n" +
                LeereZeilen(11) +
                "..............##\n"
                "..............##\n");
  rechteck_voll(100, 100, 200, 200);  // wholly outside: nothing
  EXPECT_EQ(platform::GrafikSchirm().pixel[0], 0);
}

}  // namespace
}  // namespace kalmo
