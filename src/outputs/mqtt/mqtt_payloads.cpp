/*
 * Builds the JSON texts for values and alarm transitions, and the topic and configuration that
 * announce a channel to Home Assistant. The functions here keep no state of their own.
 * WertNutzlast names the band through BandName, and HaEntdeckung points Home Assistant at the
 * field wert of that same payload, so the two must change together.
 */
#include "outputs/mqtt/mqtt_payloads.h"

#include <cmath>

#include "model/alarm_names.h"
#include "model/status_bits.h"
#include "outputs/mqtt/json_text.h"
#include "outputs/mqtt/topic_levels.h"

namespace kalmo {

// The order decides. NaN must be caught before the limits, because every comparison with it is
// false and it would end as gut. With oig 100 and opg 80, a value of 120 gives ueber_oig and 90
// gives ueber_opg; exactly 80 is still gut.
const char* BandName(const MqttKanal& k, float wert, uint16_t status) {
  if (status & RECHENFEHLER) return "rechenfehler";
  if (std::isnan(wert)) return "nicht_gut";
  if (wert > k.oig) return "ueber_oig";
  if (wert < k.uig) return "unter_uig";
  if (wert > k.opg) return "ueber_opg";
  if (wert < k.upg) return "unter_upg";
  return "gut";
}

std::string WertNutzlast(const MqttKanal& k, float wert, uint16_t status, int64_t zeit_ms) {
  return JsonObjekt()
      .Zahl("wert", wert)
      .Text("einheit", k.einheit)
      .Ganzzahl("status", status)
      .Text("band", BandName(k, wert, status))
      .Text("zeit", IsoZeit(zeit_ms))
      .Fertig();
}

std::string AlarmNutzlast(const MqttKanal& k, const AlarmUebergang& u) {
  return JsonObjekt()
      .Text("ereignis", AlarmEreignisName(u.ereignis))
      .Text("prioritaet", AlarmPrioritaetName(u.prioritaet))
      .Text("zustand", AlarmZustandName(u.zustand))
      .Zahl("wert", u.wert)
      .Text("einheit", k.einheit)
      .Text("zeit", IsoZeit(u.zeit_ms))
      .Fertig();
}

HaKonfiguration HaEntdeckung(const MqttEinstellungen& e, const MqttKanal& k) {
  if (!k.messwert && !k.meldung) return {};
  // The prefix a/b and the station X give a_b_X, a single level.
  const std::string knoten = HaKennung(e.praefix + "_" + e.station);
  const std::string objekt = HaKennung(k.ebene);
  // knoten goes into the array unescaped, which works because HaKennung leaves only letters,
  // digits, underscore and hyphen.
  std::string geraet = JsonObjekt()
                           .Roh("identifiers", "[\"" + knoten + "\"]")
                           .Text("name", "Kalmo " + e.station)
                           .Text("manufacturer", "Kalmo")
                           .Fertig();
  JsonObjekt o;
  o.Text("name", k.text.empty() ? k.kks : k.text)
      .Text("unique_id", knoten + "_" + objekt)
      .Text("availability_topic", e.Wurzel() + "/status")
      .Text("payload_available", "online")
      .Text("payload_not_available", "offline");
  const char* art;
  if (k.messwert) {
    art = "sensor";
    const std::string zustand = e.Wurzel() + "/wert/" + k.ebene;
    o.Text("state_topic", zustand)
        .Text("value_template", "{{ value_json.wert }}")
        .Text("json_attributes_topic", zustand);
    if (!k.einheit.empty()) o.Text("unit_of_measurement", k.einheit);
  } else {
    art = "binary_sensor";
    o.Text("state_topic", e.Wurzel() + "/meldung/" + k.ebene)
        .Text("payload_on", k.ein_text)
        .Text("payload_off", k.aus_text);
  }
  o.Roh("device", geraet);
  return {std::string("homeassistant/") + art + "/" + knoten + "/" + objekt + "/config",
          o.Fertig()};
}

}  // namespace kalmo
