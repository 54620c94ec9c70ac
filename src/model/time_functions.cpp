#include "model/time_functions.h"

#include <cstdio>
#include <cstring>

#include "platform/display/console.h"
#include "platform/display/text_screen.h"
#include "platform/menu/text_video.h"
#include "platform/os/clock.h"

namespace kalmo {
namespace {
constexpr int kUhrSpalte = 56;  // the clock in row 0 of the main screen
}

struct tm ZeitHeute {};
int64_t ZeitHeuteMs = 0;

void Zeit() {
  ZeitHeuteMs = platform::AktuelleUhr().JetztMs();
  // Floor division: the second of a moment before 1970 is the one it lies in.
  int64_t sekunden = ZeitHeuteMs / 1000 - (ZeitHeuteMs % 1000 < 0 ? 1 : 0);
  ZeitHeute = platform::LokaleZeit(static_cast<time_t>(sekunden));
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

}  // namespace kalmo
