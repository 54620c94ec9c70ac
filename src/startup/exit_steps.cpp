/*
 * Hands the close steps of the graphics, recorder, archive, sequence and output code to their own
 * registration functions, one call each.
 */
#include "startup/exit_steps.h"

#include "cycle/archive.h"
#include "outputs/outputs_start.h"
#include "pictures/picture_display.h"
#include "pictures/sequence_control.h"
#include "sources/piezograph.h"

namespace kalmo {

void EndeSchritteAnmelden() {
  GrafikEndeAnmelden();
  PiezoEndeAnmelden();
  ArchivEndeAnmelden();
  AblaufEndeAnmelden();
  AusgabenEndeAnmelden();
}

}  // namespace kalmo
