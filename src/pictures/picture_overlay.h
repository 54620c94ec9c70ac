// Views that open over the shown picture on a key of their own (a trend, the
// alarm list). While one is open it takes the keys and the mouse, the cycle
// goes on acquiring without drawing the values, and after every cycle the
// view may bring itself up to date. When it closes, the picture is shown
// again with all its values.
#pragma once
#include <cstdint>

#include "platform/display/event.h"

namespace kalmo {

class BildUeberlagerung {
 public:
  virtual ~BildUeberlagerung() = default;
  // Draws the view over picture bild on the graphics screen.
  virtual void Oeffnen(uint16_t bild) = 0;
  // One event of the phase; false closes the view (ESC).
  virtual bool Ereignis(const EVENT& e) = 0;
  // After every cycle while the view is open.
  virtual void NachZyklus() {}
};

// The view opens on key taste in every picture phase; the caller keeps it
// alive for the run. A key already taken keeps its first view.
void UeberlagerungAnmelden(uint16_t taste, BildUeberlagerung* ansicht);
// The view of a key, or null.
BildUeberlagerung* UeberlagerungZurTaste(uint16_t taste);
// Forgets every view (tests).
void UeberlagerungenVergessen();

}  // namespace kalmo
