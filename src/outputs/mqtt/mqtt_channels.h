// What the publisher needs of a channel's definition, read once at start
// (the definitions are fixed after start-up): its names as UTF-8 and as a
// topic level, its texts, its limits.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "model/tables.h"

namespace kalmo {

struct MqttKanal {
  bool messwert = false;  // types 1 and 3: the value topic
  bool meldung = false;   // type 2: the message topic
  std::string kks;        // UTF-8
  std::string ebene;      // the KKS code as one topic level
  std::string einheit;    // UTF-8
  std::string text;       // UTF-8
  std::string ein_text;   // UTF-8, never empty: "ein" when the list has none
  std::string aus_text;   // UTF-8, never empty: "aus" when the list has none
  float uig = 0, upg = 0, opg = 0, oig = 0;
};

using MqttKanaele = std::array<MqttKanal, MAX_KANAELE>;

// From the channel table as it stands; channels without a record or of
// another type are neither value nor message.
MqttKanaele MqttKanaeleLesen();

}  // namespace kalmo
