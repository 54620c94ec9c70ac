// The connection to the broker, driven by the one thread that publishes: each
// call of Pflegen does what is due without waiting (a connection attempt
// when its back-off has passed, the network's reads and writes, the
// keep-alive), so that the thread can go on with the cycle's snapshots. A
// failed attempt or a lost connection waits 1 s, then twice as long each
// time up to 60 s. Every change of state gives one log line; a reason for a
// failed attempt is logged once until the next connection. The session is kept
// by the broker (a fixed client id, no clean start): messages of QoS 1 that
// were not acknowledged are sent again after a new connection.
#pragma once
#include <mosquitto.h>

#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_set>

namespace kalmo {

struct MqttZugang {
  std::string host;
  int port = 1883;
  int keepalive = 60;
  std::string kennung;  // the client id
  std::string benutzer;
  std::string passwort;  // never logged
  std::string ca_datei;
  std::string zertifikat;
  std::string schluessel;
  std::string testament_thema;  // the last will, QoS 1, retained
  std::string testament_nutzlast;
};

class MqttVerbindung {
 public:
  MqttVerbindung();
  ~MqttVerbindung();
  MqttVerbindung(const MqttVerbindung&) = delete;
  MqttVerbindung& operator=(const MqttVerbindung&) = delete;

  // Sets the client up (no connection yet); false with the reason, which
  // never holds a secret. The password is wiped from zugang.
  bool Einrichten(MqttZugang& zugang, std::string* fehler);

  // warten: how long the network may be waited for (0: not at all).
  void Pflegen(std::chrono::milliseconds warten = std::chrono::milliseconds(0));
  // At the end: no new attempt (a name lookup could hold the end up).
  void KeineNeuenVersuche() { keine_versuche_ = true; }
  bool Verbunden() const { return zustand_ == Zustand::Verbunden; }
  // Counts the connections that the broker accepted.
  uint64_t Verbindungsnummer() const { return verbindungen_; }
  // Bytes wait for the socket: the caller holds values back rather than
  // piling them up in memory.
  bool Stau() const;
  // QoS 1 may go out: connected, fewer than a window unacknowledged, and
  // after a new connection the messages of the old one acknowledged first,
  // so that the messages of one topic keep their order.
  bool Qos1Bereit();
  enum class Ergebnis { Gesendet, Spaeter, Abgelehnt };
  // Hands the message to the connection: later when it is not connected,
  // refused when the library will not take it (logged once).
  Ergebnis Senden(const std::string& thema, const std::string& nutzlast, int qos, bool behalten);
  // At the end: waits until every QoS 1 message is acknowledged or the time
  // is up, then says goodbye to the broker (no last will then).
  void Abmelden(std::chrono::milliseconds frist);

 private:
  enum class Zustand { Getrennt, Verbindet, Verbunden };
  using Uhr = std::chrono::steady_clock;

  static void BeiVerbindung(mosquitto*, void* selbst, int rc);
  static void BeiVeroeffentlichung(mosquitto*, void* selbst, int mid);
  static void BeiProtokoll(mosquitto*, void* selbst, int stufe, const char* text);

  void Versuchen(Uhr::time_point jetzt);
  void Fehlschlag(const std::string& grund, Uhr::time_point jetzt);
  std::string Grund(int rc) const;

  mosquitto* mosq_ = nullptr;
  std::string ziel_;  // host:port for the log lines
  std::string host_;
  int port_ = 0;
  int keepalive_ = 60;
  Zustand zustand_ = Zustand::Getrennt;
  Uhr::time_point naechster_versuch_{};
  Uhr::time_point versuch_beginn_{};
  Uhr::time_point verbunden_seit_{};
  std::chrono::seconds wartezeit_{1};
  // The reasons of failed attempts logged since the last connection: each once.
  std::set<std::string> gemeldete_gruende_;
  std::string abweisung_;       // the broker's answer to a refused login
  std::string letzter_fehler_;  // the library's last error line (TLS)
  uint64_t verbindungen_ = 0;
  std::unordered_set<int> offen_;  // mids of QoS 1 messages not acknowledged
  bool alte_zuerst_ = false;       // a new connection: the old messages go first
  Uhr::time_point alte_seit_{};
  bool ablehnung_gemeldet_ = false;
  bool eingeleitet_ = false;  // the first attempt has set host and port
  bool keine_versuche_ = false;
};

}  // namespace kalmo
