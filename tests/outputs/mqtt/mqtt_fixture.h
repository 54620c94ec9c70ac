// A few channels of every kind the publisher knows, the settings that point
// at a test broker, and snapshots made by hand.
#pragma once
#include <memory>
#include <string>

#include "../../support/log_fixture.h"
#include "model/snapshot.h"
#include "outputs/mqtt/mqtt_settings.h"

namespace kalmo::testhilfe {

// Channel 0: type 1 "TI 101/A" in °C, limits 10/20/80/90; channel 1: type 3
// "PI+102#" in bar; channel 2: message "XS103" with "Störung"/"normal";
// channel 3: message "XS104" without texts. The rest are undefined.
class MqttKanalTest : public ImTempVerzeichnis {
 protected:
  void SetUp() override;
  MqttEinstellungen Einstellungen(int port) const;
  // A snapshot at 2023-11-14T22:13:20.000Z plus zyklus * 100 ms.
  static std::shared_ptr<Momentaufnahme> Aufnahme(uint64_t zyklus);
};

inline constexpr int64_t kBasisMs = 1700000000000;

}  // namespace kalmo::testhilfe
