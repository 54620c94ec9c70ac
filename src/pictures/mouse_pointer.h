// The mouse on the pictures: the pointer (the driver's for low driver
// classes, the program's own 16x16 arrow for classes 6 and above) and the
// value field under it.
//
// Coordinates: the pointer's position is a device position (column from the
// left, row from the top). Value fields, the hit test and the editor's
// placement use field coordinates (y upward from the bottom edge); the
// pointer at column c, row r stands at the field point (c, maxhoehe() - r).
// Only the own pointer's drawing uses the kit's device system; every other
// drawing keeps system 0 (see rsds).
#pragma once
#include <cstdint>

#include "platform/graphics/graphics_kit.h"

namespace kalmo {

// Pixel buffers of the own pointer's three areas.
inline constexpr int MAUS_PUFFER_GROESSE = 1000;
// Below this driver class the mouse driver draws the pointer itself.
inline constexpr int MAUS_EIGENER_ZEIGER_KLASSE = 6;

// The own pointer: its top left pixel (the hot spot) in device coordinates,
// whether it is drawn, and whether the movement handler is at work.
extern int16_t maus_altx;
extern int16_t maus_alty;
extern int16_t maus_sichtbar;
extern int16_t maus_eventon;
// The screen under the pointer, the screen mask and the cursor mask, each
// with its own buffer.
extern GrafikBereich maus_altemaske;
extern GrafikBereich maus_screenmask;
extern GrafikBereich maus_cursormask;
extern uint8_t altemaske[MAUS_PUFFER_GROESSE];
extern uint8_t screenmaske[MAUS_PUFFER_GROESSE];
extern uint8_t cursormaske[MAUS_PUFFER_GROESSE];

// Installs the pointer for the picture just switched on (not drawn yet).
void installieremaus_ext();
// Show and hide the pointer. Nothing happens while the mouse is not in use
// or before the pointer was installed in this picture phase.
void zeigemaus_ext();
void versteckemaus_ext();
// A drawing pass: the pointer leaves the screen once for all the texts drawn
// while the object lives, instead of around each of them, and comes back at
// its end. Passes may nest; show and hide do nothing inside one.
class ZeigerAusserSicht {
 public:
  ZeigerAusserSicht();
  ~ZeigerAusserSicht();
  ZeigerAusserSicht(const ZeigerAusserSicht&) = delete;
  ZeigerAusserSicht& operator=(const ZeigerAusserSicht&) = delete;
};
// The end of a picture phase: the pointer is no longer installed and no
// movement reaches the handler.
void MausZeigerAbmelden();

// Saves the screen rectangle into the record's own buffer.
void entnehmebereich1(GrafikBereich* bereich, int x1, int y1, int x2, int y2);
// The movement handler, called with the pointer's new device position.
void event1handle(int x, int y);
// Drawing contexts: even n stores the current one in slot n, odd n makes the
// one in slot n - 1 current. Slot 0 holds the pointer's own context.
void rsds(int n);
// A context is the kit's coordinate system and cover mode. Only the pointer
// code changes them, through these two calls, so the current context is
// always known; everything else draws in system 0 with cover mode 0.
void MausKoordinatensystem(int system);
void MausDeckungsmodus(int modus);
// Draws the own pointer at (maus_altx, maus_alty), saving the screen under
// it first, and puts the saved screen back; both in the pointer's context.
void MausZeigerZeichnen();
void MausZeigerEntfernen();

// The channel of the value field of picture n under the pointer while the
// left button is held, or -1.
int MausKanal(int n);
// 1 when the pointer (mx, my) hits the field at (kx, ky), field coordinates.
int VergleicheMausKoo(int mx, int my, int kx, int ky);

}  // namespace kalmo
