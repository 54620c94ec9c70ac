/*
 * Fits a screen into a window by whole-number enlargement where there is room and by proportional
 * shrinking where there is not, then centres it.
 */
#include "platform/display/window_fit.h"

namespace kalmo::platform {

int GanzerFaktor(int w, int h, int frei_w, int frei_h) {
  if (w <= 0 || h <= 0) return 1;
  const int fx = frei_w / w, fy = frei_h / h;
  const int f = fx < fy ? fx : fy;
  return f < 1 ? 1 : f;
}

Rechteck Einpassen(int w, int h, int fenster_w, int fenster_h) {
  Rechteck r;
  if (w <= 0 || h <= 0 || fenster_w <= 0 || fenster_h <= 0) return r;
  if (w <= fenster_w && h <= fenster_h) {
    const int f = GanzerFaktor(w, h, fenster_w, fenster_h);
    r.w = w * f;
    r.h = h * f;
  } else if (static_cast<long>(fenster_w) * h <= static_cast<long>(fenster_h) * w) {
    // The width limits: the height follows in proportion.
    r.w = fenster_w;
    // 640x480 in a 320x400 window: 320 * 480 is below 400 * 640, so h becomes 480 * 320 / 640 =
    // 240 and y becomes 80.
    r.h = static_cast<int>(static_cast<long>(h) * fenster_w / w);
  } else {
    r.h = fenster_h;
    r.w = static_cast<int>(static_cast<long>(w) * fenster_h / h);
  }
  // Extreme shrinking can round a side down to 0, as with 1000x1 in 100x100.
  if (r.w < 1) r.w = 1;
  if (r.h < 1) r.h = 1;
  r.x = (fenster_w - r.w) / 2;
  r.y = (fenster_h - r.h) / 2;
  return r;
}

}  // namespace kalmo::platform
