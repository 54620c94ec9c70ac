// The error numbers of the graphics kit. A failing kit call only sets the
// number (fehlerrueckgabe); the callers' graphics error check logs the
// numbers 1 to 268 and clears them.
#pragma once

namespace kalmo {

inline constexpr int GFX_OK = 0;

// Settings.
inline constexpr int GFX_FARBE_UNGUELTIG = 2;    // colour above maxfarbe or negative
inline constexpr int GFX_KOORDINATENSYSTEM = 3;  // neither 0 nor 1
inline constexpr int GFX_DARSTELLUNG = 4;        // display mode outside (0..1, 0..3)
inline constexpr int GFX_ZEICHENPARAMETER = 5;   // magnification 0 or too big for the screen
inline constexpr int GFX_ZEICHENBEREICH = 6;     // drawing area empty or off the screen
inline constexpr int GFX_DECKUNGSMODUS = 7;      // cover mode outside 0..3

// Fonts.
inline constexpr int GFX_FONT_DATEI = 10;      // font file missing or unreadable
inline constexpr int GFX_FONT_FORMAT = 11;     // not a PSF font, or cut short
inline constexpr int GFX_FONT_GROESSE = 12;    // glyphs too big for the screen
inline constexpr int GFX_FONT_UNBEKANNT = 13;  // no font of that name is loaded
inline constexpr int GFX_FONT_VOLL = 14;       // no room for another font

// Areas.
inline constexpr int GFX_BEREICH = 20;         // rectangle off the screen or record empty
inline constexpr int GFX_BEREICH_PUFFER = 21;  // the record's buffer is too small

// PCX files.
inline constexpr int GFX_PCX_DATEI = 30;          // file missing or unreadable
inline constexpr int GFX_PCX_KOPF = 31;           // no PCX header, or a kind not read
inline constexpr int GFX_PCX_GROESSE = 32;        // width or height 0 or too big
inline constexpr int GFX_PCX_DATEN = 33;          // data cut short or a run past the end
inline constexpr int GFX_PCX_PALETTE = 34;        // 256-colour palette missing
inline constexpr int GFX_PCX_SCHREIBEN = 35;      // file could not be written
inline constexpr int GFX_PCX_KONVERTIERUNG = 36;  // conversion mode or table wrong

// Drivers and memory.
inline constexpr int GFX_TREIBER = 40;   // no driver installed
inline constexpr int GFX_SPEICHER = 41;  // no memory

}  // namespace kalmo
