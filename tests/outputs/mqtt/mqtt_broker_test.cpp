// The publisher against a real Mosquitto broker on a loopback port.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

#include "logging/thread_notes.h"
#include "model/status_bits.h"
#include "mqtt_fixture.h"
#include "outputs/mqtt/mqtt_output.h"
#include "test_broker.h"

namespace kalmo {
namespace {

using namespace std::chrono_literals;
using testhilfe::Empfangen;
using testhilfe::TestBroker;
using testhilfe::TestLeser;

// The last level is the channel code of the fixture with one underscore for each blank, slash,
// plus or hash: "TI 101/A" becomes TI_101_A and "PI+102#" becomes PI_102_.
constexpr const char* kWert0 = "kalmo/test/wert/TI_101_A";
constexpr const char* kWert1 = "kalmo/test/wert/PI_102_";
constexpr const char* kMeldung2 = "kalmo/test/meldung/XS103";
constexpr const char* kMeldung3 = "kalmo/test/meldung/XS104";
constexpr const char* kAlarm0 = "kalmo/test/alarm/TI_101_A";
constexpr const char* kStatus = "kalmo/test/status";

// %g keeps six significant digits and drops trailing zeros. The values in these tests are whole
// numbers or halves up to 115, so the text is exact: 20.0 gives "20", 0.5 gives "0.5".
std::string Zahl(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", static_cast<double>(v));
  return b;
}

// The payloads of one topic, with a message sent twice in a row (QoS 1
// delivers at least once) counted once.
std::vector<std::string> OhneWiederholung(const std::vector<Empfangen>& alle,
                                          const std::string& thema) {
  std::vector<std::string> r;
  // Only neighbours within the topic are compared, so "ein", "ein", "aus" gives "ein", "aus",
  // while a later "ein" is kept. Two real edges of a message differ from each other, so no genuine
  // edge is lost here.
  for (const Empfangen& e : alle)
    if (e.thema == thema && (r.empty() || r.back() != e.nutzlast)) r.push_back(e.nutzlast);
  return r;
}

// Searches from the newest message back, and the first one of the topic decides. With nothing
// received on the topic yet the result is false, so a wait built on it simply goes on.
bool LetzteIst(const std::vector<Empfangen>& alle, const std::string& thema,
               const std::string& nutzlast) {
  for (auto it = alle.rbegin(); it != alle.rend(); ++it)
    if (it->thema == thema) return it->nutzlast == nutzlast;
  return false;
}

// Zyklus both builds a snapshot and writes down in erwartet_ what it should cause on each topic. A
// test has to hand over each snapshot it builds, in order, and may compare only after the last
// cycle, as the lists grow until then.
class MqttBroker : public testhilfe::MqttKanalTest {
 protected:
  // What the cycles sent, topic by topic, in order.
  std::map<std::string, std::vector<std::string>> erwartet_;
  std::string letzter_wert0_;

  // One cycle: channel 0 rises by 1 (from 16, crossing upg at 20), channel 1
  // moves every third cycle, the messages switch every few cycles.
  std::shared_ptr<Momentaufnahme> Zyklus(int z, int teiler2 = 5, int teiler3 = 4) {
    auto m = Aufnahme(z);
    // Cycle 1 gives 16, cycle 5 gives 20, the first value marked GUT, and cycle 50 gives 65.
    // Channel 0 thus changes in every cycle, and message i of its topic belongs to cycle i + 1.
    const float w0 = 15.0f + z;
    // z / 3 is an integer division: cycles 1 and 2 give 0, cycles 3 to 5 give 0.5, cycles 6 to 8
    // give 1.
    const float w1 = 0.5f * (z / 3);
    m->kanaele[0] = {w0, static_cast<uint16_t>(GEAENDERT | (w0 < 20 ? NICHTGUT : GUT))};
    m->kanaele[1] = {w1, GEAENDERT};
    // The message switches whenever the integer quotient grows. With a divisor of 5 it is off in
    // cycles 1 to 4, on in 5 to 9 and off again from 10.
    const bool ein2 = (z / teiler2) % 2 == 1;
    const bool ein3 = (z / teiler3) % 2 == 1;
    m->kanaele[2] = {ein2 ? 1.0f : 0.0f, static_cast<uint16_t>(ein2 ? MELDUNGEIN : MELDUNGAUS)};
    m->kanaele[3] = {ein3 ? 1.0f : 0.0f, static_cast<uint16_t>(ein3 ? MELDUNGEIN : MELDUNGAUS)};
    // Only the start of the payload is recorded, since status, band and time follow it. The comma
    // belongs to it: without it an expected 2 would also match a 20.
    Merken(kWert0, "{\"wert\":" + Zahl(w0) + ",");
    Merken(kWert1, "{\"wert\":" + Zahl(w1) + ",");
    Merken(kMeldung2, ein2 ? "St\xC3\xB6rung" : "normal");
    Merken(kMeldung3, ein3 ? "ein" : "aus");
    return m;
  }

