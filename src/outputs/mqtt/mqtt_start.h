// Starts the publisher when [MQTT] of Kalmo.ini names a broker.
#pragma once

namespace kalmo {

// Reads the section, the password's file and the channel definitions; an
// output that cannot start logs one line and stays off.
void MqttAusgabeStarten();

}  // namespace kalmo
