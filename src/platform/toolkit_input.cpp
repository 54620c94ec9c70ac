/*
 * Serves the toolkit's event and mouse calls from the platform's shared state. The event call
 * takes one event per call and checks for an end request around it; the mouse calls read or set
 * fields of the mouse record, and those that change the pointer's look mark the text screen as
 * changed.
 */
#include "platform/toolkit_input.h"

#include "platform/input_events.h"
#include "platform/presenter.h"
#include "platform/signals.h"
#include "platform/text_screen.h"

namespace kalmo {

void UtlEvent(EVENT* e) {
  platform::EndePruefen();
  // Waits just when no event is pending, so a queued one is delivered without delay.
  if (!platform::EreignisWartet()) platform::EingabeAbfragen(platform::ABFRAGE_WARTEZEIT_MS);
  platform::EreignisHolen(e);
  // Checked again because a signal may have come during the wait.
  platform::EndePruefen();
}

int MsmInit() {
  platform::MausZustand& m = platform::Maus();
  if (!m.vorhanden) return 255;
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
  // A null pointer skips that value.
  if (knoepfe) *knoepfe = m.knoepfe;
  if (spalte) *spalte = m.x;
  if (zeile) *zeile = m.y;
}

void MsmSetSoftCursor(uint16_t bildmaske, uint16_t zeigermaske) {
  platform::MausZustand& m = platform::Maus();
  m.bildmaske = bildmaske;
  m.zeigermaske = zeigermaske;
  platform::TextSchirm().geaendert = true;
}

}  // namespace kalmo
