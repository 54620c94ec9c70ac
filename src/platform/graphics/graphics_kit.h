// The graphics kit: a driver file gives the screen's size, colours and class;
// text is drawn with bitmap fonts; rectangles are saved and put back; PCX
// files are read, written and converted. Everything draws into the graphics
// screen in memory (platform/graphics_screen.h).
//
// Coordinates are pixels. System 0 (the default) counts y upward from the
// bottom edge, system 1 downward from the top. Text, pictures and areas are
// anchored at the corner nearest the origin: in system 0 (x, y) is the lower
// left pixel, in system 1 the upper left pixel.
//
// A failing call only sets the error number (platform/graphics_errors.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/drawn_texts.h"

namespace kalmo {

// Driver: 0 ok, -1 no memory, -2 the file is no driver file.
int installiere(const char* treiber_datei);
void deinstalliere();

int maxbreite();  // largest x
int maxhoehe();   // largest y
int maxfarbe();   // highest colour number
// Driver class: below 6 the mouse driver draws the pointer; 6 and 7 keep
// areas in four planes; 8 to 10 one byte per pixel.
int treiberindex();

int fehlerrueckgabe();
void fehlerruecksetzen();

void setzefarbe(int farbe);
// A line and a filled rectangle (any two corners) in the drawing colour, in
// the current coordinate system, clipped to the screen.
void linie(int x1, int y1, int x2, int y2);
void rechteck_voll(int x1, int y1, int x2, int y2);
void setzekoordinatensystem(int system);
// Text is clipped to this rectangle (current coordinates, any two corners).
void setzezeichenbereich(int x1, int y1, int x2, int y2);
// Text origin offset: a text anchored at (x, y) is drawn at (x + dx, y - dy)
// of the current system, so with (0, 2) a text of 16 rows at y covers y - 2
// to y + 13 in system 0 and fits a line anchored 15 rows from either edge.
void skalierezeichenbereich(int dx, int dy);

// Fonts: a PSF file is named by its base name without extension.
void ladezeichensatz(const char* datei);
void aktivierezeichensatz(const char* name);  // "STANDARDSATZ" is built in
void entnehmezeichensatz(const char* datei);

void setzezeichenparameter(int breite, int hoehe);
// (0, 0) and (1, 0) write the whole character cell (glyph in the drawing
// colour on colour 0); (a, 1) sets only the glyph's pixels; (a, 2) toggles
// them with the drawing colour, so drawing twice restores the screen;
// (a, 3) adds the drawing colour's bits to them.
void setzezeichendarstellung(int a, int b);
// The height and width in pixels of one character cell at the current font
// and magnification.
int zeichenzellenhoehe();
int zeichenzellenbreite();

// '\n' starts a new line under the text's start, '\r' goes back to it. The
// text cursor stands after the last character drawn.
void text(int x, int y, const char* s);
void textxy(int x, int y, const char* s);
void textaufcursor(const char* s);

// A saved rectangle. The pixels live in the caller's buffer when daten is
// set (kapazitaet bytes), else in the record's own storage. Layout by driver
// class: four planes for classes 6 and 7 (each row ceil(w/8) + 1 bytes, the
// last one zero, each plane rounded up to a multiple of 64 bytes, plane p
// holding bit p of the colour); one byte per pixel for every other class.
struct GrafikBereich {
  int breite = 0;
  int hoehe = 0;
  int klasse = 0;
  uint8_t* daten = nullptr;
  size_t kapazitaet = 0;
  std::vector<uint8_t> eigen;
  // The texts drawn in the rectangle when it was saved, relative to its top
  // left; putting it back in replace mode puts them back too.
  std::vector<platform::GezeichnetesZeichen> texte;

  uint8_t* Pixel() { return daten ? daten : eigen.data(); }
  const uint8_t* Pixel() const { return daten ? daten : eigen.data(); }
};
// Bytes of an area of w x h pixels in the layout of a driver class.
size_t BereichGroesse(int klasse, int breite, int hoehe);

void entnehmebereich(GrafikBereich* bereich, int x1, int y1, int x2, int y2);
// 0 replace, 1 toggle, 2 set the record's set bits, 3 keep the screen's bits
// where the record's are set and clear the others. Only replacing changes the
// recorded texts: the other modes draw over the screen (a pointer) and keep
// the texts under it.
void setzedeckungsmodus(int modus);
void blendebereichein(const GrafikBereich* bereich, int x, int y);

struct PcxInfo {
  int breite = 0;
  int hoehe = 0;
  int bits_pro_pixel = 0;
  int ebenen = 0;
};
void bildinformationpcx(PcxInfo* info, const char* datei);
// Draws the picture with the anchor at (x, y), clipped; its palette becomes
// the screen's.
void ladebereichpcx(int x, int y, const char* datei);
// Writes the rectangle as a PCX file: 4-plane 16 colours when every pixel is
// below 16 and the driver has no more than 16 colours, else 8 bits with the
// 256-colour palette.
void speicherbereichpcx(int x1, int y1, int x2, int y2, const char* datei);
// Mode 1: pcxwandler maps every pixel through the table; mode 0 switches it off.
void setzepcxkonvertierung(int modus, const uint8_t* tabelle);
// Draws the picture with the anchor at (x, y) (offsets may be negative),
// clipped to the screen; with conversion on the picture's palette is not taken.
void pcxwandler(int x, int y, const char* datei);

}  // namespace kalmo
