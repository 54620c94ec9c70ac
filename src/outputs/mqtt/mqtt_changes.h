// What a snapshot gives to publish. A measured value whose value moved past
// the deadband since the last published one, or whose band changed, gets a
// new payload and is due; a due value is sent once the broker can take it,
// with the newest payload only (values are retained state, not events). A
// message edge and an alarm transition are events: each becomes a message of
// its own, in the order of the cycles. The first snapshot publishes every
// value and the state of every message channel.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "model/snapshot.h"
#include "outputs/mqtt/mqtt_channels.h"
#include "outputs/mqtt/mqtt_settings.h"

namespace kalmo {

struct MqttNachricht {
  std::string thema;
  std::string nutzlast;
  bool behalten = false;  // retained
};

class MqttAenderungen {
 public:
  MqttAenderungen(const MqttEinstellungen& e, const MqttKanaele& kanaele);

  // Marks the changed values due and appends the message edges (retained)
  // and alarm transitions of the snapshot to ereignisse.
  void Auswerten(const Momentaufnahme& m, std::vector<MqttNachricht>* ereignisse);

  bool Faellig(int k) const { return stand_[k].faellig; }
  // The value message of channel k as it was last built.
  MqttNachricht Wert(int k) const { return {wert_thema_[k], stand_[k].nutzlast, true}; }
  void Gesendet(int k) { stand_[k].faellig = false; }
  // After a new connection: every value that has a payload is due again.
  void AlleFaellig();

 private:
  struct Stand {
    bool bekannt = false;  // published at least once
    float wert = 0;
    const char* band = nullptr;
    bool ein = false;  // message channels: on
    bool faellig = false;
    std::string nutzlast;
  };

  bool WertGeaendert(const Stand& s, float wert, const char* band) const;

  const MqttKanaele& kanaele_;
  const double totband_;
  std::array<std::string, MAX_KANAELE> wert_thema_;
  std::array<std::string, MAX_KANAELE> meldung_thema_;
  std::array<std::string, MAX_KANAELE> alarm_thema_;
  std::array<Stand, MAX_KANAELE> stand_;
};

}  // namespace kalmo
