// The fatal exit's close steps of every subsystem, registered at start-up.
#pragma once

namespace kalmo {

// In the order ppexit runs them: the picture mode, the recorder's line, the
// archives, the sequence script, the outputs.
void EndeSchritteAnmelden();

}  // namespace kalmo
