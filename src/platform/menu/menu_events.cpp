#include "platform/menu/menu_events.h"

#include "platform/display/keyboard.h"

namespace kalmo::platform {
namespace {

EventLeser leser = nullptr;

void Leeren(EVENT* e) {
  *e = EVENT{};
}

}  // namespace

void SetzeMenueEventLeser(EventLeser l) {
  leser = l;
}

void MenueEventLesen(EVENT* e) {
  Leeren(e);
  if (leser) leser(e);
}

void MenueAufEventWarten(EVENT* e, void (*leerlauf)()) {
  if (leser) {
    // The reader blocks on the presenter for a short while when nothing
    // happens, so this loop does not burn a core.
    for (;;) {
      Leeren(e);
      leser(e);
      if (e->wArt != EVT_KEIN) break;
      if (leerlauf) leerlauf();
    }
    return;
  }
  // Without an input layer: a key of the waiting key reading; a two-code key
  // gives 0 and then its scan code.
  Leeren(e);
  int c = getch();
  if (c == 0) c = 256 + getch();
  e->wArt = EVT_TASTE;
  e->wTaste = static_cast<uint16_t>(c);
}

}  // namespace kalmo::platform