  void Merken(const std::string& thema, const std::string& nutzlast) {
    // A repeat of the last payload is not noted, because the publisher sends changes only. The
    // first payload of a topic goes in, whatever it is.
    auto& v = erwartet_[thema];
    if (v.empty() || v.back() != nutzlast) v.push_back(nutzlast);
  }

  static bool Angekommen(const std::vector<Empfangen>& alle, const std::string& thema,
                         size_t anzahl) {
    size_t n = 0;
    for (const Empfangen& e : alle) n += e.thema == thema;
    return n >= anzahl;
  }
};

TEST_F(MqttBroker, FiftyCyclesArriveWithTheirPayloadsQosAndRetainedState) {
  TestBroker broker;
  ASSERT_TRUE(broker.Starten()) << broker.Fehler();
  // The reader subscribes before the publisher exists, so that it sees the whole run live, from
  // "online" to "offline".
  TestLeser leser(broker.Port(), "kalmo/#");
  ASSERT_TRUE(leser.Bereit());
  MqttAusgabe ausgabe(Einstellungen(broker.Port()), "");
  ASSERT_TRUE(ausgabe.Bereit()) << ausgabe.Fehler();
  // The cycles start only once the publisher is connected. Values from before that would be
  // replaced by newer ones, and the exact counts below would not hold.
  ASSERT_TRUE(leser.Warten([](auto& a) { return LetzteIst(a, kStatus, "online"); }, 10s));

  for (int z = 1; z <= 50; ++z) {
    auto m = Zyklus(z);
    // The alarm values match channel 0 in their cycle: 15 + 10 = 25 and 15 + 20 = 35.
    if (z == 10)
      m->alarm_uebergaenge.push_back({m->zeit_ms, 0, AlarmEreignis::Kam, AlarmPrioritaet::Hoch,
                                      AlarmZustand::Unquittiert, 25.0f});
    if (z == 20)
      m->alarm_uebergaenge.push_back({m->zeit_ms, 0, AlarmEreignis::Ging, AlarmPrioritaet::Hoch,
                                      AlarmZustand::GegangenUnquittiert, 35.0f});
    ausgabe.Uebernehmen(m);
    // The pause spaces the cycles out, as each of the 50 values is expected as a message of its
    // own.
    std::this_thread::sleep_for(5ms);
  }
  // Everything has to be in before the publisher is ended. The wait asks for at least the expected
  // number; whether there are too many is checked afterwards.
  ASSERT_TRUE(leser.Warten(
      [&](auto& a) {
        for (auto& [thema, liste] : erwartet_)
          if (!Angekommen(a, thema, liste.size())) return false;
        return Angekommen(a, kAlarm0, 2);
      },
      10s));
  ausgabe.Beenden(3s);
  ASSERT_TRUE(leser.Warten([](auto& a) { return LetzteIst(a, kStatus, "offline"); }, 5s));

  // Every change, in order, nothing twice.
  for (auto& [thema, liste] : erwartet_) {
    auto empfangen = leser.Thema(thema);
    // An ASSERT, because the loop below indexes both lists with the same i.
    ASSERT_EQ(empfangen.size(), liste.size()) << thema;
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
    // That suits both the recorded beginnings of values and the complete message texts.
    for (size_t i = 0; i < liste.size(); ++i)
      EXPECT_EQ(empfangen[i].nutzlast.rfind(liste[i], 0), 0u)
          << thema << " #" << i << ": " << empfangen[i].nutzlast;
  }
  auto wert0 = leser.Thema(kWert0);
  ASSERT_EQ(wert0.size(), 50u);
  // Index 2 is cycle 3: 15 + 3 = 18 lies under upg 20, and the time is the base plus 3 * 100 ms.
  // The status is GEAENDERT and NICHTGUT together, as one decimal number.
  EXPECT_EQ(wert0[2].nutzlast,
            "{\"wert\":18,\"einheit\":\"\xC2\xB0"
            "C\",\"status\":132,\"band\":\"unter_upg\","
            "\"zeit\":\"2023-11-14T22:13:20.300Z\"}");
  // Cycle 5 reaches exactly 20. A value on the limit still counts as inside it, so the band is
  // "gut".
  EXPECT_EQ(wert0[4].nutzlast,
            "{\"wert\":20,\"einheit\":\"\xC2\xB0"
            "C\",\"status\":130,\"band\":\"gut\","
            "\"zeit\":\"2023-11-14T22:13:20.500Z\"}");
  // Values go out with QoS 0, as a newer one replaces a lost one; message states and alarm
  // transitions use QoS 1.
  EXPECT_EQ(wert0[0].qos, 0);
  EXPECT_EQ(leser.Thema(kMeldung2).at(0).qos, 1);
  auto alarme = leser.Thema(kAlarm0);
  ASSERT_EQ(alarme.size(), 2u);
  EXPECT_EQ(alarme[0].nutzlast,
            "{\"ereignis\":\"kam\",\"prioritaet\":\"hoch\",\"zustand\":\"unquittiert\","
            "\"wert\":25,\"einheit\":\"\xC2\xB0"
            "C\",\"zeit\":\"2023-11-14T22:13:21.000Z\"}");
  EXPECT_EQ(alarme[1].nutzlast.rfind("{\"ereignis\":\"ging\",\"prioritaet\":\"hoch\","
                                     "\"zustand\":\"gegangen_unquittiert\",\"wert\":35,",
                                     0),
            0u);
  EXPECT_EQ(alarme[0].qos, 1);

  // A newcomer gets the last state of every value and message, and the
  // status, as retained messages; alarm transitions are not retained.
  TestLeser spaeter(broker.Port(), "kalmo/#", "kalmo-spaeter");
  ASSERT_TRUE(spaeter.Bereit());
  // Five topics are retained: two values, two messages and the status. The pause after the wait
  // gives a wrongly retained alarm time to show up, which the wait alone would miss.
  ASSERT_TRUE(spaeter.Warten([](auto& a) { return a.size() >= 5; }, 5s));
  std::this_thread::sleep_for(200ms);
  std::map<std::string, Empfangen> behalten;
  for (const Empfangen& e : spaeter.Alle()) {
    // A broker sets the retain flag on what it delivers from its store to a new subscription, so
    // the flag proves that the message was kept and not sent live.
    EXPECT_TRUE(e.behalten) << e.thema;
    behalten[e.thema] = e;
  }
  EXPECT_EQ(behalten.count(kAlarm0), 0u);
  EXPECT_EQ(behalten[kStatus].nutzlast, "offline");
  // 65 is the value of cycle 50, 15 + 50.
  EXPECT_EQ(behalten[kWert0].nutzlast.rfind("{\"wert\":65,", 0), 0u);
  EXPECT_EQ(behalten[kMeldung2].nutzlast, erwartet_[kMeldung2].back());
  EXPECT_EQ(behalten[kMeldung3].nutzlast, erwartet_[kMeldung3].back());
}

TEST_F(MqttBroker, EveryMessageEdgeSurvivesABrokerRestartInOrder) {
  TestBroker broker;
  ASSERT_TRUE(broker.Starten()) << broker.Fehler();
  TestLeser leser(broker.Port(), "kalmo/#");
  ASSERT_TRUE(leser.Bereit());
  MqttAusgabe ausgabe(Einstellungen(broker.Port()), "");
  ASSERT_TRUE(ausgabe.Bereit()) << ausgabe.Fehler();
  ASSERT_TRUE(leser.Warten([](auto& a) { return LetzteIst(a, kStatus, "online"); }, 10s));

  std::string letzter_wert;
  for (int z = 1; z <= 100; ++z) {
    // The broker is away for cycles 20 to 69, about 2 s. With divisors 3 and 2 channel 2 switches
    // 17 times in that gap and channel 3 switches 25 times, so 42 edges have to wait in the
    // publisher.
    if (z == 20) broker.Stoppen();
    if (z == 70) {
      // Publisher and reader keep the port they were given at the start, so the broker has to come
      // back on the same one.
      ASSERT_TRUE(broker.Starten()) << broker.Fehler();
    }
    ausgabe.Uebernehmen(Zyklus(z, 3, 2));
    std::this_thread::sleep_for(40ms);
  }
  ASSERT_TRUE(leser.Warten(
      [&](auto& a) {
        // Counted without repeats: an edge delivered again after the reconnection would otherwise
        // end the wait before the last one is in.
        return OhneWiederholung(a, kMeldung2).size() >= erwartet_[kMeldung2].size() &&
               OhneWiederholung(a, kMeldung3).size() >= erwartet_[kMeldung3].size();
      },
      30s));
  EXPECT_EQ(OhneWiederholung(leser.Alle(), kMeldung2), erwartet_[kMeldung2]);
  EXPECT_EQ(OhneWiederholung(leser.Alle(), kMeldung3), erwartet_[kMeldung3]);
  // The values lost while the broker was away are not wanted, but the last
  // one is: the broker's retained state is current again.
  EXPECT_TRUE(leser.Warten(
      [](auto& a) {
        // LetzteIst compares whole payloads, but here only the beginning is known: 115 = 15 + 100,
        // the value of the last cycle.
        for (auto it = a.rbegin(); it != a.rend(); ++it)
          if (it->thema == kWert0) return it->nutzlast.rfind("{\"wert\":115,", 0) == 0;
        return false;
      },
      5s));
  // All 42 edges of the gap fit into the event queue at its default length, so nothing may have
  // been dropped.
  EXPECT_EQ(ausgabe.EreignisseVerworfen(), 0u);
  EXPECT_EQ(ausgabe.MomentaufnahmenVerworfen(), 0u);
}

TEST_F(MqttBroker, ABrokerThatAppearsLaterGetsTheCurrentState) {
  TestBroker broker;
  // Bereit does not depend on a connection: the publisher is ready although no broker runs on the
  // port yet.
  MqttAusgabe ausgabe(Einstellungen(broker.Port()), "");
  ASSERT_TRUE(ausgabe.Bereit()) << ausgabe.Fehler();
  for (int z = 1; z <= 10; ++z) {
    ausgabe.Uebernehmen(Zyklus(z));
    std::this_thread::sleep_for(20ms);
  }
  ASSERT_TRUE(broker.Starten()) << broker.Fehler();
  TestLeser leser(broker.Port(), "kalmo/#");
  ASSERT_TRUE(leser.Bereit());
  // It does not matter whether the reader or the publisher reaches the new broker first, because
  // status, values and messages are retained. The long limit leaves room for the publisher's
  // back-off between attempts.
  EXPECT_TRUE(leser.Warten(
      [&](auto& a) {
        return LetzteIst(a, kStatus, "online") &&
               LetzteIst(a, kMeldung2, erwartet_[kMeldung2].back()) &&
               LetzteIst(a, kMeldung3, erwartet_[kMeldung3].back()) && Angekommen(a, kWert0, 1);
      },
      20s));
  EXPECT_EQ(erwartet_[kMeldung2].back(), "normal");  // the last of three states
  auto wert0 = leser.Thema(kWert0);
  ASSERT_FALSE(wert0.empty());
  // 25 is cycle 10, 15 + 10. Earlier values may be missing, which is why the wait asks for just
  // one value message and this line looks at the last.
  EXPECT_EQ(wert0.back().nutzlast.rfind("{\"wert\":25,", 0), 0u);
  EXPECT_EQ(ausgabe.MomentaufnahmenVerworfen(), 0u);
}

TEST_F(MqttBroker, WhileTheBrokerIsAwayTheEventQueueKeepsTheNewest) {
  FehlerFileOeffnen();
  TestBroker broker;
  {
    // The last argument limits the event queue to 4. The block ends the publisher's life before
    // the log is read.
    MqttAusgabe ausgabe(Einstellungen(broker.Port()), "", 4);
    ASSERT_TRUE(ausgabe.Bereit()) << ausgabe.Fehler();
    // The first cycle gives both message states, every later one an edge of
    // channel 2: 21 events, of which the queue keeps 4.
    for (int z = 1; z <= 20; ++z) {
      // A divisor of 1 flips channel 2 in every cycle, and 1000 leaves channel 3 off throughout.
      // That makes 2 events in cycle 1 and 19 afterwards; 21 - 4 = 17 are dropped.
      ausgabe.Uebernehmen(Zyklus(z, 1, 1000));
      std::this_thread::sleep_for(10ms);
    }
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(ausgabe.EreignisseVerworfen(), 17u);
    ASSERT_TRUE(broker.Starten()) << broker.Fehler();
    TestLeser leser(broker.Port(), "kalmo/#");
    ASSERT_TRUE(leser.Bereit());
    // The newest event has to survive the full queue: cycle 20 is even, so the last state is
    // "normal". Had the queue kept the oldest instead, this state would not arrive.
    EXPECT_TRUE(leser.Warten(
        [&](auto& a) { return LetzteIst(a, kMeldung2, erwartet_[kMeldung2].back()); }, 20s));
    ausgabe.Beenden(2s);
  }
  // Log lines wait in a queue until this call writes them to the file, so it has to come before
  // the reading.
  ThreadNotizenSchreiben();
  const std::string log = FehlerFileLesen();
  EXPECT_EQ(testhilfe::Anzahl(log, "und 17 Meldungen verworfen"), 1) << log;
}

// One login attempt: name becomes the suffix of the test name, passwort is what the publisher
// sends, and verbindet tells whether the broker should accept it.
struct AnmeldeFall {
  const char* name;
  const char* passwort;
  bool verbindet;
};

class MqttAnmeldung : public MqttBroker, public ::testing::WithParamInterface<AnmeldeFall> {};

TEST_P(MqttAnmeldung, APasswordIsCheckedAndAWrongOneGivesOneLogLine) {
  const AnmeldeFall& f = GetParam();
  FehlerFileOeffnen();
  TestBroker::Optionen o;
  o.benutzer = "kalmo";
  o.passwort = "Richtig-1";
  TestBroker broker(o);
  ASSERT_TRUE(broker.Starten()) << broker.Fehler();
  // The user name is right in both cases, so a refusal can only come from the password.
  MqttEinstellungen e = Einstellungen(broker.Port());
  e.benutzer = "kalmo";
  {
    MqttAusgabe ausgabe(e, f.passwort);
    ASSERT_TRUE(ausgabe.Bereit()) << ausgabe.Fehler();
    // Long enough for three attempts of the back-off (at 0, 1 and 3 s).
    for (int z = 1; z <= 40; ++z) {
      ausgabe.Uebernehmen(Zyklus(z));
      std::this_thread::sleep_for(100ms);
    }
    ausgabe.Beenden(2s);
  }
  ThreadNotizenSchreiben();
  const std::string log = FehlerFileLesen();
  // Lines of earlier tests may still wait in the queue: only this broker counts.
  const std::string ziel = "Broker 127.0.0.1:" + std::to_string(broker.Port());
  // The publisher is refused several times within the 4 s, but the same cause may be logged only
  // once.
  EXPECT_EQ(testhilfe::Anzahl(log, ziel + ": Anmeldung abgewiesen"), f.verbindet ? 0 : 1) << log;
  EXPECT_EQ(testhilfe::Anzahl(log, "verbunden mit dem " + ziel), f.verbindet ? 1 : 0) << log;
  EXPECT_EQ(log.find(f.passwort), std::string::npos);
  // Refused, it tried again, and waited longer each time.
  if (!f.verbindet) {
    // The attempts are counted in the broker's own log, since the publisher's log has a single
    // line for all of them. Around the three expected attempts, one more or less is allowed for
    // timing.
    const int versuche = testhilfe::Anzahl(broker.Protokoll(), "not authorised");
    EXPECT_GE(versuche, 2) << broker.Protokoll();
    EXPECT_LE(versuche, 4) << broker.Protokoll();
  }
}

INSTANTIATE_TEST_SUITE_P(Passwoerter, MqttAnmeldung,
                         ::testing::Values(AnmeldeFall{"Richtig", "Richtig-1", true},
                                           AnmeldeFall{"Falsch", "Falsch-2", false}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(MqttBroker, HomeAssistantFindsASensorAndABinarySensor) {
  TestBroker broker;
  ASSERT_TRUE(broker.Starten()) << broker.Fehler();
  // The discovery topics lie outside "kalmo/#", so this reader needs its own filter.
  TestLeser leser(broker.Port(), "homeassistant/#");
  ASSERT_TRUE(leser.Bereit());
  MqttEinstellungen e = Einstellungen(broker.Port());
  e.homeassistant = true;
  MqttAusgabe ausgabe(e, "");
  ASSERT_TRUE(ausgabe.Bereit()) << ausgabe.Fehler();
  const std::string sensor = "homeassistant/sensor/kalmo_test/TI_101_A/config";
  const std::string binaer = "homeassistant/binary_sensor/kalmo_test/XS103/config";
  // No snapshot is handed over in this test: the configurations come from the channel table and
  // are sent on connecting, before any value exists.
  ASSERT_TRUE(leser.Warten(
      [&](auto& a) { return Angekommen(a, sensor, 1) && Angekommen(a, binaer, 1); }, 10s));
  // The quotes in the fixture's text for channel 0 have to arrive escaped, or the JSON would end
  // early. Value and attributes share one state topic, from which the template picks "wert".
  EXPECT_EQ(leser.Thema(sensor)[0].nutzlast,
            "{\"name\":\"Vorlauf \\\"Kessel\\\"\",\"unique_id\":\"kalmo_test_TI_101_A\","
            "\"availability_topic\":\"kalmo/test/status\",\"payload_available\":\"online\","
            "\"payload_not_available\":\"offline\",\"state_topic\":\"kalmo/test/wert/TI_101_A\","
            "\"value_template\":\"{{ value_json.wert }}\","
            "\"json_attributes_topic\":\"kalmo/test/wert/TI_101_A\","
            "\"unit_of_measurement\":\"\xC2\xB0"
            "C\",\"device\":{\"identifiers\":[\"kalmo_test\"],"
            "\"name\":\"Kalmo test\",\"manufacturer\":\"Kalmo\"}}");
  const std::string b = leser.Thema(binaer)[0].nutzlast;
  EXPECT_NE(b.find("\"state_topic\":\"kalmo/test/meldung/XS103\""), std::string::npos) << b;
  // payload_on and payload_off must equal the texts published on the message topic, or Home
  // Assistant could not tell the state.
  EXPECT_NE(b.find("\"payload_on\":\"St\xC3\xB6rung\",\"payload_off\":\"normal\""),
            std::string::npos)
      << b;
  // An empty code would turn into the level "_", so a message here would mean that an undefined
  // channel was announced.
  EXPECT_EQ(leser.Thema("homeassistant/sensor/kalmo_test/_/config").size(), 0u);
}

}  // namespace
}  // namespace kalmo
