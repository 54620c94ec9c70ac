// The channel, coordinate and picture lists of an installation.
#pragma once

namespace kalmo {

void KksListeLesen();     // channel list into Kuerzel
void KooListeLesen();     // coordinate list into Koo
void BilderListeLesen();  // picture list into File and the picture pull-down
void KooSpeichern();      // writes the whole coordinate list from Koo
// Writes the picture list from File (the last step of TastenBelegen).
void BilderListeSchreiben();

}  // namespace kalmo
