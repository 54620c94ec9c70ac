/*
 * Drives one libmosquitto client as a small state machine: disconnected, connecting, connected.
 * Pflegen starts attempts and runs the library's loop; the callbacks fired from there record the
 * broker's answers, and Fehlschlag handles both failed attempts and losses. Einrichten must
 * succeed before anything else is of use. offen_ links Senden, which adds message ids, with the
 * publish callback, which removes them, and Qos1Bereit and Abmelden decide by what is left in it.
 */
#include "outputs/mqtt/mqtt_connection.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>

#include "logging/thread_notes.h"

namespace kalmo {
namespace {

constexpr const char* kModul = "KALMQTT";
constexpr auto kVerbindenFrist = std::chrono::seconds(10);
constexpr auto kLaengsteWartezeit = std::chrono::seconds(60);
// A connection that held this long was no flapping one: the back-off starts anew.
constexpr auto kStabil = std::chrono::seconds(30);
// The most QoS 1 messages that may be unacknowledged before Qos1Bereit holds new ones back.
constexpr size_t kFenster = 1000;

// An encrypted key file gets no password: it fails instead of asking on the
// terminal.
int KeinSchluesselPasswort(char*, int, int, void*) {
  return 0;
}

void Abwischen(std::string& s) {
  std::fill(s.begin(), s.end(), '\0');
  s.clear();
}

}  // namespace

MqttVerbindung::MqttVerbindung() = default;

MqttVerbindung::~MqttVerbindung() {
  if (mosq_) mosquitto_destroy(mosq_);
}

// Login, last will and TLS are set before the first attempt, since the connection request itself
// carries the login and the will. If a step after the client's creation fails, mosq_ stays set
// until the destructor frees it; the caller may go on only after true.
bool MqttVerbindung::Einrichten(MqttZugang& z, std::string* fehler) {
  static std::once_flag bibliothek;
  // The library is initialised once per process, however many connections are made.
  std::call_once(bibliothek, [] { mosquitto_lib_init(); });
  host_ = z.host;
  port_ = z.port;
  keepalive_ = z.keepalive;
  // An IPv6 address gets brackets so that its colons stay apart from the port: ::1 with port 1883
  // reads [::1]:1883.
  ziel_ = (z.host.find(':') != std::string::npos ? "[" + z.host + "]" : z.host) + ":" +
          std::to_string(z.port);
  // No clean start: the broker keeps the session of this client id.
  mosq_ = mosquitto_new(z.kennung.c_str(), false, this);
  if (!mosq_) {
    Abwischen(z.passwort);
    *fehler = "Client nicht anzulegen";
    return false;
  }
  mosquitto_int_option(mosq_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
  mosquitto_connect_callback_set(mosq_, BeiVerbindung);
  mosquitto_publish_callback_set(mosq_, BeiVeroeffentlichung);
  mosquitto_log_callback_set(mosq_, BeiProtokoll);
  int rc = MOSQ_ERR_SUCCESS;
  if (!z.benutzer.empty())
    rc = mosquitto_username_pw_set(mosq_, z.benutzer.c_str(),
                                   z.passwort.empty() ? nullptr : z.passwort.c_str());
  Abwischen(z.passwort);
  if (rc != MOSQ_ERR_SUCCESS) {
    *fehler = std::string("Benutzer nicht zu setzen: ") + mosquitto_strerror(rc);
    return false;
  }
  rc = mosquitto_will_set(mosq_, z.testament_thema.c_str(),
                          static_cast<int>(z.testament_nutzlast.size()),
                          z.testament_nutzlast.data(), 1, true);
  if (rc != MOSQ_ERR_SUCCESS) {
    *fehler = std::string("letzter Wille nicht zu setzen: ") + mosquitto_strerror(rc);
    return false;
  }
  // Either a CA file or a client certificate turns TLS on; a key file alone does not.
  if (!z.ca_datei.empty() || !z.zertifikat.empty()) {
    // Without a CA file of its own the system's certificates are trusted.
    rc = mosquitto_tls_set(mosq_, z.ca_datei.empty() ? nullptr : z.ca_datei.c_str(),
                           z.ca_datei.empty() ? "/etc/ssl/certs" : nullptr,
                           z.zertifikat.empty() ? nullptr : z.zertifikat.c_str(),
                           z.schluessel.empty() ? nullptr : z.schluessel.c_str(),
                           KeinSchluesselPasswort);
    if (rc != MOSQ_ERR_SUCCESS) {
      *fehler = std::string(
                    "TLS nicht einzurichten (CA, Zertifikat oder Schlüssel nicht "
                    "lesbar): ") +
                mosquitto_strerror(rc);
      return false;
    }
  }
  return true;
}

void MqttVerbindung::BeiVerbindung(mosquitto*, void* selbst, int rc) {
  auto* v = static_cast<MqttVerbindung*>(selbst);
  // The state stays Verbindet here; the text is kept for Grund, which runs when the loop reports
  // the error.
  if (rc != 0) {
    v->abweisung_ = mosquitto_connack_string(rc);
    return;
  }
  v->zustand_ = Zustand::Verbunden;
  v->verbunden_seit_ = Uhr::now();
  // The publisher compares this number with the last one it saw, and so notices a reconnect even
  // if it missed the break.
  ++v->verbindungen_;
  v->gemeldete_gruende_.clear();
  // Messages left from the old connection hold new QoS 1 messages back until they are acknowledged
  // or Qos1Bereit gives up waiting.
  if (!v->offen_.empty()) {
    v->alte_zuerst_ = true;
    v->alte_seit_ = v->verbunden_seit_;
  }
  ThreadNotiz(kModul, __LINE__, "MQTT: verbunden mit dem Broker %s\n", v->ziel_.c_str());
}

void MqttVerbindung::BeiVeroeffentlichung(mosquitto*, void* selbst, int mid) {
  // This also fires for QoS 0 messages; their ids are not in offen_, and erasing them does
  // nothing.
  static_cast<MqttVerbindung*>(selbst)->offen_.erase(mid);
}

void MqttVerbindung::BeiProtokoll(mosquitto*, void* selbst, int stufe, const char* text) {
  if (stufe == MOSQ_LOG_ERR && text) static_cast<MqttVerbindung*>(selbst)->letzter_fehler_ = text;
}

// The broker's refusal goes before the library's code because it says more. Call this directly
// after the failed library call, as errno may be overwritten by any other.
std::string MqttVerbindung::Grund(int rc) const {
  if (!abweisung_.empty()) return "Anmeldung abgewiesen (" + abweisung_ + ")";
  std::string g = rc == MOSQ_ERR_ERRNO ? std::error_code(errno, std::system_category()).message()
                                       : std::string(mosquitto_strerror(rc));
  if (!letzter_fehler_.empty()) g += ": " + letzter_fehler_;
  return g;
}

void MqttVerbindung::Versuchen(Uhr::time_point jetzt) {
  // Texts from an earlier attempt would otherwise be given as the reason for this one.
  abweisung_.clear();
  letzter_fehler_.clear();
  // Both calls return before the connection stands; the loop completes it.
  int rc = eingeleitet_ ? mosquitto_reconnect_async(mosq_)
                        : mosquitto_connect_async(mosq_, host_.c_str(), port_, keepalive_);
  eingeleitet_ = true;
  if (rc != MOSQ_ERR_SUCCESS) {
    Fehlschlag(Grund(rc), jetzt);
    return;
  }
  zustand_ = Zustand::Verbindet;
  versuch_beginn_ = jetzt;
}

// Sets the time of the next attempt and then doubles the wait: 1, 2, 4, 8, 16, 32 and then 60 s,
// as 64 is capped. A connection lost within 30 s does not reset the wait, so a broker that accepts
// and drops at once is still asked ever less often.
void MqttVerbindung::Fehlschlag(const std::string& grund, Uhr::time_point jetzt) {
  const bool war_verbunden = zustand_ == Zustand::Verbunden;
  zustand_ = Zustand::Getrennt;
  if (war_verbunden) {
    if (jetzt - verbunden_seit_ >= kStabil) wartezeit_ = std::chrono::seconds(1);
    ThreadNotiz(kModul, __LINE__, "MQTT: Verbindung zum Broker %s verloren: %s\n", ziel_.c_str(),
                grund.c_str());
    gemeldete_gruende_.clear();
  } else if (gemeldete_gruende_.insert(grund).second) {
    ThreadNotiz(kModul, __LINE__,
                "MQTT: keine Verbindung zum Broker %s: %s; neue Versuche in wachsenden "
                "Abständen bis %lld s\n",
                ziel_.c_str(), grund.c_str(), static_cast<long long>(kLaengsteWartezeit.count()));
  }
  naechster_versuch_ = jetzt + wartezeit_;
  wartezeit_ = std::min<std::chrono::seconds>(wartezeit_ * 2, kLaengsteWartezeit);
}

void MqttVerbindung::Pflegen(std::chrono::milliseconds warten) {
  if (!mosq_) return;
  const auto jetzt = Uhr::now();
  if (zustand_ == Zustand::Getrennt) {
    if (keine_versuche_ || jetzt < naechster_versuch_) return;
    Versuchen(jetzt);
    // The attempt failed at once and its next time is already set; there is no connection for the
    // loop to serve.
    if (zustand_ == Zustand::Getrennt) return;
  }
  // The callbacks run inside this call on the caller's thread, so the fields they change need no
  // lock.
  int rc = mosquitto_loop(mosq_, static_cast<int>(warten.count()), 1);
  if (rc != MOSQ_ERR_SUCCESS) {
    Fehlschlag(Grund(rc), Uhr::now());
    return;
  }
  // Checked after the loop, so an answer that arrived in this very call still counts.
  if (zustand_ == Zustand::Verbindet && jetzt - versuch_beginn_ > kVerbindenFrist)
    Fehlschlag("keine Antwort", jetzt);
}

bool MqttVerbindung::Stau() const {
  return mosq_ && mosquitto_want_write(mosq_);
}

// Not a pure query: it ends the waiting for old messages once offen_ is empty or the time is up.
bool MqttVerbindung::Qos1Bereit() {
  if (!Verbunden() || offen_.size() >= kFenster) return false;
  if (!alte_zuerst_) return true;
  if (offen_.empty()) {
    alte_zuerst_ = false;
    return true;
  }
  // The library holds its old messages for the session; should it have let
  // them go without a word, the new ones must not wait for ever.
  if (Uhr::now() - alte_seit_ > std::chrono::seconds(2 * keepalive_)) {
    offen_.clear();
    alte_zuerst_ = false;
    return true;
  }
  return false;
}

MqttVerbindung::Ergebnis MqttVerbindung::Senden(const std::string& thema,
                                                const std::string& nutzlast, int qos,
                                                bool behalten) {
  if (!Verbunden()) return Ergebnis::Spaeter;
  int mid = 0;
  int rc = mosquitto_publish(mosq_, &mid, thema.c_str(), static_cast<int>(nutzlast.size()),
                             nutzlast.data(), qos, behalten);
  // A QoS 1 message that met a broken socket stays queued in the library,
  // which sends it again after the next connection.
  const bool netzfehler = rc == MOSQ_ERR_CONN_LOST || rc == MOSQ_ERR_ERRNO;
  // The order of the tests matters: a QoS 1 message that met a network error counts as sent, since
  // reporting it as later would make the caller queue it a second time. With QoS 0 the same error
  // means later.
  if (rc == MOSQ_ERR_SUCCESS || (qos > 0 && netzfehler)) {
    // Acknowledgements are read only in the loop, so the id is stored before the callback can look
    // for it.
    if (qos > 0) offen_.insert(mid);
    return Ergebnis::Gesendet;
  }
  if (rc == MOSQ_ERR_NO_CONN || rc == MOSQ_ERR_NOMEM || netzfehler) return Ergebnis::Spaeter;
  // The flag is not reset by a new connection, so one refusal is logged per object.
  if (!ablehnung_gemeldet_) {
    ThreadNotiz(kModul, __LINE__, "MQTT: Nachricht an %s abgelehnt: %s\n", thema.c_str(),
                mosquitto_strerror(rc));
    ablehnung_gemeldet_ = true;
  }
  return Ergebnis::Abgelehnt;
}

void MqttVerbindung::Abmelden(std::chrono::milliseconds frist) {
  if (!mosq_) return;
  const auto ende = Uhr::now() + frist;
  while (Verbunden() && !offen_.empty()) {
    const auto rest =
        std::chrono::duration_cast<std::chrono::milliseconds>(ende - Uhr::now()).count();
    if (rest <= 0) break;
    // Waits at most 100 ms at a time, so that the acknowledgements and the deadline are checked
    // again in between.
    int rc = mosquitto_loop(mosq_, static_cast<int>(std::min<long long>(rest, 100)), 1);
    if (rc != MOSQ_ERR_SUCCESS) break;
  }
  if (Verbunden()) {
    mosquitto_disconnect(mosq_);
    // One more turn of the loop lets bytes still waiting, the goodbye among them, reach the
    // socket.
    mosquitto_loop(mosq_, 10, 1);
  }
  // A later Pflegen could connect again from this state unless KeineNeuenVersuche was called
  // before.
  zustand_ = Zustand::Getrennt;
}

}  // namespace kalmo
