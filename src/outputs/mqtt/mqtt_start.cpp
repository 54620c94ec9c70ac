#include "outputs/mqtt/mqtt_start.h"

#include <map>
#include <memory>

#include "logging/error_file.h"
#include "model/snapshot.h"
#include "model/tables.h"
#include "outputs/common/ini_settings.h"
#include "outputs/mqtt/mqtt_channels.h"
#include "outputs/mqtt/mqtt_output.h"
#include "outputs/mqtt/mqtt_settings.h"

namespace kalmo {
namespace {

constexpr const char* kModul = "KALMQTT";

// Two KKS codes that differ only in characters a topic cannot hold share a
// topic: one line names them, both are published.
void GleicheThemenMelden(const MqttKanaele& kanaele) {
  std::map<std::string, int> erster;
  for (int k = 0; k < MAX_KANAELE; ++k) {
    if (!kanaele[k].messwert && !kanaele[k].meldung) continue;
    auto [it, neu] = erster.emplace(kanaele[k].ebene, k);
    if (!neu)
      printz(kModul, __LINE__, "MQTT: %s (Kanal %d) und %s (Kanal %d) haben dasselbe Thema\n",
             Kuerzel[it->second]->kks, it->second, Kuerzel[k]->kks, k);
  }
}

}  // namespace

void MqttAusgabeStarten() {
  static std::unique_ptr<MqttAusgabe> ausgabe;
  std::optional<MqttEinstellungen> e = MqttEinstellungenLesen(KalmoIni());
  if (!e) return;
  std::string passwort;
  if (!e->passwort_datei.empty()) {
    IniAbschnitt a(KalmoIni(), "MQTT", kModul);
    // A password goes with a user name; without one the login has none.
    if (e->benutzer.empty())
      a.Falsch("passwort_datei", "ohne benutzer unbenutzt");
    else if (!GeheimnisLesen(e->passwort_datei, &passwort))
      a.Falsch("passwort_datei", "Datei nicht lesbar oder leer, Anmeldung ohne Passwort");
  }
  GleicheThemenMelden(MqttKanaeleLesen());
  // A run starts the outputs once; the one of an earlier start has been ended.
  ausgabe = std::make_unique<MqttAusgabe>(*e, std::move(passwort));
  if (!ausgabe->Bereit()) {
    printz(kModul, __LINE__, "MQTT: bleibt aus: %s\n", ausgabe->Fehler().c_str());
    ausgabe.reset();
    return;
  }
  AusgabeAnmelden(ausgabe.get());
}

}  // namespace kalmo
