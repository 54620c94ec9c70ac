// The payloads the publisher sends: a measured value as JSON, an alarm
// transition as JSON, the discovery configurations for Home Assistant.
#pragma once
#include <cstdint>
#include <string>

#include "model/alarm_types.h"
#include "outputs/mqtt/mqtt_channels.h"
#include "outputs/mqtt/mqtt_settings.h"

namespace kalmo {

// The value's band by the channel's limits, compared as the status
// evaluation compares them; the outer bands first: "ueber_oig",
// "unter_uig", "ueber_opg", "unter_upg", "gut"; "rechenfehler" for a channel
// whose scaling failed, "nicht_gut" for a value that is no number.
const char* BandName(const MqttKanal& k, float wert, uint16_t status);

// {"wert":..,"einheit":"..","status":..,"band":"..","zeit":"ISO 8601"}
std::string WertNutzlast(const MqttKanal& k, float wert, uint16_t status, int64_t zeit_ms);

// {"ereignis":"kam|quittiert|ging","prioritaet":"hoch|niedrig",
//  "zustand":"..","wert":..,"einheit":"..","zeit":".."}
std::string AlarmNutzlast(const MqttKanal& k, const AlarmUebergang& u);

// The discovery topic and configuration of one channel (a sensor for a
// measured value, a binary sensor for a message); empty topic for neither.
struct HaKonfiguration {
  std::string thema;
  std::string nutzlast;
};
HaKonfiguration HaEntdeckung(const MqttEinstellungen& e, const MqttKanal& k);

}  // namespace kalmo
