// An output with a thread of its own behind a bounded queue of snapshots:
// the cycle queues and returns; the thread takes the snapshots in order,
// calls Takt at least every takt, and at the end drains the queue for the
// time the end allows. Dropped snapshots are counted and reported at most
// once a minute.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "model/snapshot.h"
#include "outputs/common/snapshot_queue.h"

namespace kalmo {

class AusgabeMitThread : public Ausgabe {
 public:
  AusgabeMitThread(const char* name, const char* modul, size_t warteschlange,
                   std::chrono::milliseconds takt);
  ~AusgabeMitThread() override;
  AusgabeMitThread(const AusgabeMitThread&) = delete;
  AusgabeMitThread& operator=(const AusgabeMitThread&) = delete;

  const char* Name() const override { return name_; }
  void Uebernehmen(const MomentaufnahmeZeiger& m) override;
  void Beenden(std::chrono::milliseconds frist) override;

  // Snapshots dropped since the start, for tests and figures.
  uint64_t VerworfenGesamt() const { return verworfen_gesamt_.load(); }

 protected:
  // Starts the thread; the derived class calls it once it is set up.
  void Starten();
  // On the thread: one snapshot, in the order of the cycles.
  virtual void Verarbeiten(const Momentaufnahme& m) = 0;
  // On the thread, every takt.
  virtual void Takt() {}
  // On the thread, last of all: the queue is drained or the time is up.
  virtual void Abschluss() {}
  // True once the end's time is up: a long piece of work stops early.
  bool ZeitUm() const { return zeit_um_.load(); }

  const char* const modul_;

 private:
  void Lauf();
  void VerlustMelden(bool sofort);

  const char* const name_;
  const std::chrono::milliseconds takt_;
  BegrenzteWarteschlange<MomentaufnahmeZeiger> warteschlange_;
  std::thread thread_;
  std::atomic<bool> zeit_um_{false};
  std::atomic<uint64_t> verworfen_gesamt_{0};
  uint64_t verworfen_gemeldet_ = 0;
  std::chrono::steady_clock::time_point letzte_meldung_{};
  std::mutex fertig_sperre_;
  std::condition_variable fertig_cv_;
  bool fertig_ = false;
  bool beendet_ = false;
};

}  // namespace kalmo
