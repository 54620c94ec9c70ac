// Simple shapes for the demo pictures, drawn straight into the graphics
// screen (device coordinates: y counts downward from the top).
#pragma once
#include <cstdint>

namespace demo {

void Flaeche(int x1, int y1, int x2, int y2, uint8_t farbe);
void Rahmen(int x1, int y1, int x2, int y2, uint8_t farbe);
void Linie(int x1, int y1, int x2, int y2, uint8_t farbe);
void Kreis(int mx, int my, int r, uint8_t farbe, bool gefuellt);
// A pipe of the given width between two points on one horizontal or vertical line.
void Rohr(int x1, int y1, int x2, int y2, int breite, uint8_t farbe);
void Pumpe(int mx, int my, uint8_t farbe);
void Ventil(int mx, int my, bool waagerecht, uint8_t farbe);
void Behaelter(int x1, int y1, int x2, int y2, uint8_t rand, uint8_t inhalt, int fuellhoehe);

}  // namespace demo
