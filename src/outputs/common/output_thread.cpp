/*
 * Runs an output's work on a thread of its own. Uebernehmen puts snapshots into the queue, and
 * Lauf takes them out and passes them to the virtual hooks until the queue is closed and drained
 * or zeit_um_ is set. Beenden closes the queue and waits for fertig_, which Lauf sets under
 * fertig_sperre_ after Abschluss.
 */
#include "outputs/common/output_thread.h"

#include "logging/thread_notes.h"

namespace kalmo {
namespace {
constexpr auto kMeldeAbstand = std::chrono::minutes(1);
}

AusgabeMitThread::AusgabeMitThread(const char* name, const char* modul, size_t warteschlange,
                                   std::chrono::milliseconds takt)
    : modul_(modul), name_(name), takt_(takt), warteschlange_(warteschlange) {}

AusgabeMitThread::~AusgabeMitThread() {
  if (thread_.joinable()) {
    warteschlange_.Schliessen();
    zeit_um_ = true;
    thread_.join();
  }
}

void AusgabeMitThread::Starten() {
  thread_ = std::thread([this] { Lauf(); });
}

void AusgabeMitThread::Uebernehmen(const MomentaufnahmeZeiger& m) {
  warteschlange_.Hinein(m);
}

void AusgabeMitThread::Beenden(std::chrono::milliseconds frist) {
  if (beendet_) return;
  beendet_ = true;
  if (!thread_.joinable()) return;
  warteschlange_.Schliessen();
  std::unique_lock<std::mutex> l(fertig_sperre_);
  if (!fertig_cv_.wait_for(l, frist, [this] { return fertig_; })) {
    // Time is up: the thread stops after the piece of work it is in. It gets
    // a short grace; one that still hangs (in a call to the outside world) is
    // left to the end of the process.
    zeit_um_ = true;
    if (!fertig_cv_.wait_for(l, std::chrono::milliseconds(500), [this] { return fertig_; })) {
      l.unlock();
      thread_.detach();
      return;
    }
  }
  l.unlock();
  thread_.join();
}

void AusgabeMitThread::VerlustMelden(bool sofort) {
  verworfen_gesamt_ += warteschlange_.VerworfenAbholen();
  // VerworfenAbholen resets the queue's counter, so the total is kept even when no line is logged:
  // with 12 dropped and 5 reported, the next line says 7.
  const uint64_t neu = verworfen_gesamt_.load() - verworfen_gemeldet_;
  if (neu == 0) return;
  const auto jetzt = std::chrono::steady_clock::now();
  if (!sofort && letzte_meldung_.time_since_epoch().count() != 0 &&
      jetzt - letzte_meldung_ < kMeldeAbstand)
    return;
  ThreadNotiz(modul_, __LINE__, "%s: %llu Momentaufnahmen verworfen (Warteschlange voll)\n", name_,
              static_cast<unsigned long long>(neu));
  verworfen_gemeldet_ += neu;
  letzte_meldung_ = jetzt;
}

void AusgabeMitThread::Lauf() {
  auto naechster_takt = std::chrono::steady_clock::now() + takt_;
  for (;;) {
    // Waits no longer than until the next Takt is due, so Takt also runs when no snapshots come.
    auto m = warteschlange_.Heraus(naechster_takt);
    if (m) Verarbeiten(**m);
    VerlustMelden(false);
    if (std::chrono::steady_clock::now() >= naechster_takt) {
      Takt();
      // Counted from the end of Takt, so a slow one is not followed by a burst of late calls.
      naechster_takt = std::chrono::steady_clock::now() + takt_;
    }
    if (ZeitUm()) break;
    // An empty m alone may only mean that the wait timed out.
    if (!m && warteschlange_.Geschlossen() && warteschlange_.Anzahl() == 0) break;
  }
  VerlustMelden(true);
  Abschluss();
  std::lock_guard<std::mutex> l(fertig_sperre_);
  fertig_ = true;
  fertig_cv_.notify_all();
}

}  // namespace kalmo
