#include "outputs/mqtt/mqtt_output.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>

#include "logging/thread_notes.h"
#include "outputs/mqtt/mqtt_payloads.h"
#include "outputs/mqtt/topic_levels.h"

namespace kalmo {
namespace {

constexpr const char* kModul = "KALMQTT";
// The beat takes the snapshots that arrived and serves the network: often
// enough for values on time and the network's answers, seldom enough for an
// idle program.
constexpr auto kTakt = std::chrono::milliseconds(50);
constexpr size_t kMomentaufnahmen = 256;
constexpr auto kMeldeAbstand = std::chrono::minutes(1);

MqttZugang Zugang(const MqttEinstellungen& e, std::string passwort) {
  MqttZugang z;
  z.host = e.host;
  z.port = e.port;
  z.keepalive = e.keepalive;
  // One fixed id per station: the broker keeps its session across connections.
  z.kennung = ThemaEbene(e.praefix) + "_" + e.station;
  z.benutzer = e.benutzer;
  z.passwort = std::move(passwort);
  z.ca_datei = e.ca_datei;
  z.zertifikat = e.zertifikat;
  z.schluessel = e.schluessel;
  z.testament_thema = e.Wurzel() + "/status";
  z.testament_nutzlast = "offline";
  return z;
}

}  // namespace

void MqttAusgabe::HintanStellen() {
  if (hintan_) return;
  hintan_ = true;
  // A thread of the batch class does not preempt the thread that woke it:
  // the cycle queues its snapshot and goes on, the publishing waits for a
  // free core or the cycle's next pause.
  sched_param p{};
  p.sched_priority = 0;
  pthread_setschedparam(pthread_self(), SCHED_BATCH, &p);
}

MqttAusgabe::MqttAusgabe(const MqttEinstellungen& e, std::string passwort, size_t ereignis_platz)
    : AusgabeMitThread("MQTT", kModul, kMomentaufnahmen, kTakt),
      einstellungen_(e),
      kanaele_(MqttKanaeleLesen()),
      aenderungen_(einstellungen_, kanaele_),
      status_thema_(e.Wurzel() + "/status"),
      ereignis_platz_(ereignis_platz ? ereignis_platz : 1),
      eingang_(kMomentaufnahmen) {
  MqttZugang z = Zugang(e, std::move(passwort));
  bereit_ = verbindung_.Einrichten(z, &fehler_);
  if (bereit_) Starten();
}

MqttAusgabe::~MqttAusgabe() {
  Beenden(std::chrono::milliseconds(0));
}

void MqttAusgabe::Uebernehmen(const MomentaufnahmeZeiger& m) {
  eingang_.Hinein(m);
}

// Only what the base queue holds comes here; Uebernehmen fills the intake.
void MqttAusgabe::Verarbeiten(const Momentaufnahme& m) {
  Auswerten(m);
  Weitergeben();
}

void MqttAusgabe::EingangAbarbeiten() {
  aufnahmen_verworfen_ += eingang_.VerworfenAbholen();
  const auto jetzt = std::chrono::steady_clock::now();
  while (!ZeitUm()) {
    auto m = eingang_.Heraus(jetzt);
    if (!m) break;
    Auswerten(**m);
    Weitergeben();
  }
}

void MqttAusgabe::Auswerten(const Momentaufnahme& m) {
  neue_.clear();
  aenderungen_.Auswerten(m, &neue_);
  for (MqttNachricht& n : neue_) {
    if (ereignisse_.size() >= ereignis_platz_) {
      ereignisse_.pop_front();
      ++ereignisse_verworfen_;
    }
    ereignisse_.push_back(std::move(n));
  }
}

void MqttAusgabe::Takt() {
  HintanStellen();
  EingangAbarbeiten();
  Weitergeben();
}

void MqttAusgabe::NachNeuerVerbindung() {
  gesehene_verbindung_ = verbindung_.Verbindungsnummer();
  verbindung_.Senden(status_thema_, "online", 1, true);
  if (einstellungen_.homeassistant) {
    for (const MqttKanal& k : kanaele_) {
      HaKonfiguration h = HaEntdeckung(einstellungen_, k);
      if (!h.thema.empty()) verbindung_.Senden(h.thema, h.nutzlast, 1, true);
    }
  }
  aenderungen_.AlleFaellig();
}

void MqttAusgabe::Weitergeben() {
  verbindung_.Pflegen();
  VerlustMelden(false);
  if (!verbindung_.Verbunden()) return;
  if (verbindung_.Verbindungsnummer() != gesehene_verbindung_) NachNeuerVerbindung();
  // Values: the newest payload of each, as long as the socket takes them.
  for (int k = 0; k < MAX_KANAELE && !verbindung_.Stau(); ++k) {
    if (!aenderungen_.Faellig(k)) continue;
    MqttNachricht n = aenderungen_.Wert(k);
    auto r = verbindung_.Senden(n.thema, n.nutzlast, 0, n.behalten);
    if (r == MqttVerbindung::Ergebnis::Spaeter) break;
    aenderungen_.Gesendet(k);
  }
  // Events: in order, each once.
  while (!ereignisse_.empty() && verbindung_.Qos1Bereit()) {
    const MqttNachricht& n = ereignisse_.front();
    if (verbindung_.Senden(n.thema, n.nutzlast, 1, n.behalten) == MqttVerbindung::Ergebnis::Spaeter)
      break;
    ereignisse_.pop_front();
  }
}

void MqttAusgabe::VerlustMelden(bool sofort) {
  aufnahmen_verworfen_ += eingang_.VerworfenAbholen();
  const uint64_t aufnahmen = aufnahmen_verworfen_.load();
  const uint64_t ereignisse = ereignisse_verworfen_.load();
  const uint64_t neu = aufnahmen + ereignisse - verworfen_gemeldet_;
  if (neu == 0) return;
  const auto jetzt = std::chrono::steady_clock::now();
  if (!sofort && letzte_verlust_meldung_.time_since_epoch().count() != 0 &&
      jetzt - letzte_verlust_meldung_ < kMeldeAbstand)
    return;
  ThreadNotiz(kModul, __LINE__,
              "MQTT: bisher %llu Momentaufnahmen und %llu Meldungen verworfen (Warteschlange "
              "voll)\n",
              static_cast<unsigned long long>(aufnahmen),
              static_cast<unsigned long long>(ereignisse));
  verworfen_gemeldet_ += neu;
  letzte_verlust_meldung_ = jetzt;
}

void MqttAusgabe::Abschluss() {
  // What is queued goes out while the time allows; the status says offline
  // last, after every event before it.
  using std::chrono::milliseconds;
  const auto frist = ZeitUm() ? milliseconds(300) : milliseconds(1500);
  const auto ende = std::chrono::steady_clock::now() + frist;
  auto rest = [&] {
    return std::chrono::duration_cast<milliseconds>(ende - std::chrono::steady_clock::now());
  };
  verbindung_.KeineNeuenVersuche();
  EingangAbarbeiten();
  Weitergeben();
  while (verbindung_.Verbunden() && !ereignisse_.empty() && rest().count() > 0) {
    verbindung_.Pflegen(std::min(milliseconds(50), rest()));
    Weitergeben();
  }
  VerlustMelden(true);
  if (verbindung_.Verbunden()) verbindung_.Senden(status_thema_, "offline", 1, true);
  verbindung_.Abmelden(rest());
}

}  // namespace kalmo
