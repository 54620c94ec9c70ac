// The browser view: a read-only HTTP(S) server on threads of its own, fed by
// the cycle's snapshots. Pages: the picture list, each picture with its
// values live through Server-Sent Events, the messages, the alarms, the
// values as JSON. Only GET and HEAD are answered; nothing a request says
// changes Kalmo.
#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "outputs/common/output_thread.h"
#include "outputs/web/picture_image.h"
#include "outputs/web/web_settings.h"
#include "outputs/web/web_state.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace kalmo {

class WebAnsicht : public AusgabeMitThread {
 public:
  // Takes the picture list and the current values as they are now (on the
  // main thread, after the lists are read).
  explicit WebAnsicht(const WebEinstellungen& e);
  ~WebAnsicht() override;

  // Binds the address and starts the threads; false with the reason (CP437)
  // when that fails.
  bool Oeffnen(std::string* fehler);
  int Port() const { return port_; }

  // On the cycle thread: the display switches, the shown picture's fields,
  // then the snapshot into the queue.
  void Uebernehmen(const MomentaufnahmeZeiger& m) override;
  void Beenden(std::chrono::milliseconds frist) override;

  WebStand& Stand() { return stand_; }
  // Requests answered with an error status or refused, since the start.
  uint64_t Abgewiesen() const { return abgewiesen_.load(); }
  int ZuschauerAnzahl() const { return zuschauer_.load(); }

 protected:
  void Verarbeiten(const Momentaufnahme& m) override;
  void Takt() override;

 private:
  struct Zuschauer;
  void RoutenEinrichten();
  // The next event of a live viewer: waits for a change (or sends a sign of
  // life after a while); empty when there is nothing to send.
  std::string NaechstesEreignis(Zuschauer& z);
  // /trend (export_ false) and /api/historie.
  void Historie(const httplib::Request& req, httplib::Response& res, bool export_);
  void RahmenVomZyklus();
  void BildVomZyklus(int n, bool immer);
  void AbweisungMelden(bool sofort);
  // The end: the queue within frist, then the live viewers and the server.
  void Schliessen(std::chrono::milliseconds frist);

  const WebEinstellungen einstellungen_;
  WebStand stand_;
  BilderZwischenspeicher bilder_;
  std::unique_ptr<httplib::Server> server_;
  std::thread lauscher_;
  int port_ = 0;
  std::atomic<int> zuschauer_{0};
  std::atomic<uint64_t> abgewiesen_{0};
  uint64_t abgewiesen_gemeldet_ = 0;
  std::chrono::steady_clock::time_point letzte_meldung_{};
  // The cycle thread's copies of what it handed over last.
  WebRahmen rahmen_;
  std::vector<std::shared_ptr<const KooSatz>> koo_;
  std::vector<std::string> namen_;
};

// Reads [Web] of Kalmo.ini; with an address starts the view and registers it
// for the snapshots. A view that cannot start logs one line and stays off.
void WebAnsichtStarten();

}  // namespace kalmo
