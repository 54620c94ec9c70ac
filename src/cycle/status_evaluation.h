// The status evaluation: every channel's value becomes its 16-bit status word.
#pragma once

namespace kalmo {

// Scales, compares and sets the status word of every channel; called once
// per acquiring cycle, after the source.
void StatusMesswerte();

}  // namespace kalmo
