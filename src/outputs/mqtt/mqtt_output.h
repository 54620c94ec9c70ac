// The publisher: takes the cycle's snapshots on a thread of its own and
// sends values, message edges, alarm transitions and its own status to the
// broker. The cycle only queues the snapshot. While the broker cannot be
// reached, the newest payload of every value waits (and goes out after the
// new connection, with every other value, so that the broker's retained state
// is current again), and the events of QoS 1 wait in a bounded queue of
// their own: when it is full, the oldest is dropped and counted.
#pragma once
#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "outputs/common/output_thread.h"
#include "outputs/mqtt/mqtt_changes.h"
#include "outputs/mqtt/mqtt_channels.h"
#include "outputs/mqtt/mqtt_connection.h"
#include "outputs/mqtt/mqtt_settings.h"

namespace kalmo {

class MqttAusgabe : public AusgabeMitThread {
 public:
  // Reads the channel definitions and sets up the client; the thread runs
  // once it is set up (Bereit). The password is wiped after use.
  MqttAusgabe(const MqttEinstellungen& e, std::string passwort, size_t ereignis_platz = 10000);
  ~MqttAusgabe() override;

  // On the cycle thread: queues the snapshot without waking the thread,
  // which takes what has arrived at its next beat. Waking a sleeping thread
  // would cost the cycle more than everything else here.
  void Uebernehmen(const MomentaufnahmeZeiger& m) override;

  bool Bereit() const { return bereit_; }
  // Why it is not ready (no secret in it).
  const std::string& Fehler() const { return fehler_; }
  // Events dropped because their queue was full, since the start.
  uint64_t EreignisseVerworfen() const { return ereignisse_verworfen_.load(); }
  // Snapshots dropped because they came faster than they were published.
  uint64_t MomentaufnahmenVerworfen() const { return aufnahmen_verworfen_.load(); }

 protected:
  void Verarbeiten(const Momentaufnahme& m) override;
  void Takt() override;
  void Abschluss() override;

 private:
  void HintanStellen();
  void EingangAbarbeiten();
  void Auswerten(const Momentaufnahme& m);
  void Weitergeben();
  void NachNeuerVerbindung();
  void VerlustMelden(bool sofort);

  const MqttEinstellungen einstellungen_;
  const MqttKanaele kanaele_;
  MqttAenderungen aenderungen_;
  MqttVerbindung verbindung_;
  const std::string status_thema_;
  const size_t ereignis_platz_;
  BegrenzteWarteschlange<MomentaufnahmeZeiger> eingang_;
  std::atomic<uint64_t> aufnahmen_verworfen_{0};
  std::deque<MqttNachricht> ereignisse_;
  std::vector<MqttNachricht> neue_;
  uint64_t gesehene_verbindung_ = 0;
  std::atomic<uint64_t> ereignisse_verworfen_{0};
  uint64_t verworfen_gemeldet_ = 0;  // events and snapshots
  std::chrono::steady_clock::time_point letzte_verlust_meldung_{};
  bool bereit_ = false;
  bool hintan_ = false;  // the thread runs in the batch class
  std::string fehler_;
};

}  // namespace kalmo
