// Where a screen stands in a window: the window sized by a whole factor for
// the desktop, and the screen scaled into whatever size the window has, never
// cut.
#pragma once

namespace kalmo::platform {

struct Rechteck {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rechteck&) const = default;
};

// The largest whole factor by which a w x h screen fits into frei_w x frei_h;
// 1 when even once does not fit.
int GanzerFaktor(int w, int h, int frei_w, int frei_h);

// The screen of w x h in a window of fenster_w x fenster_h: enlarged by the
// largest whole factor that fits and centred; in a window smaller than the
// screen it is shrunk to fit, keeping its proportions.
Rechteck Einpassen(int w, int h, int fenster_w, int fenster_h);

}  // namespace kalmo::platform
