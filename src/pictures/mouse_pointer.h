// The mouse on the pictures: the pointer (the driver's for low driver
// classes, the program's own 16x16 arrow for classes 6 and above) and the
// value field under it.
#pragma once
#include <cstdint>

#include "platform/graphics_kit.h"

namespace kalmo {

// Installs the pointer for the picture just switched on.
void installieremaus_ext();
void zeigemaus_ext();
void versteckemaus_ext();

// The channel of the value field of picture n under the pointer while the
// left button is held, or -1.
int MausKanal(int n);
// 1 when the pointer (mx, my) hits the field at (kx, ky), field coordinates.
int VergleicheMausKoo(int mx, int my, int kx, int ky);

}  // namespace kalmo
