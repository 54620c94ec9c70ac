// One measurement cycle: time stamp, source, evaluation, protocol, archive,
// drawing (or the coordinate editor) and the cycle-time check.
#pragma once
#include <cstdint>

namespace kalmo {

// The mode bits of Kalmo.
inline constexpr uint16_t ERFASSEN = 0x0001;   // call the source, evaluate, write the protocol
inline constexpr uint16_t AUSGEBEN = 0x0002;   // draw the changed values
inline constexpr uint16_t EDITIEREN = 0x0008;  // run the coordinate editor

// Runs one cycle for the picture on the screen. Result: the editor's result
// in an editor run, otherwise 0.
int Kalmo(uint16_t bild, uint16_t modus);

// The number of channels whose status carries GEAENDERT.
int IfStatusMesswerte();

}  // namespace kalmo
