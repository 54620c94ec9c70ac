// The real kalmo on the demo plant at the shortest cycle with the historian
// writing: once its queue, cache and open window have filled, its memory
// stays where it is, and the end writes the open window.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "../../e2e/running_kalmo.h"
#include "outputs/historian/history_query.h"

namespace kalmo::testhilfe {
namespace {

TEST(HistoryMemoryE2e, TheHistoriansMemoryStaysBoundedAtTheShortestCycle) {
  TempVerzeichnis dir;
  DemoAnlageAnlegen(dir, 0);
  dir.Schreiben("skript.txt", "waittext Mit [Alt] oder [F10] ins Men\nkey 1\nwait 600000\n");
  LaufendesKalmo k(dir.Pfad(), {"-t6"}, {{"KALMO_SCRIPT", dir.Datei("skript.txt")}});
  ASSERT_TRUE(k.WartenBis([&] { return dir.Vorhanden("Historie.db-wal"); }, 30));
  // Thousands of cycles a second: two seconds fill every buffer.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const long anfang = k.ResidentKb();
  std::this_thread::sleep_for(std::chrono::seconds(5));
  const long ende = k.ResidentKb();
  ASSERT_GT(anfang, 0);
  ASSERT_GT(ende, 0);
#ifndef __SANITIZE_ADDRESS__
  // (AddressSanitizer keeps freed memory in quarantine: no figure there.)
  EXPECT_LE(ende, anfang + anfang / 100) << anfang << " kB after 2 s, " << ende << " kB after 7 s";
#endif
  const int64_t schluss = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
  k.Signal(SIGTERM);
  EXPECT_EQ(0, k.Ende(30).exit_code);
  HistorieAbfrage q(dir.Datei("Historie.db"));
  const std::vector<HistorieKanal> kanaele = q.Kanaele();
  ASSERT_FALSE(kanaele.empty());
  EXPECT_GT(kanaele[0].anzahl, 10000u) << "the cycles of the run";
  // The end wrote the open window: its last cycles are there, not only
  // those of the last two-second write.
  EXPECT_GE(kanaele[0].bis_ms, schluss - 500);
}

}  // namespace
}  // namespace kalmo::testhilfe
