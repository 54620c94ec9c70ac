// kalmo-history on a history the writer made: the channel list, the exports
// in both formats, the message edges, the alarm journal, the PNG trend, its
// help and its wrong calls; and the time formats it takes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "../../pictures/picture_phase_fixture.h"
#include "history_fixture.h"
#include "outputs/historian/history_times.h"
#include "platform/graphics/graphics_screen.h"

namespace kalmo::testhilfe {
namespace {

// 2027-01-15 08:00:00 in a zone one hour east of UTC without summer time.
constexpr int64_t kStart = 1800000000000 - 1800000000000 % 3600000;
// POSIX counts the offset westwards, so the minus sign puts the zone one hour ahead of UTC. kStart
// is 09:00 there.
constexpr const char* kZone = "CET-1";

// code stays -1 when the tool did not end by exiting, for example after a signal.
struct Ergebnis {
  int code = -1;
  std::string aus, fehler;
};

// Quotes a word for the shell. A single quote cannot stand inside single quotes, so it closes
// them, adds an escaped one and opens them again: it's becomes 'it'\''s'. An empty word becomes ''
// and remains an argument.
std::string Zitiert(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class HistoryTool : public HistorieAnlage {
 protected:
  void SetUp() override {
    HistorieAnlage::SetUp();
    // The writer lives until the end of SetUp, so it is gone before the tool opens the database.
    auto w = Schreiber();
    for (int i = 0; i < 100; ++i) {
      // The cycles run from 09:00:00 to 09:01:39 local time. The acknowledgement in cycle 12 is
      // 250 ms later than its cycle, which shows that transitions keep their own time.
      Momentaufnahme m = Zyklus(i, kStart + i * 1000);
      if (i == 10)
        m.alarm_uebergaenge.push_back({m.zeit_ms, 0, AlarmEreignis::Kam, AlarmPrioritaet::Hoch,
                                       AlarmZustand::Unquittiert, 116.5f});
      if (i == 12)
        m.alarm_uebergaenge.push_back({m.zeit_ms + 250, 0, AlarmEreignis::Quittiert,
                                       AlarmPrioritaet::Hoch, AlarmZustand::Quittiert, 117});
      w->Verarbeiten(m);
    }
    w->Abschluss();
  }

  // Runs the tool through the shell inside the test directory, so its default database and
  // relative output names are found there. Zone and locale are set for the call alone. Standard
  // output comes through the pipe, standard error through a file that each run overwrites.
  Ergebnis Lauf(const std::vector<std::string>& woerter) {
    std::string cmd = "cd " + Zitiert(dir_.Pfad()) + " && TZ=" + kZone + " LC_ALL=C.UTF-8 " +
                      Zitiert(std::string(KALMO_TOOLS_DIR) + "/kalmo-history");
    for (const std::string& w : woerter) cmd += " " + Zitiert(w);
    cmd += " 2>fehler.txt";
    Ergebnis e;
    FILE* p = popen(cmd.c_str(), "r");
    char b[4096];
    size_t n;
    while ((n = std::fread(b, 1, sizeof b, p)) > 0) e.aus.append(b, n);
    const int st = pclose(p);
    e.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    // Read after pclose has waited for the tool to end, when its error text is complete.
    e.fehler = dir_.Lesen("fehler.txt");
    return e;
  }
};

TEST_F(HistoryTool, ListNamesEveryChannelWithUnitAndSpan) {
  const Ergebnis e = Lauf({"list"});
  ASSERT_EQ(0, e.code) << e.fehler;
  const std::vector<std::string> z = Zeilen(e.aus);
  // One heading and three channels, so z[1] is the first channel.
  ASSERT_EQ(4u, z.size()) << e.aus;
  EXPECT_NE(std::string::npos, z[1].find("1LAA10CT001")) << z[1];
  EXPECT_NE(std::string::npos, z[1].find("\xC2\xB0"
                                         "C"))
      << "UTF-8 unit: " << z[1];
  EXPECT_NE(std::string::npos, z[1].find("2027-01-15T09:00:00.000+01:00")) << z[1];
  EXPECT_NE(std::string::npos, z[1].find("2027-01-15T09:01:39.000+01:00")) << z[1];
  // The spaces around the count keep it from matching digits inside a longer number.
  EXPECT_NE(std::string::npos, z[1].find(" 100 ")) << z[1];
}

TEST_F(HistoryTool, ExportWritesCsvAndJsonOfTheRangeMergedInTimeOrder) {
  const Ergebnis c = Lauf({"--db", "Historie.db", "export", "--kks", "1LAA10CT001,1LAB10CF001",
                           "--from", "2027-01-15 09:00:01", "--to", "2027-01-15T09:00:02.000"});
  ASSERT_EQ(0, c.code) << c.fehler;
  // Both bounds count, and the rows of the two channels alternate by time; at equal times they
  // follow the order of --kks. The value rises by 0.5 a cycle from 95, so cycle 1 gives 95.5.
  EXPECT_EQ(
      "time,kks,value,status\n"
      "2027-01-15T09:00:01.000+01:00,1LAA10CT001,95.5,2\n"
      "2027-01-15T09:00:01.000+01:00,1LAB10CF001,20,2\n"
      "2027-01-15T09:00:02.000+01:00,1LAA10CT001,96,2\n"
      "2027-01-15T09:00:02.000+01:00,1LAB10CF001,20,2\n",
      c.aus);
  // Without --db the tool finds the same Historie.db in the working directory. Equal bounds select
  // exactly one cycle.
  const Ergebnis j = Lauf({"export", "--kks", "1LAA10CT001", "--from", "2027-01-15 09:00:01",
                           "--to", "2027-01-15 09:00:01", "--format", "json"});
  ASSERT_EQ(0, j.code) << j.fehler;
  EXPECT_EQ(
      "[\n{\"time\": \"2027-01-15T09:00:01.000+01:00\", \"kks\": \"1LAA10CT001\", \"value\": 95.5, "
      "\"status\": 2}\n]\n",
      j.aus);
}

TEST_F(HistoryTool, EventsAndAlarmsGiveTheEdgesAndTheJournal) {
  const Ergebnis e =
      Lauf({"events", "--from", "2027-01-15 09:00:00", "--to", "2027-01-15 09:00:30"});
  ASSERT_EQ(0, e.code) << e.fehler;
  // The message is already on at 09:00:00, but that is no edge. The first is its going off in
  // cycle 7; it comes on again in cycle 21 and goes off in cycle 28.
  EXPECT_EQ(
      "time,kks,state,text\n"
      "2027-01-15T09:00:07.000+01:00,1LAC10AP001,aus,Steht\n"
      "2027-01-15T09:00:21.000+01:00,1LAC10AP001,ein,L\xC3\xA4uft\n"
      "2027-01-15T09:00:28.000+01:00,1LAC10AP001,aus,Steht\n",
      e.aus);
  const Ergebnis a = Lauf({"alarms", "--from", "2027-01-15 09:00", "--to", "2027-01-15 10:00"});
  ASSERT_EQ(0, a.code) << a.fehler;
  EXPECT_EQ(
      "time,kks,event,priority,value\n"
      "2027-01-15T09:00:10.000+01:00,1LAA10CT001,kam,hoch,116.5\n"
      "2027-01-15T09:00:12.250+01:00,1LAA10CT001,quittiert,hoch,117\n",
      a.aus);
}

TEST_F(HistoryTool, PlotDrawsTheLineOverTheLimitBandsInTheirColours) {
  const Ergebnis e = Lauf({"plot", "--kks", "1LAA10CT001", "--from", "2027-01-15 09:00", "--to",
                           "2027-01-15 09:02", "-o", "trend.png"});
  ASSERT_EQ(0, e.code) << e.fehler;
  Schirmfoto f;
  ASSERT_TRUE(f.Lesen(dir_.Datei("trend.png")));
  EXPECT_EQ(1000, f.breite);
  EXPECT_EQ(500, f.hoehe);
  std::map<uint32_t, long> farben;
  for (uint32_t p : f.pixel) ++farben[p];
  // The bands are drawn paler than the palette: each component moves three quarters of the way to
  // 255, in whole numbers. So 0 becomes 191, 85 becomes 212 and 255 stays.
  auto blass = [](int i) {
    platform::Farbe c = platform::VgaStandardFarben()[i];
    for (uint8_t* k : {&c.r, &c.g, &c.b}) *k = static_cast<uint8_t>(*k + (255 - *k) * 3 / 4);
    return Rgb(c);
  };
  // The ramp 95..119.5 crosses every band but the lowest: each shows.
  for (int band : {STANDARD_FARBE_OIG, STANDARD_FARBE_OPG, STANDARD_FARBE, STANDARD_FARBE_UPG})
    EXPECT_GT(farben[blass(band)], 1000) << "band colour " << band;
  EXPECT_GT(farben[Rgb(platform::VgaStandardFarben()[1])], 200) << "the series' line";
  // A correct call whose output cannot be written ends with 1; mistakes in the call itself end
  // with 2.
  const Ergebnis falsch = Lauf({"plot", "--kks", "1LAA10CT001", "-o", "/nicht/da/x.png"});
  EXPECT_EQ(1, falsch.code);
}

// in_fehler is a piece of the expected error text.
struct AufrufFall {
  std::vector<std::string> woerter;
  int code;
  const char* in_fehler;
};

TEST_F(HistoryTool, HelpAndWrongCalls) {
  const Ergebnis h = Lauf({"--help"});
  EXPECT_EQ(0, h.code);
  EXPECT_NE(std::string::npos, h.aus.find("Kan\xC3\xA4le")) << "UTF-8 on a UTF-8 locale";
  for (const char* b : {"list", "export", "events", "alarms", "plot", "--from", "heute"})
    EXPECT_NE(std::string::npos, h.aus.find(b)) << b;
  dir_.Schreiben("fremd.txt", "kein SQLite\n");
  const AufrufFall faelle[] = {
      {{"--bunt", "list"}, 2, "unbekannte Option: --bunt"},
      {{"tanzen"}, 2, "unbekannter Befehl"},
      {{}, 2, "kein Befehl"},
      {{"export"}, 2, "braucht --kks"},
      {{"plot", "--kks", "A"}, 2, "braucht -o"},
      {{"export", "--kks", "A", "--from", "gestern"}, 2, "unbekannte Zeit: gestern"},
      {{"export", "--kks", "A", "--format", "xml"}, 2, "unbekanntes Format"},
      {{"export", "--kks", "A", "--from", "-1h", "--to", "-2h"}, 2, "nach --to"},
      {{"list", "--db"}, 2, "braucht einen Wert"},
      {{"--db", "fehlt.db", "list"}, 1, "nicht vorhanden"},
      {{"--db", "fremd.txt", "list"}, 1, "keine Historie"},
  };
  for (const AufrufFall& f : faelle) {
    std::string name;
    for (const std::string& w : f.woerter) name += w + " ";
    SCOPED_TRACE(name);
    const Ergebnis e = Lauf(f.woerter);
    EXPECT_EQ(f.code, e.code);
    EXPECT_NE(std::string::npos, e.fehler.find(f.in_fehler)) << e.fehler;
    // A failed call must leave standard output empty, so that a script does not take an error for
    // data.
    EXPECT_TRUE(e.aus.empty()) << e.aus;
  }
}

// Sets the zone for the test process itself, since the time functions are called directly here,
// and puts the former one back afterwards.
class HistoryTimes : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // Copied at once, because setenv may invalidate the pointer from getenv. hatte_ tells an unset
    // TZ from an empty one, so TearDown can restore either.
    alt_ = tz ? tz : "";
    hatte_ = tz != nullptr;
    setenv("TZ", kZone, 1);
    tzset();
  }
  void TearDown() override {
    if (hatte_) {
      setenv("TZ", alt_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  std::string alt_;
  bool hatte_ = false;
};

TEST_F(HistoryTimes, TheFormatsPeopleTypeAndTheOnesTheyMistype) {
  const int64_t jetzt = kStart + 5 * 3600000 + 1234;  // 14:00:01.234 local
  struct Fall {
    const char* text;
    bool ok;
    int64_t ms;
  };
  // Since kStart is 09:00 local, a bare date and "heute" mean midnight, nine hours earlier.
  // Relative times count back from jetzt and keep its 234 ms. A fraction of one digit, an hour
  // without minutes and a span without its minus sign are refused.
  const Fall faelle[] = {
      {"2027-01-15 06:00", true, kStart - 3 * 3600000},
      {"2027-01-15 09:00:30", true, kStart + 30000},
      {"2027-01-15T09:00:30.250", true, kStart + 30250},
      {"2027-01-15", true, kStart - 9 * 3600000},
      {"-2h", true, jetzt - 2 * 3600000},
      {"-30m", true, jetzt - 30 * 60000},
      {"-45s", true, jetzt - 45000},
      {"-7d", true, jetzt - 7 * 86400000LL},
      {"today", true, kStart - 9 * 3600000},
      {"heute", true, kStart - 9 * 3600000},
      {"now", true, jetzt},
      {"jetzt", true, jetzt},
      {"2027-13-01", false, 0},
      {"2027-01-15 25:00", false, 0},
      {"2027-01-15 09", false, 0},
      {"2027-01-15 09:00:30.5", false, 0},
      {"-2x", false, 0},
      {"-h", false, 0},
      {"2h", false, 0},
      {"", false, 0},
      {"gestern", false, 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.text);
    int64_t ms = 0;
    EXPECT_EQ(f.ok, HistorieZeitLesen(f.text, jetzt, &ms));
    if (f.ok) {
      EXPECT_EQ(f.ms, ms);
    }
  }
}

TEST_F(HistoryTimes, WrittenWithMillisecondsAndTheOffset) {
  EXPECT_EQ("2027-01-15T09:00:00.000+01:00", HistorieZeitText(kStart));
  EXPECT_EQ("2027-01-15T08:59:59.999+01:00", HistorieZeitText(kStart - 1));
  // Before 1970 the seconds must be rounded down, not towards zero: -1 ms is second -1 plus 999
  // ms.
  EXPECT_EQ("1970-01-01T00:59:59.999+01:00", HistorieZeitText(-1));
}

}  // namespace
}  // namespace kalmo::testhilfe
