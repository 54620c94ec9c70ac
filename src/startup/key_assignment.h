// The picture keys assigned by the user (option -t and item "#Tasten belegen").
#pragma once

namespace kalmo {

// Asks on the info line for a key for every picture in turn and writes the
// picture list with the new keys. Escape stops it: the keys given so far
// stay for this run, the picture list is not written.
void TastenBelegen();

}  // namespace kalmo
