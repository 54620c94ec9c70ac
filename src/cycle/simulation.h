// The built-in data source: triangle waves from each channel's definition,
// or, with -d, one step of the channel that a key names.
#pragma once

namespace kalmo {

void SimMesswerte();

}  // namespace kalmo
