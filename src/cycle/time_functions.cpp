#include "cycle/time_functions.h"

#include <cstdio>
#include <cstring>

#include "cycle/value_output.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/graphics_kit.h"
#include "platform/text_screen.h"
#include "platform/text_video.h"

namespace kalmo {
namespace {
constexpr int kUhrSpalte = 56;  // the clock in row 0 of the main screen
}

struct tm ZeitHeute {};

void Zeit() {
  ZeitHeute = platform::LokaleZeit(platform::AktuelleUhr().Jetzt());
}

void ZeitAusgabe() {
  Zeit();
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", ZeitHeute.tm_hour, ZeitHeute.tm_min,
                ZeitHeute.tm_sec);
  // The menu asks for the clock on every empty poll, many times a second: a
  // screen that already shows this second is left untouched, so that the
  // presenter has nothing to copy to the glass.
  const platform::TextBildschirm& s = platform::TextSchirm();
  const size_t laenge = std::strlen(text);
  bool gezeigt = true;
  for (size_t i = 0; i < laenge && gezeigt; ++i)
    gezeigt = s.zellen[0][kUhrSpalte + i].zeichen == static_cast<uint8_t>(text[i]);
  if (gezeigt) return;
  VioSetCursorPos(kUhrSpalte, 0);
  platform::KonsolePrintf("%s", text);
}

void ZeitIGAusgabe() {
  Zeit();
  // The clock's text stands with its top row 5 pixels below the top edge:
  // anchored at maxhoehe - 5 itself it would reach past the screen.
  gprintf(maxbreite() - 150, maxhoehe() - 5 - (zeichenzellenhoehe() - 1), "Zeit:  %02d:%02d:%02d",
          ZeitHeute.tm_hour, ZeitHeute.tm_min, ZeitHeute.tm_sec);
}

}  // namespace kalmo
