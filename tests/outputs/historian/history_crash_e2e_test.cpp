// The real kalmo on the demo plant with a short cycle, killed twenty times at
// random moments while its historian writes: the file stays consistent,
// what earlier runs left stays, and every run keeps its cycles up to a few
// seconds before its kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "../../e2e/running_kalmo.h"
#include "outputs/historian/history_query.h"

namespace kalmo::testhilfe {
namespace {

constexpr int kLaeufe = 20;
// The writer writes its open window every two seconds; a write takes well
// under a second.
constexpr int64_t kHoechstensVerloren = 3500;
constexpr const char* kKanal = "1LAA10CL001";

int64_t JetztMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string IntegritaetPruefen(const std::string& datei) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(datei.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_stmt* s = nullptr;
  std::string r = "(error)";
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
      sqlite3_step(s) == SQLITE_ROW)
    r = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  sqlite3_finalize(s);
  sqlite3_close(db);
  return r;
}

TEST(HistoryCrashE2e, TwentyKillsLeaveAConsistentFileWithEveryRunUpToSecondsBeforeItsKill) {
  TempVerzeichnis dir;
  DemoAnlageAnlegen(dir, 20);
  dir.Schreiben("skript.txt", "waittext Mit [Alt] oder [F10] ins Men\nkey 1\nwait 600000\n");
  std::mt19937 zufall(20);
  // Most runs die young, at any point of start-up or of their first
  // writes; every fifth lives long enough to check its last seconds.
  std::uniform_int_distribution<int> kurz_ms(300, 2000), lang_ms(4500, 5500);
  const std::string db = dir.Datei("Historie.db");
  std::vector<HistoriePunkt> vorher;  // what the runs before left
  int lange_laeufe = 0;
  for (int lauf = 0; lauf < kLaeufe; ++lauf) {
    SCOPED_TRACE("run " + std::to_string(lauf));
    const int64_t start = JetztMs();
    {
      // -t6: a loaded machine may exceed the short cycle; the run goes on.
      LaufendesKalmo k(dir.Pfad(), {"-t6"}, {{"KALMO_SCRIPT", dir.Datei("skript.txt")}});
      std::this_thread::sleep_for(
          std::chrono::milliseconds(lauf % 5 == 4 ? lang_ms(zufall) : kurz_ms(zufall)));
      if (!k.Laeuft()) {
        const KalmoErgebnis e = k.Ende(1);
        const std::string log = dir.Lesen("Fehler.kal");
        FAIL() << "kalmo ended by itself: exit " << e.exit_code << ", signal " << e.signal << "\n"
               << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
      }
      k.Signal(SIGKILL);
      const KalmoErgebnis e = k.Ende(10);
      EXPECT_EQ(SIGKILL, e.signal);
    }
    const int64_t kill = JetztMs();
    if (!dir.Vorhanden("Historie.db")) continue;  // killed before the historian opened
    ASSERT_EQ("ok", IntegritaetPruefen(db));
    HistorieAbfrage q(db);
    ASSERT_TRUE(q.Offen()) << q.Fehler();
    const std::vector<HistoriePunkt> p = q.Werte({kKanal}, 0, kill)[0].punkte;
    // Nothing of the earlier runs went.
    ASSERT_GE(p.size(), vorher.size());
    for (size_t i = 0; i < vorher.size(); ++i) {
      ASSERT_EQ(vorher[i].zeit_ms, p[i].zeit_ms) << i;
      ASSERT_EQ(vorher[i].wert, p[i].wert) << i;
    }
    for (size_t i = vorher.size(); i < p.size(); ++i) ASSERT_GE(p[i].zeit_ms, start);
    // This run: its cycles up to shortly before the kill, without a gap.
    if (kill - start > 4500) {
      ++lange_laeufe;
      ASSERT_GT(p.size(), vorher.size()) << "the run left nothing";
      EXPECT_GE(p.back().zeit_ms, kill - kHoechstensVerloren);
      for (size_t i = vorher.size() + 1; i < p.size(); ++i)
        EXPECT_LT(p[i].zeit_ms - p[i - 1].zeit_ms, 1000) << "a gap in the run at " << i;
    }
    vorher = p;
  }
  EXPECT_EQ(lange_laeufe, kLaeufe / 5)
      << "too few runs were long enough to check their last seconds";
  EXPECT_GT(vorher.size(), 100u);
  for (const auto& e : std::filesystem::directory_iterator(dir.Pfad()))
    EXPECT_EQ(std::string::npos, e.path().filename().string().find(".defekt-"))
        << "no kill made the file look damaged";
}

}  // namespace
}  // namespace kalmo::testhilfe
