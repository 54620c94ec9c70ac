// The historian on real SQLite files: what goes in comes out through the
// reader, the open window is seen before it is written, old and surplus
// windows go, and a damaged, foreign or full file never stops the plant.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <thread>

#include "history_fixture.h"
#include "logging/error_file.h"
#include "logging/thread_notes.h"
#include "outputs/common/ini_settings.h"
#include "outputs/historian/history_query.h"

namespace kalmo::testhilfe {
namespace {

// Feeds made-up cycles to the writer and checks the SQLite file they leave, mostly through
// HistorieAbfrage and partly with plain SQL. Most tests drive the writer on their own thread:
// Verarbeiten takes a cycle, Abschluss writes the open window, Takt does the timed work such as
// cleaning up. One test uses HistorieSchreiber on a thread of its own, fed by Uebernehmen and
// ended by Beenden. Zyklus gives the same values for the same cycle number, so a check can build
// the expected cycle again. HistorieTakte sets window lengths and intervals, which keeps the
// windows countable by hand.
constexpr int64_t kStart = 1800000000000;  // 2027-01-15

using HistoryStore = HistorieAnlage;

// Uses a read-only connection of its own, so the check does not depend on the reader. A statement
// that fails or yields no row gives "(error)", which equals none of the expected values. The
// queries passed in yield a single non-NULL value.
std::string Sql1(const std::string& datei, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(datei.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  std::string r = "(error)";
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
    r = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  sqlite3_finalize(s);
  sqlite3_close(db);
  return r;
}

// ini is the text of Kalmo.ini, or nullptr for no file at all. datei to aus are the settings
// expected after reading; where a value is bad, these are the defaults.
struct EinstellungsFall {
  const char* name;
  const char* ini;
  const char* datei;
  long tage, max_mb;
  bool aus;
  const char* log;  // a piece of the log, or ""
};

TEST_F(HistoryStore, TheSectionsSettingsWithTheirDefaultsAndBadValues) {
  ASSERT_EQ(0, ::mkdir(dir_.Datei("Daten").c_str(), 0755));
  // The file on disk is spelled differently from the setting C:\DATEN\HIST.db. The drive must go,
  // the backslash become a slash and the case be ignored, and the result must carry the spelling
  // found on disk.
  dir_.Schreiben("Daten/hist.DB", "");
  const EinstellungsFall faelle[] = {
      {"no file", nullptr, "Historie.db", 30, 1024, false, ""},
      {"all keys", "[Historie]\ndatei=h.db\ntage=7\nmax_mb=10\naus=ja\n", "h.db", 7, 10, true, ""},
      {"a DOS name finds the file", "[historie]\nDatei = C:\\DATEN\\HIST.db\n", "Daten/hist.DB", 30,
       1024, false, ""},
      {"bad number", "[Historie]\ntage = viele\n", "Historie.db", 30, 1024, false, "tage"},
      {"out of range", "[Historie]\nmax_mb = 0\n", "Historie.db", 30, 1024, false, "max_mb"},
      {"unknown key", "[Historie]\nfarbe = rot\n", "Historie.db", 30, 1024, false, "farbe"},
  };
  for (const EinstellungsFall& f : faelle) {
    SCOPED_TRACE(f.name);
    // Without this, a case with no ini would read the one left by the case before. The log is
    // opened afresh for the same reason, before the settings are read, so that it holds this
    // case's lines.
    std::remove(dir_.Datei("Kalmo.ini").c_str());
    if (f.ini) dir_.Schreiben("Kalmo.ini", f.ini);
    FehlerFileOeffnen();
    KalmoIniNeuLesen();
    const HistorieEinstellungen e = HistorieEinstellungenLesen();
    const std::string log = FehlerFileLesen();
    EXPECT_EQ(f.datei, e.datei);
    EXPECT_EQ(f.tage, e.tage);
    EXPECT_EQ(f.max_mb, e.max_mb);
    EXPECT_EQ(f.aus, e.aus);
    if (*f.log) {
      EXPECT_NE(std::string::npos, log.find(f.log)) << log;
    } else {
      EXPECT_EQ(std::string::npos, log.find("Kalmo.ini")) << log;
    }
  }
}

TEST_F(HistoryStore, EveryCycleComesBackThroughTheReaderAcrossWindows) {
  HistorieTakte t;
  t.fenster_zyklen = 1000;
  // 2500 cycles a second apart last under 42 minutes, so an hour's limit cuts no window. The count
  // alone does: 1000 + 1000 + 500 cycles give the three rows expected in fenster.
  t.fenster_dauer = std::chrono::hours(1);
  auto w = Schreiber(t);
  std::vector<AlarmUebergang> alarme = {
      {kStart + 5000, 0, AlarmEreignis::Kam, AlarmPrioritaet::Hoch, AlarmZustand::Unquittiert, 116},
      {kStart + 9000, 0, AlarmEreignis::Quittiert, AlarmPrioritaet::Hoch, AlarmZustand::Quittiert,
       117},
      {kStart + 9000, 1, AlarmEreignis::Ging, AlarmPrioritaet::Niedrig, AlarmZustand::Normal, 0},
  };
  const int n = 2500;
  for (int i = 0; i < n; ++i) {
    // The i % 3 makes steps of 1001, 1001 and 998 ms, so a store that assumed a fixed interval
    // would return wrong times.
    Momentaufnahme m = Zyklus(i, kStart + i * 1000 + (i % 3));
    // A transition travels with the cycle of the same second but keeps its own time: cycle 5 lies
    // 5002 ms after kStart, its transition 5000 ms.
    for (const AlarmUebergang& a : alarme)
      if (a.zeit_ms / 1000 == m.zeit_ms / 1000) m.alarm_uebergaenge.push_back(a);
    w->Verarbeiten(m);
  }
  w->Abschluss();
  ASSERT_TRUE(w->Aktiv());
  w.reset();
  EXPECT_EQ("3", Sql1(einstellungen_.datei, "SELECT count(*) FROM fenster"));
  EXPECT_EQ("ok", Sql1(einstellungen_.datei, "PRAGMA integrity_check"));

  HistorieAbfrage q(einstellungen_.datei);
  ASSERT_TRUE(q.Offen()) << q.Fehler();
  const std::vector<HistorieKanal> k = q.Kanaele();
  // The channels come in the order of their slots in the snapshot (0, 1 and 5), not in that of
  // their names.
  ASSERT_EQ(3u, k.size());
  EXPECT_EQ("1LAA10CT001", k[0].kks);
  EXPECT_EQ(
      "\xC2\xB0"
      "C",
      k[0].einheit)
      << "the unit is kept as UTF-8";
  EXPECT_EQ(TYP_MELDUNG, k[1].typ);
  EXPECT_EQ("L\xC3\xA4uft", k[1].ein_text);
  EXPECT_EQ(110.0f, k[0].opg);
  EXPECT_EQ(kStart, k[2].von_ms);
  EXPECT_EQ(kStart + (n - 1) * 1000 + (n - 1) % 3, k[2].bis_ms);
  EXPECT_EQ(static_cast<uint64_t>(n), k[2].anzahl);

  const std::vector<HistorieReihe> r =
      q.Werte({"1LAA10CT001", "FEHLT", "1LAC10AP001"}, kStart, kStart + 3000000);
  ASSERT_EQ(3u, r.size());
  // An unknown name keeps its place with an empty series. Were it left out, 1LAC10AP001 would move
  // to index 1 and callers could no longer match results to names by position.
  EXPECT_EQ("FEHLT", r[1].kks);
  EXPECT_TRUE(r[1].punkte.empty());
  for (size_t j : {0u, 2u}) {
    ASSERT_EQ(static_cast<size_t>(n), r[j].punkte.size());
    for (int i = 0; i < n; ++i) {
      const Momentaufnahme m = Zyklus(i, kStart + i * 1000 + (i % 3));
      // The index in the request is not the channel number: r[2] belongs to channel 1. Values are
      // compared without tolerance, since storing must give back the same float.
      const int kanal = j == 0 ? 0 : 1;
      ASSERT_EQ(m.zeit_ms, r[j].punkte[i].zeit_ms) << i;
      ASSERT_EQ(m.kanaele[kanal].wert, r[j].punkte[i].wert) << i;
      ASSERT_EQ(m.kanaele[kanal].status, r[j].punkte[i].status) << i;
    }
  }
  // A range inside one window, bounds included.
  const auto teil = q.Werte({"1LAB10CF001"}, kStart + 1001003, kStart + 1003001);
  // Cycle 1001 lies at 1001002, one millisecond before the range. Cycle 1002 at 1002000 is inside,
  // and cycle 1003 at 1003001 falls exactly on the upper bound.
  ASSERT_EQ(2u, teil[0].punkte.size());
  EXPECT_EQ(kStart + 1002000, teil[0].punkte[0].zeit_ms);

  // The message's edges: on for 7 cycles in every 21; none for the others.
  const std::vector<HistorieFlanke> f = q.Flanken({}, kStart + 20000, kStart + 43000);
  // The message is on in cycles 21 to 27 and again from 42. With the i % 3 offset the changes lie
  // at 21000, 28001 and 42000. The empty name list asks for all channels, yet the measured values
  // add nothing.
  std::vector<std::pair<int64_t, bool>> ist;
  for (const HistorieFlanke& e : f) {
    EXPECT_EQ("1LAC10AP001", e.kks);
    ist.emplace_back(e.zeit_ms, e.ein);
  }
  EXPECT_EQ((std::vector<std::pair<int64_t, bool>>{
                {kStart + 21000, true}, {kStart + 28001, false}, {kStart + 42000, true}}),
            ist);
  EXPECT_TRUE(q.Flanken({"1LAA10CT001"}, kStart, kStart + 3000000).empty());

  // Both bounds count: 9000 takes in the two transitions at that time, while the later query from
  // 6000 to 8999 falls between those at 5000 and 9000.
  const std::vector<HistorieAlarm> a = q.Alarme(kStart, kStart + 9000);
  ASSERT_EQ(3u, a.size());
  EXPECT_EQ("1LAA10CT001", a[0].kks);
  EXPECT_EQ(AlarmEreignis::Quittiert, a[1].ereignis);
  EXPECT_EQ(117.0f, a[1].wert);
  EXPECT_EQ("1LAC10AP001", a[2].kks);
  EXPECT_EQ(AlarmPrioritaet::Niedrig, a[2].prioritaet);
  EXPECT_TRUE(q.Alarme(kStart + 6000, kStart + 8999).empty());
}

TEST_F(HistoryStore, ThinningKeepsEachSlicesLowestAndHighestInTimeOrder) {
  auto w = Schreiber();
  for (int i = 0; i < 1000; ++i) {
    Momentaufnahme m = Zyklus(i, kStart + i * 1000);
    // The ordinary values run from 0 to 9, with one peak in cycle 537 and one dip in cycle 212.
    // Averaging would flatten both, and taking every tenth cycle from 0 would skip both.
    m.kanaele[5].wert = i == 537 ? 999.0f : (i == 212 ? -5.0f : static_cast<float>(i % 10));
    w->Verarbeiten(m);
  }
  w->Abschluss();
  w.reset();
  HistorieAbfrage q(einstellungen_.datei);
  const auto r = q.Werte({"1LAB10CF001"}, kStart, kStart + 999000, 100);
  const auto& p = r[0].punkte;
  ASSERT_LE(p.size(), 100u);
  ASSERT_GE(p.size(), 90u);
  // Strictly rising times also rule out the same cycle being given twice.
  for (size_t i = 1; i < p.size(); ++i) EXPECT_LT(p[i - 1].zeit_ms, p[i].zeit_ms);
  auto hat = [&](float v) {
    return std::any_of(p.begin(), p.end(), [v](const HistoriePunkt& x) { return x.wert == v; });
  };
  EXPECT_TRUE(hat(999.0f)) << "the peak survives";
  EXPECT_TRUE(hat(-5.0f)) << "the dip survives";
  // With a limit equal to the number of cycles nothing may be thinned.
  EXPECT_EQ(1000u, q.Werte({"1LAB10CF001"}, kStart, kStart + 999000, 1000)[0].punkte.size());
}

TEST_F(HistoryStore, AReaderInTheProcessSeesTheOpenWindowOnceBeforeAndAfterItIsWritten) {
  HistorieTakte t;
  // An hour between writes keeps the timer out of the test, so the file changes only where
  // Abschluss is called.
  t.schreiben = std::chrono::hours(1);
  auto w = Schreiber(t);
  w->Verarbeiten(Zyklus(0, kStart));
  w->Abschluss();  // the window is in the file now, and still open
  for (int i = 1; i < 50; ++i) w->Verarbeiten(Zyklus(i, kStart + i * 1000));
  HistorieAbfrage q(einstellungen_.datei);
  ASSERT_TRUE(q.Offen());
  // The window now exists twice, with one cycle in the file and with all 50 in memory. The reader
  // must take the fuller one instead of adding them, which would give 51.
  EXPECT_EQ(50u, q.Werte({"1LAA10CT001"}, kStart, kStart + 100000)[0].punkte.size());
  EXPECT_EQ(50u, q.Kanaele()[0].anzahl);
  EXPECT_EQ(kStart + 49000, q.Kanaele()[0].bis_ms);
  w->Abschluss();
  EXPECT_EQ(50u, q.Werte({"1LAA10CT001"}, kStart, kStart + 100000)[0].punkte.size());
  w.reset();
  EXPECT_EQ(50u, q.Werte({"1LAA10CT001"}, kStart, kStart + 100000)[0].punkte.size())
      << "from the file alone once the writer is gone";
}

TEST_F(HistoryStore, ReadersOnThreadsOfTheirOwnSeeEveryCycleOnceWhileTheWriterWrites) {
  HistorieTakte t;
  t.fenster_zyklen = 300;  // many windows close while the readers read
  t.schreiben = std::chrono::milliseconds(20);
  HistorieSchreiber w(einstellungen_, t);
  w.Start();
  constexpr int kZyklen = 3000;
  w.Uebernehmen(std::make_shared<Momentaufnahme>(Zyklus(0, kStart)));
  // The first cycle makes the writer's thread create the file. The readers need it to open, so
  // this waits up to 500 times 10 ms.
  for (int i = 0; i < 500 && !std::filesystem::exists(einstellungen_.datei); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Two readers with an object each, two sharing one.
  HistorieAbfrage geteilt(einstellungen_.datei);
  ASSERT_TRUE(geteilt.Offen()) << geteilt.Fehler();
  std::atomic<bool> fertig{false};
  std::atomic<int> fehler{0}, antworten{0};
  std::vector<std::thread> leser;
  for (int l = 0; l < 4; ++l) {
    // l is captured by value because the loop goes on changing it. The rest is captured by
    // reference and outlives the threads, which are joined before the end of the test.
    leser.emplace_back([&, l] {
      std::unique_ptr<HistorieAbfrage> eigen;
      if (l < 2) eigen = std::make_unique<HistorieAbfrage>(einstellungen_.datei);
      HistorieAbfrage& q = eigen ? *eigen : geteilt;
      size_t vorher = 0;
      while (!fertig.load()) {
        const auto r = q.Werte({"1LAA10CT001"}, kStart, kStart + kZyklen * 1000LL);
        const auto& p = r[0].punkte;
        // Cycles in order, each once, each with its own value.
        for (size_t i = 0; i < p.size(); ++i) {
          // The cycle number is worked back from the time, so a value stored under another cycle's
          // time is noticed even when the count is right.
          const int64_t nr = (p[i].zeit_ms - kStart) / 1000;
          if ((i > 0 && p[i].zeit_ms <= p[i - 1].zeit_ms) ||
              p[i].wert != Zyklus(static_cast<uint64_t>(nr), 0).kanaele[0].wert)
            ++fehler;
        }
        if (p.size() < vorher) ++fehler;  // no reader ever goes back
        vorher = p.size();
        ++antworten;
      }
    });
  }
  for (int i = 1; i < kZyklen; ++i) {
    w.Uebernehmen(std::make_shared<Momentaufnahme>(Zyklus(i, kStart + i * 1000LL)));
    // The short pauses stretch the feeding to more than half a second, which leaves the readers
    // time to meet windows that are just closing.
    if (i % 5 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The readers run on while the writer ends, so the change from open window to file is covered
  // too. They stop and are joined before the counters are checked.
  w.Beenden(std::chrono::seconds(10));
  fertig = true;
  for (std::thread& x : leser) x.join();
  EXPECT_EQ(0, fehler.load());
  EXPECT_GT(antworten.load(), 20);
  // Cycles the writer had to drop are counted by it and are missing from the history: with 10
  // dropped, 2990 points must come back.
  EXPECT_EQ(kZyklen - w.VerworfenGesamt(),
            geteilt.Werte({"1LAA10CT001"}, kStart, kStart + kZyklen * 1000LL)[0].punkte.size());
}

struct FremdFall {
  const char* name;
  void (*anlegen)(const std::string& pfad);
};

TEST_F(HistoryStore, ADamagedOrForeignFileIsMovedAsideAndANewHistoryStarts) {
  const FremdFall faelle[] = {
      {"text",
       [](const std::string& p) {
         std::FILE* f = std::fopen(p.c_str(), "w");
         std::fputs("kein SQLite\n", f);
         std::fclose(f);
       }},
      {"another database",
       [](const std::string& p) {
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE kunden(name TEXT); INSERT INTO kunden VALUES('x')", nullptr,
                      nullptr, nullptr);
         sqlite3_close(db);
       }},
      {"a history with a damaged page",
       [](const std::string& p) {
         // The rows and their index fill many pages, so there is a fourth page to damage while the
         // header and the application_id on the first stay intact.
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db,
                      "PRAGMA application_id=1263031124; CREATE TABLE t(x); "
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<2000) "
                      "INSERT INTO t SELECT randomblob(100) FROM n; CREATE INDEX ti ON t(x);",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
         std::FILE* f = std::fopen(p.c_str(), "r+b");
         // Offset 12388 lies 100 bytes into the fourth page of 4096 bytes, and the 2000 bytes end
         // within it. Mode "r+b" overwrites in place, so the size stays the same.
         std::fseek(f, 4096 * 3 + 100, SEEK_SET);
         std::fwrite(std::string(2000, '\x55').data(), 1, 2000, f);
         std::fclose(f);
       }},
  };
  for (const FremdFall& f : faelle) {
    SCOPED_TRACE(f.name);
    // Files set aside in the case before begin with the same name and would spoil the count of one
    // below.
    for (const auto& e : std::filesystem::directory_iterator(dir_.Pfad()))
      if (e.path().filename().string().rfind("Historie.db", 0) == 0)
        std::filesystem::remove(e.path());
    f.anlegen(einstellungen_.datei);
    const auto vorher = std::filesystem::file_size(einstellungen_.datei);
    FehlerFileOeffnen();
    auto w = Schreiber();
    w->Verarbeiten(Zyklus(0, kStart));
    w->Abschluss();
    EXPECT_TRUE(w->Aktiv());
    w.reset();
    ThreadNotizenSchreiben();
    const std::string log = FehlerFileLesen();
    EXPECT_EQ(1, Anzahl(log, "war beschädigt oder fremd")) << log;
    int beiseite = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_.Pfad())) {
      const std::string name = e.path().filename().string();
      // SQLite's companion files for the write-ahead log may be moved along with the database;
      // they are not counted as files set aside.
      if (name.rfind("Historie.db.defekt-", 0) == 0 && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos) {
        ++beiseite;
        EXPECT_EQ(vorher, std::filesystem::file_size(e.path())) << "moved, not changed";
      }
    }
    EXPECT_EQ(1, beiseite);
    HistorieAbfrage q(einstellungen_.datei);
    EXPECT_EQ(1u, q.Werte({"1LAA10CT001"}, kStart, kStart)[0].punkte.size());
  }
}

TEST_F(HistoryStore, WindowsOlderThanTheDaysKeptGoInSmallBatches) {
  einstellungen_.tage = 2;
  HistorieTakte t;
  t.fenster_zyklen = 10;
  t.aufraeumen = std::chrono::milliseconds(0);
  t.aufraeumen_fenster = 4;
  auto w = Schreiber(t);
  const int64_t jetzt = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
  // Age is judged by the system clock, so the times are laid around now instead of kStart. Three
  // days old is past the limit of two. The 100 old cycles fill exactly ten windows, so none mixes
  // old and new.
  const int64_t alt = jetzt - 3 * 24 * 3600 * 1000LL;
  for (int i = 0; i < 100; ++i) w->Verarbeiten(Zyklus(i, alt + i * 1000));
  for (int i = 0; i < 30; ++i) w->Verarbeiten(Zyklus(i, jetzt - 60000 + i * 1000));
  w->Abschluss();
  EXPECT_EQ("13", Sql1(einstellungen_.datei, "SELECT count(*) FROM fenster"));
  w->Takt();
  EXPECT_EQ("9", Sql1(einstellungen_.datei, "SELECT count(*) FROM fenster")) << "one batch of 4";
  // Each Takt removes at most four windows: 13, 9, 5, then 3, because just two old ones were left.
  // The further calls must leave the three new windows alone.
  for (int i = 0; i < 5; ++i) w->Takt();
  EXPECT_EQ("3", Sql1(einstellungen_.datei, "SELECT count(*) FROM fenster"));
  // Rows in eimer belong to a window and must go with it.
  EXPECT_EQ("0", Sql1(einstellungen_.datei,
                      "SELECT count(*) FROM eimer WHERE fenster NOT IN "
                      "(SELECT id FROM fenster)"));
  w.reset();
  HistorieAbfrage q(einstellungen_.datei);
  EXPECT_TRUE(q.Werte({"1LAA10CT001"}, alt - 1000, alt + 200000)[0].punkte.empty());
  EXPECT_EQ(30u, q.Werte({"1LAA10CT001"}, jetzt - 70000, jetzt)[0].punkte.size());
}

TEST_F(HistoryStore, TheSizeCapDeletesTheOldestWindowsUntilTheFileFits) {
  einstellungen_.max_mb = 1;
  HistorieTakte t;
  t.fenster_zyklen = 500;
  t.aufraeumen = std::chrono::milliseconds(0);
  auto w = Schreiber(t);
  std::mt19937 zufall(3);
  // Noise does not compress: about 3 MB for 3 channels.
  const int n = 120000;
  for (int i = 0; i < n; ++i) {
    Momentaufnahme m = Zyklus(i, kStart + i * 1000);
    for (int k : {0, 1, 5}) {
      const uint32_t u = zufall();
      // Copying raw bits gives the float all 32 random bits; converting the number would leave
      // fewer. The fixed seed makes each run write the same data.
      std::memcpy(&m.kanaele[k].wert, &u, sizeof u);
    }
    w->Verarbeiten(m);
    if (i % 5000 == 0) w->Takt();
  }
  for (int i = 0; i < 100; ++i) w->Takt();
  w->Abschluss();
  const long seiten = std::stol(Sql1(einstellungen_.datei, "PRAGMA page_count"));
  const long frei = std::stol(Sql1(einstellungen_.datei, "PRAGMA freelist_count"));
  const long groesse = std::stol(Sql1(einstellungen_.datei, "PRAGMA page_size"));
  // Pages in use are all pages less the free ones. They must lie between 512 KiB and 1 MiB, and
  // the file with its free pages may reach 1.5 MiB.
  EXPECT_LE((seiten - frei) * groesse, 1L << 20);
  EXPECT_GE((seiten - frei) * groesse, 1L << 19) << "no more than needed was deleted";
  EXPECT_LE(seiten * groesse, (1L << 20) + (1L << 19)) << "the file gave its free pages back";
  w.reset();
  HistorieAbfrage q(einstellungen_.datei);
  EXPECT_TRUE(q.Werte({"1LAA10CT001"}, kStart, kStart + 100000)[0].punkte.empty());
  EXPECT_EQ(
      10u,
      q.Werte({"1LAA10CT001"}, kStart + (n - 10) * 1000LL, kStart + n * 1000LL)[0].punkte.size());
}

// In a child: the files may grow to 256 kB only, and a write beyond fails.
// Ends with 0 when the historian switched itself off and took the cycles
// after that without a word.
void VollLauf(const HistorieEinstellungen& e) {
  OpenCloseFehlerFile();
  // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that the
  // writer can handle.
  signal(SIGXFSZ, SIG_IGN);
  rlimit r{256 * 1024, 256 * 1024};
  setrlimit(RLIMIT_FSIZE, &r);
  HistorieTakte t;
  t.fenster_zyklen = 200;
  auto w = std::make_unique<DirekterSchreiber>(e, t);
  std::mt19937 zufall(5);
  int i = 0;
  // The first cycle is handed over before Aktiv is asked. The bound of 200000 ends the loop if the
  // writer never switches off, and the exit code then becomes 1.
  for (; i < 200000 && (i == 0 || w->Aktiv()); ++i) {
    Momentaufnahme m = HistorieAnlage::Zyklus(i, kStart + i * 1000);
    const uint32_t u = zufall();
    std::memcpy(&m.kanaele[0].wert, &u, sizeof u);
    w->Verarbeiten(m);
  }
  for (int j = 0; j < 500; ++j)
    w->Verarbeiten(HistorieAnlage::Zyklus(i + j, kStart + (i + j) * 1000));
  w->Takt();
  w->Abschluss();
  w.reset();
  r = {RLIM_INFINITY, RLIM_INFINITY};
  setrlimit(RLIMIT_FSIZE, &r);
  ThreadNotizenSchreiben();
  OpenCloseFehlerFile();
  std::_Exit(i < 200000 ? 0 : 1);
}

TEST_F(HistoryStore, AFullDiskSwitchesTheHistorianOffWithOneLineAndTheRunGoesOn) {
  // In the "fast" style the child is a plain fork and keeps this test's directory and settings.
  // The parent can therefore read the log and the database the child leaves.
  GTEST_FLAG_SET(death_test_style, "fast");
  VorDemKind();
  EXPECT_EXIT(VollLauf(einstellungen_), ::testing::ExitedWithCode(0), "");
  const std::string log = FehlerFileLesen();
  EXPECT_EQ(1, Anzahl(log, "abgeschaltet")) << log;
  EXPECT_EQ(1, Anzahl(log, "KALHIST")) << "one line of the historian in all" << log;
  EXPECT_EQ("ok", Sql1(einstellungen_.datei, "PRAGMA integrity_check"));
  HistorieAbfrage q(einstellungen_.datei);
  EXPECT_FALSE(q.Werte({"1LAA10CT001"}, kStart, kStart + 1000000)[0].punkte.empty())
      << "what was written before stays readable";
}

}  // namespace
}  // namespace kalmo::testhilfe
