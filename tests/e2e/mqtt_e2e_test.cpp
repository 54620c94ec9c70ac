// The built kalmo with [MQTT] in Kalmo.ini: the simulation's cycles reach a
// real broker, and the end says offline.
#include <gtest/gtest.h>

#include "../outputs/mqtt/test_broker.h"
#include "running_kalmo.h"

namespace kalmo::testhilfe {
namespace {

using namespace std::chrono_literals;

TEST(MqttE2e, TheSimulationsValuesAndMessagesReachTheBroker) {
  TestBroker broker;
  ASSERT_TRUE(broker.Starten()) << broker.Fehler();
  // Subscribes before kalmo starts, so that the first status message is among those collected.
  TestLeser leser(broker.Port(), "kalmo/e2e/#");
  ASSERT_TRUE(leser.Bereit());
  TempVerzeichnis dir;
  DemoAnlageAnlegen(dir, 100);
  dir.Schreiben("Kalmo.ini", "[MQTT]\nbroker = 127.0.0.1:" + std::to_string(broker.Port()) +
                                 "\nstation = e2e\n");
  // Key 1 opens a picture for 2.5 s, room for about 25 cycles at the 100 ms set above. Esc and F3
  // then end the run normally, which the exit code 0 below relies on.
  dir.Schreiben("skript.txt",
                "waittext Mit [Alt] oder [F10] ins Men\nkey 1\nwait 2500\nkey Esc\n"
                "waittext Ende mit [F3]\nkey F3\n");
  KalmoErgebnis e = KalmoStarten(dir.Pfad(), {"-t6"}, {{"KALMO_SCRIPT", dir.Datei("skript.txt")}});
  EXPECT_EQ(e.exit_code, 0) << e.fehler_ausgabe;
  // kalmo has ended by now, but its last message may still be on the way to the reader, hence the
  // wait of up to 5 s.
  ASSERT_TRUE(
      leser.Warten([](auto& a) { return !a.empty() && a.back().thema == "kalmo/e2e/status"; }, 5s));
  const auto alle = leser.Alle();
  int werte = 0, meldungen = 0;
  for (const Empfangen& m : alle) {
    // rfind from position 0 matches only at the start, so this is a prefix test.
    if (m.thema.rfind("kalmo/e2e/wert/", 0) == 0) {
      ++werte;
      EXPECT_EQ(m.nutzlast.rfind("{\"wert\":", 0), 0u) << m.nutzlast;
    }
    if (m.thema.rfind("kalmo/e2e/meldung/", 0) == 0) ++meldungen;
  }
  EXPECT_GT(werte, 0);
  EXPECT_GT(meldungen, 0);
  // The first status must be online, and the very last message of all topics offline.
  EXPECT_EQ(leser.Thema("kalmo/e2e/status").front().nutzlast, "online");
  EXPECT_EQ(alle.back().nutzlast, "offline");
  const std::string log = dir.Lesen("Fehler.kal");
  EXPECT_NE(log.find("MQTT: verbunden mit dem Broker 127.0.0.1:"), std::string::npos) << log;
}

}  // namespace
}  // namespace kalmo::testhilfe
