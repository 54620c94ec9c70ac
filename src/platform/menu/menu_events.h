// Where the menu toolkit and its dialogs take their events from. The input
// layer hands its non-waiting event reader (UtlEvent) to the toolkit once at
// start-up; tests hand in a scripted one.
#pragma once
#include "platform/display/event.h"

namespace kalmo::platform {

using EventLeser = void (*)(EVENT* e);

// Null restores the reader used while no input layer is set: it reports no
// event when asked without waiting, and waits for a key of the standard
// key reading (getch) when asked to wait.
void SetzeMenueEventLeser(EventLeser leser);

// One event without waiting (kind EVT_KEIN when nothing happened).
void MenueEventLesen(EVENT* e);
// Waits for an event other than EVT_KEIN; leerlauf, when given, runs at every
// empty look meanwhile.
void MenueAufEventWarten(EVENT* e, void (*leerlauf)() = nullptr);

}  // namespace kalmo::platform
