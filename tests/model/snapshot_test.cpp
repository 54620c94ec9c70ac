/*
 * Checks how the state of a cycle reaches the registered outputs. Two collecting outputs keep each
 * snapshot pointer they are handed, so a test can change the tables, distribute again and then
 * compare what was delivered earlier. Outputs, alarm list and pending alarm transitions are state
 * outside the fixture, which is why TearDown ends the outputs before the collectors go.
 */
#include "model/snapshot.h"

#include <gtest/gtest.h>

#include <vector>

#include "../support/log_fixture.h"
#include "model/time_functions.h"

namespace kalmo {
namespace {

class Sammler : public Ausgabe {
 public:
  const char* Name() const override { return "Sammler"; }
  // Keeping the pointer keeps the snapshot alive after the distribution, so later cycles can be
  // compared with earlier ones.
  void Uebernehmen(const MomentaufnahmeZeiger& m) override { erhalten.push_back(m); }
  void Beenden(std::chrono::milliseconds) override { ++beendet; }
  std::vector<MomentaufnahmeZeiger> erhalten;
  int beendet = 0;
};

class Momentaufnahmen : public testhilfe::ImTempVerzeichnis {
 protected:
  void SetUp() override {
    ImTempVerzeichnis::SetUp();
    TabellenAnlegen();
  }
  void TearDown() override {
    // Registration holds plain addresses of a and b. Without this call they would still be
    // registered when the next test starts, after both objects are gone.
    AusgabenBeenden(std::chrono::milliseconds(0));
    ImTempVerzeichnis::TearDown();
  }
  // Members, so that they outlive the end of the outputs in TearDown.
  Sammler a, b;
};

TEST_F(Momentaufnahmen, EveryOutputGetsTheSameImmutableStateOfTheCycle) {
  AusgabeAnmelden(&a);
  AusgabeAnmelden(&b);
  Werte[0]->Wert = 1.5f;
  Werte[0]->Status = 0x1234;
  // Channel 127 is set as well as channel 0, to show that the copy reaches far into the table.
  Werte[127]->Wert = -7.0f;
  ZeitHeuteMs = 1766390400123;
  MomentaufnahmeVerteilen(3);
  Werte[0]->Wert = 99.0f;  // a later change of the table is not in the snapshot
  MomentaufnahmeVerteilen(4);

  ASSERT_EQ(a.erhalten.size(), 2u);
  ASSERT_EQ(b.erhalten.size(), 2u);
  // This compares pointers, not contents: both outputs share one snapshot object.
  EXPECT_EQ(a.erhalten[0], b.erhalten[0]);
  const Momentaufnahme& m = *a.erhalten[0];
  EXPECT_EQ(m.zeit_ms, 1766390400123);
  EXPECT_EQ(m.bild, 3);
  EXPECT_EQ(m.kanaele[0].wert, 1.5f);
  EXPECT_EQ(m.kanaele[0].status, 0x1234);
  EXPECT_EQ(m.kanaele[127].wert, -7.0f);
  EXPECT_EQ(a.erhalten[1]->kanaele[0].wert, 99.0f);
  // Each distribution takes the next cycle number, while bild is just the argument passed in.
  EXPECT_EQ(a.erhalten[1]->zyklus, m.zyklus + 1);
}

// After the end a distribution reaches nobody, so the collector stays empty. TearDown calls
// AusgabenBeenden once more, which therefore has to work with no outputs registered.
TEST_F(Momentaufnahmen, TheEndEndsEveryOutputOnceAndForgetsThem) {
  AusgabeAnmelden(&a);
  EXPECT_TRUE(AusgabenAngemeldet());
  AusgabenBeenden(std::chrono::milliseconds(10));
  EXPECT_EQ(a.beendet, 1);
  EXPECT_FALSE(AusgabenAngemeldet());
  MomentaufnahmeVerteilen(0);
  EXPECT_TRUE(a.erhalten.empty());
}

// Transitions are events and leave with one snapshot, in the order reported. The list is a state,
// so both snapshots point to the same list object until another is set.
TEST_F(Momentaufnahmen, AnAlarmTransitionTravelsInTheNextSnapshotOnlyAndTheListStays) {
  AusgabeAnmelden(&a);
  auto liste = std::make_shared<const AlarmListe>(
      AlarmListe{{5, AlarmPrioritaet::Hoch, AlarmZustand::Unquittiert, false, 1000, 42.0f}});
  AlarmlisteSetzen(liste);
  AlarmUebergangMelden(
      {1000, 5, AlarmEreignis::Kam, AlarmPrioritaet::Hoch, AlarmZustand::Unquittiert, 42.0f});
  AlarmUebergangMelden(
      {1000, 6, AlarmEreignis::Ging, AlarmPrioritaet::Niedrig, AlarmZustand::Normal, 1.0f});
  MomentaufnahmeVerteilen(1);
  MomentaufnahmeVerteilen(1);

  ASSERT_EQ(a.erhalten.size(), 2u);
  ASSERT_EQ(a.erhalten[0]->alarm_uebergaenge.size(), 2u);
  EXPECT_EQ(a.erhalten[0]->alarm_uebergaenge[0].kanal, 5);
  EXPECT_EQ(a.erhalten[0]->alarm_uebergaenge[1].ereignis, AlarmEreignis::Ging);
  EXPECT_TRUE(a.erhalten[1]->alarm_uebergaenge.empty());
  EXPECT_EQ(a.erhalten[0]->alarmliste, liste);
  EXPECT_EQ(a.erhalten[1]->alarmliste, liste);
}

TEST_F(Momentaufnahmen, TransitionsOfCyclesWithoutOutputsAreNotKeptForLater) {
  AlarmUebergangMelden(
      {1, 2, AlarmEreignis::Kam, AlarmPrioritaet::Hoch, AlarmZustand::Unquittiert, 0.0f});
  // No output is registered yet, but this call still has to discard the pending transition;
  // otherwise the output registered next would receive an event from an earlier cycle.
  MomentaufnahmeVerteilen(1);
  AusgabeAnmelden(&a);
  MomentaufnahmeVerteilen(1);
  ASSERT_EQ(a.erhalten.size(), 1u);
  EXPECT_TRUE(a.erhalten[0]->alarm_uebergaenge.empty());
  // When the tests share a process, this also needs the list set by the test before to have been
  // cleared.
  EXPECT_EQ(a.erhalten[0]->alarmliste, nullptr);
}

}  // namespace
}  // namespace kalmo
