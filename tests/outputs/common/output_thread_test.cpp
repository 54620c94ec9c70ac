/*
 * Checks the bounded queue and the output base class that empties it on a thread of its own.
 * Snapshots enter through Uebernehmen on the test's thread and come out in Verarbeiten on the
 * worker; Zaehler can hold the worker there so that the queue fills predictably. Beenden then ends
 * the worker within a time limit, and the tests read the recorded cycles afterwards.
 */
#include "outputs/common/output_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "../../support/log_fixture.h"
#include "logging/thread_notes.h"

namespace kalmo {
namespace {

using namespace std::chrono_literals;

TEST(BoundedQueue, DropsTheOldestWhenFullAndCountsIt) {
  BegrenzteWarteschlange<int> q(3);
  for (int i = 1; i <= 5; ++i) q.Hinein(i);
  // Of 1 to 5 only 3, 4 and 5 fit, so two were dropped. Fetching the count resets it, hence the 0
  // on the next line.
  EXPECT_EQ(q.VerworfenAbholen(), 2u);
  EXPECT_EQ(q.VerworfenAbholen(), 0u);
  // A deadline that has already come makes Heraus return at once, with nullopt when the queue is
  // empty.
  auto bis = std::chrono::steady_clock::now();
  EXPECT_EQ(q.Heraus(bis), 3);
  EXPECT_EQ(q.Heraus(bis), 4);
  EXPECT_EQ(q.Heraus(bis), 5);
  EXPECT_EQ(q.Heraus(bis), std::nullopt);
}

TEST(BoundedQueue, ClosingWakesAWaiterAndRefusesNewEntries) {
  BegrenzteWarteschlange<int> q(4);
  // Starts with a value so that the nullopt below can only come from Heraus returning.
  std::optional<int> ergebnis = 42;
  std::thread t([&] { ergebnis = q.Heraus(std::chrono::steady_clock::now() + 60s); });
  std::this_thread::sleep_for(20ms);
  q.Schliessen();
  t.join();
  EXPECT_EQ(ergebnis, std::nullopt);
  q.Hinein(1);
  EXPECT_EQ(q.Anzahl(), 0u);
}

// An output that records what its thread saw; it can be held up to fill its
// queue.
class Zaehler : public AusgabeMitThread {
 public:
  explicit Zaehler(size_t groesse, std::chrono::milliseconds takt = 20ms)
      : AusgabeMitThread("Zaehler", "KALTEST", groesse, takt) {
    // Started in the body, when the members below are already constructed; the worker uses the
    // mutex and the condition variable as soon as a snapshot arrives.
    Starten();
  }
  // The worker calls overrides of this class and uses its members, so it is ended here and not
  // left to the base class destructor, which runs after they are gone.
  ~Zaehler() override { Beenden(1s); }
  void Verarbeiten(const Momentaufnahme& m) override {
    std::unique_lock<std::mutex> l(sperre);
    cv.wait(l, [this] { return !angehalten; });
    zyklen.push_back(m.zyklus);
    if (langsam) std::this_thread::sleep_for(50ms);
  }
  void Takt() override { ++takte; }
  void Abschluss() override { abgeschlossen = true; }
  void Freigeben() {
    std::lock_guard<std::mutex> l(sperre);
    angehalten = false;
    cv.notify_all();
  }
  std::mutex sperre;
  std::condition_variable cv;
  bool angehalten = false;
  bool langsam = false;
  std::vector<uint64_t> zyklen;
  std::atomic<int> takte{0};
  std::atomic<bool> abgeschlossen{false};
};

MomentaufnahmeZeiger Aufnahme(uint64_t zyklus) {
  auto m = std::make_shared<Momentaufnahme>();
  m->zyklus = zyklus;
  return m;
}

TEST(OutputThread, TheEndDrainsTheQueueInOrder) {
  // Room for 100 while only 50 are sent, so nothing may be dropped and each cycle must appear
  // once, in order.
  Zaehler z(100);
  z.angehalten = true;
  for (uint64_t i = 1; i <= 50; ++i) z.Uebernehmen(Aufnahme(i));
  z.Freigeben();
  z.Beenden(5s);
  ASSERT_EQ(z.zyklen.size(), 50u);
  for (uint64_t i = 0; i < 50; ++i) EXPECT_EQ(z.zyklen[i], i + 1);
  EXPECT_TRUE(z.abgeschlossen);
}

TEST(OutputThread, TheTickRunsWithoutSnapshots) {
  Zaehler z(4, 10ms);
  std::this_thread::sleep_for(200ms);
  // About twenty ticks fit into 200 ms at 10 ms each; asking for three leaves room for a loaded
  // machine.
  EXPECT_GE(z.takte.load(), 3);
}

TEST(OutputThread, AFullQueueDropsTheOldestAndTheEndIsBounded) {
  Zaehler z(5);
  z.angehalten = true;
  z.Uebernehmen(Aufnahme(1));  // taken by the thread, which now waits
  std::this_thread::sleep_for(50ms);
  // The worker holds cycle 1. Of the 19 cycles 2 to 20 the queue keeps the last five, 16 to 20,
  // and drops 14.
  for (uint64_t i = 2; i <= 20; ++i) z.Uebernehmen(Aufnahme(i));
  z.langsam = true;
  z.Freigeben();
  const auto start = std::chrono::steady_clock::now();
  z.Beenden(60ms);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  // the newest five were kept, of which the end had time for only a few
  ASSERT_FALSE(z.zyklen.empty());
  EXPECT_EQ(z.zyklen[0], 1u);
  if (z.zyklen.size() > 1) {
    EXPECT_EQ(z.zyklen[1], 16u);
  }
  // Handling all six would take about 300 ms at 50 ms each, so with a limit of 60 ms some must be
  // left over. The total of 14 below doesn't include those left-over snapshots.
  EXPECT_LT(z.zyklen.size(), 6u);
  EXPECT_EQ(z.VerworfenGesamt(), 14u);
}

class OutputThreadLog : public testhilfe::ImTempVerzeichnis {};

TEST_F(OutputThreadLog, DroppedSnapshotsAreReportedThroughTheMainThread) {
  FehlerFileOeffnen();
  {
    Zaehler z(2);
    z.angehalten = true;
    z.Uebernehmen(Aufnahme(1));
    std::this_thread::sleep_for(50ms);
    for (uint64_t i = 2; i <= 10; ++i) z.Uebernehmen(Aufnahme(i));
    z.Freigeben();
    z.Beenden(2s);
  }
  // The worker only leaves a note; this call, on the test's thread, writes it to the error file.
  // Of the nine cycles 2 to 10 two fit the queue, which gives the 7 in the message.
  ThreadNotizenSchreiben();
  std::string log = FehlerFileLesen();
  EXPECT_NE(log.find("<     KALTEST:"), std::string::npos) << log;
  EXPECT_NE(log.find("Zaehler: 7 Momentaufnahmen verworfen (Warteschlange voll)"),
            std::string::npos)
      << log;
}

}  // namespace
}  // namespace kalmo
