/*
 * Copies the channel table into an array with the same indices, converting the fixed-size text
 * fields to UTF-8 strings. The result is a copy, so later changes to the table do not reach it.
 */
#include "outputs/mqtt/mqtt_channels.h"

#include <cstring>
#include <string_view>

#include "model/status_bits.h"
#include "outputs/mqtt/topic_levels.h"
#include "platform/os/cp437.h"

namespace kalmo {
namespace {

// The field may fill its array without a terminator; strnlen stops at the array's end.
template <size_t N>
std::string Utf8(const char (&feld)[N]) {
  return platform::Cp437ZuUtf8(std::string_view(feld, strnlen(feld, N)));
}

}  // namespace

MqttKanaele MqttKanaeleLesen() {
  MqttKanaele kanaele;
  for (int i = 0; i < MAX_KANAELE; ++i) {
    const KuerzelSatz* k = Kuerzel[i];
    // An empty slot keeps its default entry with both flags false, so the index remains the
    // channel number.
    if (!k) continue;
    MqttKanal& m = kanaele[i];
    m.messwert = k->Typ == TYP_MESSWERT || k->Typ == TYP_SKALIERT;
    m.meldung = k->Typ == TYP_MELDUNG;
    m.kks = Utf8(k->kks);
    // The topic level is made from the raw field, not from the UTF-8 text in kks.
    m.ebene = ThemaEbene(std::string_view(k->kks, strnlen(k->kks, sizeof k->kks)));
    m.einheit = Utf8(k->Einheit);
    m.text = Utf8(k->Text);
    // An empty retained message would delete the topic's retained state.
    m.ein_text = Utf8(k->EinText);
    if (m.ein_text.empty()) m.ein_text = "ein";
    m.aus_text = Utf8(k->AusText);
    if (m.aus_text.empty()) m.aus_text = "aus";
    m.uig = k->uig;
    m.upg = k->upg;
    m.opg = k->opg;
    m.oig = k->oig;
  }
  return kanaele;
}

}  // namespace kalmo
