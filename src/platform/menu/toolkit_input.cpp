/*
 * Hands queued input events to the menu toolkit and keeps the text pointer's state in the shared
 * mouse record. Both readers share EventLesen and differ only in the wait they allow when no event
 * is queued.
 */
#include "platform/menu/toolkit_input.h"

#include "platform/display/input_events.h"
#include "platform/display/presenter.h"
#include "platform/display/text_screen.h"
#include "platform/os/signals.h"

namespace kalmo {

namespace {

void EventLesen(EVENT* e, int warte_ms) {
  platform::EndePruefen();
  if (!platform::EreignisWartet()) platform::EingabeAbfragen(warte_ms);
  platform::EreignisHolen(e);
  platform::EndePruefen();
}

}  // namespace

void UtlEvent(EVENT* e) {
  EventLesen(e, platform::ABFRAGE_WARTEZEIT_MS);
}

void UtlEventOhneWarten(EVENT* e) {
  EventLesen(e, 0);
}

int MsmInit() {
  platform::MausZustand& m = platform::Maus();
  if (!m.vorhanden) return 255;
  // The pointer stays off until MsmCursorOn is called.
  m.text_zeiger = false;
  return 2;
}

void MsmCursorOn() {
  platform::Maus().text_zeiger = true;
  platform::TextSchirm().geaendert = true;
}

void MsmCursorOff() {
  platform::Maus().text_zeiger = false;
  platform::TextSchirm().geaendert = true;
}

void MsmGetPosition(int* knoepfe, int* spalte, int* zeile) {
  const platform::MausZustand& m = platform::Maus();
  // Each target may be null when the caller does not need that value.
  if (knoepfe) *knoepfe = m.knoepfe;
  if (spalte) *spalte = m.x;
  if (zeile) *zeile = m.y;
}

// With masks 0xFFFF and 0x7700 a cell 0x0741 shows as 0x7041: same character, colours swapped.
void MsmSetSoftCursor(uint16_t bildmaske, uint16_t zeigermaske) {
  platform::MausZustand& m = platform::Maus();
  m.bildmaske = bildmaske;
  m.zeigermaske = zeigermaske;
  platform::TextSchirm().geaendert = true;
}

}  // namespace kalmo
