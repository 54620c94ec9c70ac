// The [MQTT] section of Kalmo.ini: where the broker is, how to log in, what
// the topics are called. The publisher is off unless broker is set.
#pragma once
#include <optional>
#include <string>

#include "outputs/common/ini_settings.h"

namespace kalmo {

struct MqttEinstellungen {
  std::string host;
  int port = 1883;
  std::string station;  // one topic level, already mapped
  std::string praefix = "kalmo";
  std::string benutzer;
  std::string passwort_datei;
  std::string ca_datei;
  std::string zertifikat;
  std::string schluessel;
  int keepalive = 60;  // seconds
  double totband = 0;  // in the channel's unit
  bool homeassistant = false;

  bool Tls() const { return !ca_datei.empty() || !zertifikat.empty(); }
  // kalmo/<station>, the root of every topic of this station.
  std::string Wurzel() const { return praefix + "/" + station; }
};

// The settings of the section; empty when broker is not set or cannot be
// used (which the section's check has logged).
std::optional<MqttEinstellungen> MqttEinstellungenLesen(const IniDatei& datei);

}  // namespace kalmo
