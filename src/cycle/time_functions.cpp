#include "cycle/time_functions.h"

#include "cycle/value_output.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/graphics_kit.h"
#include "platform/text_video.h"

namespace kalmo {

struct tm ZeitHeute {};

void Zeit() { ZeitHeute = platform::LokaleZeit(platform::AktuelleUhr().Jetzt()); }

void ZeitAusgabe() {
  Zeit();
  VioSetCursorPos(56, 0);
  platform::KonsolePrintf("%02d:%02d:%02d", ZeitHeute.tm_hour, ZeitHeute.tm_min, ZeitHeute.tm_sec);
}

void ZeitIGAusgabe() {
  Zeit();
  // The clock's text stands with its top row 5 pixels below the top edge:
  // anchored at maxhoehe - 5 itself it would reach past the screen.
  gprintf(maxbreite() - 150, maxhoehe() - 5 - (zeichenzellenhoehe() - 1), "Zeit:  %02d:%02d:%02d",
          ZeitHeute.tm_hour, ZeitHeute.tm_min, ZeitHeute.tm_sec);
}

}  // namespace kalmo
