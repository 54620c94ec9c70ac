/*
 * Compares each snapshot with the state kept per channel and turns the differences into messages.
 * Measured values only update their slot in stand_, so a newer payload replaces one not yet sent;
 * message edges and alarms are appended to the caller's list. The channel table is held by
 * reference and must outlive the object.
 */
#include "outputs/mqtt/mqtt_changes.h"

#include <cmath>
#include <cstring>

#include "model/status_bits.h"
#include "outputs/mqtt/mqtt_payloads.h"

namespace kalmo {

MqttAenderungen::MqttAenderungen(const MqttEinstellungen& e, const MqttKanaele& kanaele)
    : kanaele_(kanaele), totband_(e.totband) {
  const std::string wurzel = e.Wurzel();
  for (int k = 0; k < MAX_KANAELE; ++k) {
    wert_thema_[k] = wurzel + "/wert/" + kanaele[k].ebene;
    meldung_thema_[k] = wurzel + "/meldung/" + kanaele[k].ebene;
    alarm_thema_[k] = wurzel + "/alarm/" + kanaele[k].ebene;
  }
}

bool MqttAenderungen::WertGeaendert(const Stand& s, float wert, const char* band) const {
  // Must come first: band is still null before the first value, and strcmp may not see it.
  if (!s.bekannt) return true;
  if (std::strcmp(band, s.band) != 0) return true;
  // NaN to NaN is no change, but entering or leaving NaN is; the difference below would be NaN and
  // never exceed the deadband.
  if (std::isnan(wert) || std::isnan(s.wert)) return std::isnan(wert) != std::isnan(s.wert);
  // Strictly greater: with a deadband of 0.5, a step from 10.0 to 10.5 is held back and one to
  // 10.75 passes.
  return std::fabs(static_cast<double>(wert) - static_cast<double>(s.wert)) > totband_;
}

void MqttAenderungen::Auswerten(const Momentaufnahme& m, std::vector<MqttNachricht>* ereignisse) {
  for (int k = 0; k < MAX_KANAELE; ++k) {
    const MqttKanal& kanal = kanaele_[k];
    Stand& s = stand_[k];
    const KanalStand& jetzt = m.kanaele[k];
    if (kanal.messwert) {
      const char* band = BandName(kanal, jetzt.wert, jetzt.status);
      // A skipped value leaves s untouched, so slow drift adds up against the last value taken
      // until it passes the deadband.
      if (!WertGeaendert(s, jetzt.wert, band)) continue;
      s.bekannt = true;
      s.wert = jetzt.wert;
      s.band = band;
      s.nutzlast = WertNutzlast(kanal, jetzt.wert, jetzt.status, m.zeit_ms);
      s.faellig = true;
    } else if (kanal.meldung) {
      const bool ein = (jetzt.status & MELDUNGEIN) != 0;
      if (s.bekannt && ein == s.ein) continue;
      s.bekannt = true;
      s.ein = ein;
      ereignisse->push_back({meldung_thema_[k], ein ? kanal.ein_text : kanal.aus_text, true});
    }
  }
  for (const AlarmUebergang& u : m.alarm_uebergaenge) {
    if (u.kanal >= MAX_KANAELE) continue;
    ereignisse->push_back({alarm_thema_[u.kanal], AlarmNutzlast(kanaele_[u.kanal], u), false});
  }
}

void MqttAenderungen::AlleFaellig() {
  // Channels without a payload stay out, or an empty retained message would be sent.
  for (Stand& s : stand_)
    if (!s.nutzlast.empty()) s.faellig = true;
}

}  // namespace kalmo
