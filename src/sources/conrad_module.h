// The Conrad Elektronik 8-channel 10-bit data-acquisition module (9801170),
// clocked over the modem lines of a serial port.
#pragma once

namespace kalmo {

// Reads channels 0 to 7 from the module on port number `port` (1 to 4; other
// numbers use port 1) into their Wert, in volts, and sets channels 8 to 127
// to 0.0. The fixed waits make a call take about 0.7 s.
void KalDat(int port);

}  // namespace kalmo
