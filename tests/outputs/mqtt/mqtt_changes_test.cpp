// What a snapshot gives to publish: values past the deadband, message edges,
// alarm transitions.
#include "outputs/mqtt/mqtt_changes.h"

#include <gtest/gtest.h>

#include "model/status_bits.h"
#include "mqtt_fixture.h"

namespace kalmo {
namespace {

// Auswerten treats the two kinds of output differently: a changed value only becomes due and stays
// so until Gesendet, while message edges and alarms are put into ereignisse_ as finished messages.
class MqttChanges : public testhilfe::MqttKanalTest {
 protected:
  void SetUp() override {
    MqttKanalTest::SetUp();
    // The base class fills the channel table, so it has to run before the channels are read from
    // it.
    kanaele_ = MqttKanaeleLesen();
  }
  // The channels due after the snapshot, marked sent.
  std::vector<int> Faellige(MqttAenderungen& a) {
    std::vector<int> f;
    for (int k = 0; k < MAX_KANAELE; ++k)
      if (a.Faellig(k)) {
        f.push_back(k);
        // Without this confirmation the channel would stay due, and the next call would report it
        // again without any change.
        a.Gesendet(k);
      }
    return f;
  }
  MqttKanaele kanaele_;
  std::vector<MqttNachricht> ereignisse_;
};

TEST_F(MqttChanges, TheFirstSnapshotPublishesEveryValueAndEveryMessageState) {
  MqttAenderungen a(Einstellungen(1883), kanaele_);
  auto m = Aufnahme(1);
  // Channel 3 keeps its status without MELDUNGEIN, which counts as off. Its state is published
  // too, although nothing has switched yet.
  m->kanaele[2].status = MELDUNGEIN;
  a.Auswerten(*m, &ereignisse_);
  // Channels 2 and 3 are messages and show up as events, so only the two measured values can be
  // due.
  EXPECT_EQ(Faellige(a), (std::vector<int>{0, 1}));
  ASSERT_EQ(ereignisse_.size(), 2u);
  EXPECT_EQ(ereignisse_[0].thema, "kalmo/test/meldung/XS103");
  EXPECT_EQ(ereignisse_[0].nutzlast, "St\xC3\xB6rung");
  EXPECT_TRUE(ereignisse_[0].behalten);
  EXPECT_EQ(ereignisse_[1].thema, "kalmo/test/meldung/XS104");
  EXPECT_EQ(ereignisse_[1].nutzlast, "aus");  // the list has no text
  EXPECT_EQ(a.Wert(0).thema, "kalmo/test/wert/TI_101_A");
  EXPECT_TRUE(a.Wert(0).behalten);
  // Unchanged: nothing more.
  ereignisse_.clear();
  a.Auswerten(*m, &ereignisse_);
  EXPECT_TRUE(Faellige(a).empty());
  EXPECT_TRUE(ereignisse_.empty());
}

TEST_F(MqttChanges, AValueIsDueOncePastTheDeadbandOrInAnotherBand) {
  MqttEinstellungen e = Einstellungen(1883);
  e.totband = 1.0;
  MqttAenderungen a(e, kanaele_);
  struct {
    float wert;
    bool faellig;
  } schritte[] = {
      {50, true},      // first
      {50.5f, false},  // within the deadband of 50
      {51, false},     // exactly the deadband is not past it
      {51.25f, true},  // past it: the new reference is 51.25
      {50.5f, false}, {50.0f, true},
      {79.5f, true},  {80.25f, true},  // within 1 of 79.5, but beyond opg
      {80.5f, false},
  };
  // The deadband counts from the last value sent, not the last one seen: 50.5 is 0.75 away from
  // 51.25 and is held back, 50.0 is 1.25 away and goes out. The move from 79.5 to 80.25 is only
  // 0.75, but it leaves the band "gut".
  for (const auto& s : schritte) {
    auto m = Aufnahme(1);
    m->kanaele[0].wert = s.wert;
    a.Auswerten(*m, &ereignisse_);
    EXPECT_EQ(a.Faellig(0), s.faellig) << s.wert;
    a.Gesendet(0);
  }
}

TEST_F(MqttChanges, WithoutADeadbandEveryChangeIsDue) {
  MqttAenderungen a(Einstellungen(1883), kanaele_);
  // 1.0000001f is the next float above 1, the smallest possible change there. -0.0f is due because
  // it follows 1; 0.0f is not, as the two zeros compare equal.
  const float werte[] = {1.0f, 1.0f, 1.0000001f, -0.0f, 0.0f};
  const bool faellig[] = {true, false, true, true, false};
  for (size_t i = 0; i < std::size(werte); ++i) {
    auto m = Aufnahme(1);
    m->kanaele[0].wert = werte[i];
    a.Auswerten(*m, &ereignisse_);
    EXPECT_EQ(a.Faellig(0), faellig[i]) << i;
    a.Gesendet(0);
  }
}

TEST_F(MqttChanges, MessageEdgesAndAlarmTransitionsComeInOrder) {
  MqttAenderungen a(Einstellungen(1883), kanaele_);
  // The first evaluation reports the initial states of both messages. Clearing them leaves only
  // the edges of cycle 2 in the list.
  a.Auswerten(*Aufnahme(1), &ereignisse_);
  ereignisse_.clear();
  auto m = Aufnahme(2);
  m->kanaele[2].status = MELDUNGEIN;
  // MELDUNGALT is set as well, and the channel still has to be read as on.
  m->kanaele[3].status = MELDUNGEIN | MELDUNGALT;
  m->alarm_uebergaenge.push_back(
      {m->zeit_ms, 2, AlarmEreignis::Kam, AlarmPrioritaet::Hoch, AlarmZustand::Unquittiert, 1.0f});
  m->alarm_uebergaenge.push_back({m->zeit_ms, 200, AlarmEreignis::Kam, AlarmPrioritaet::Hoch,
                                  AlarmZustand::Unquittiert, 1.0f});
  a.Auswerten(*m, &ereignisse_);
  // Channel 200 lies outside the channels read, so its transition gives no event. The other three
  // come as edges in channel order, then the alarm.
  ASSERT_EQ(ereignisse_.size(), 3u);  // the transition of no channel is left out
  EXPECT_EQ(ereignisse_[0].nutzlast, "St\xC3\xB6rung");
  EXPECT_EQ(ereignisse_[1].nutzlast, "ein");
  EXPECT_EQ(ereignisse_[2].thema, "kalmo/test/alarm/XS103");
  EXPECT_FALSE(ereignisse_[2].behalten);
  EXPECT_EQ(ereignisse_[2].nutzlast,
            "{\"ereignis\":\"kam\",\"prioritaet\":\"hoch\",\"zustand\":\"unquittiert\","
            "\"wert\":1,\"einheit\":\"\",\"zeit\":\"2023-11-14T22:13:20.200Z\"}");
}

TEST_F(MqttChanges, AfterANewConnectionEveryPublishedValueIsDueAgain) {
  MqttAenderungen a(Einstellungen(1883), kanaele_);
  a.AlleFaellig();
  EXPECT_TRUE(Faellige(a).empty());  // nothing known yet: nothing to send
  auto m = Aufnahme(1);
  m->kanaele[0].wert = 42;
  a.Auswerten(*m, &ereignisse_);
  // Marks both values as sent, so that only AlleFaellig can make them due again.
  Faellige(a);
  a.AlleFaellig();
  EXPECT_EQ(Faellige(a), (std::vector<int>{0, 1}));
  // The payload comes from the last evaluated snapshot; no new one is needed after a reconnection.
  EXPECT_EQ(a.Wert(0).nutzlast.rfind("{\"wert\":42,", 0), 0u);
}

}  // namespace
}  // namespace kalmo
