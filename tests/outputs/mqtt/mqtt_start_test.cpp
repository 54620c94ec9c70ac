// Starting the publisher from Kalmo.ini at start-up.
#include "outputs/mqtt/mqtt_start.h"

#include <gtest/gtest.h>

#include "model/snapshot.h"
#include "model/tables.h"
#include "model/text_fields.h"
#include "mqtt_fixture.h"
#include "outputs/common/ini_settings.h"
#include "test_broker.h"

namespace kalmo {
namespace {

using namespace std::chrono_literals;

class MqttStart : public testhilfe::MqttKanalTest {
 protected:
  void TearDown() override {
    // The outputs are registered outside this object, so they have to be ended here, or the next
    // test would find them. This comes before the base class clears up what they may still use.
    AusgabenBeenden(1s);
    MqttKanalTest::TearDown();
  }
  // The order matters: the log is opened first to catch messages from reading the settings, and
  // the file has to be written and read again before the publisher starts from it.
  void Starten(const std::string& ini) {
    FehlerFileOeffnen();
    dir_.Schreiben("Kalmo.ini", ini);
    KalmoIniNeuLesen();
    MqttAusgabeStarten();
  }
};

TEST_F(MqttStart, WithoutABrokerNoOutputIsRegistered) {
  Starten("[MQTT]\nstation=a\n");
  EXPECT_FALSE(AusgabenAngemeldet());
}

TEST_F(MqttStart, ABrokerRegistersThePublisherAndTheStartNamesWhatItCannotUse) {
  // Two codes that look alike as topic levels, and a password file that is not there.
  TextKopieren(Kuerzel[1]->kks, sizeof Kuerzel[1]->kks, "TI_101/A");
  // The changed code has to be in the table before this call, which compares the topic levels: "TI
  // 101/A" and "TI_101/A" both become TI_101_A. No broker listens on the port, as registering
  // needs no connection.
  Starten("[MQTT]\nbroker=127.0.0.1:" + std::to_string(testhilfe::FreierPort()) +
          "\nbenutzer=kalmo\npasswort_datei=fehlt.pw\n");
  EXPECT_TRUE(AusgabenAngemeldet());
  const std::string log = FehlerFileLesen();
  EXPECT_EQ(testhilfe::Anzahl(log, "[MQTT] passwort_datei: Datei nicht lesbar"), 1) << log;
  // The log names the key, but not the file it points to.
  EXPECT_EQ(log.find("fehlt.pw"), std::string::npos) << log;
  EXPECT_EQ(testhilfe::Anzahl(log, "TI 101/A (Kanal 0) und TI_101/A (Kanal 1) haben dasselbe"), 1)
      << log;
}

TEST_F(MqttStart, APasswordWithoutAUserIsNotUsed) {
  // The file exists and can be read, so the only thing that keeps the password from being used is
  // the missing user.
  dir_.Schreiben("mqtt.pw", "geheim-1\n");
  Starten("[MQTT]\nbroker=127.0.0.1:" + std::to_string(testhilfe::FreierPort()) +
          "\npasswort_datei=mqtt.pw\n");
  EXPECT_TRUE(AusgabenAngemeldet());
  const std::string log = FehlerFileLesen();
  EXPECT_EQ(testhilfe::Anzahl(log, "[MQTT] passwort_datei: ohne benutzer unbenutzt"), 1) << log;
  EXPECT_EQ(log.find("geheim-1"), std::string::npos) << log;
}

TEST_F(MqttStart, ACertificateThatCannotBeReadKeepsThePublisherOff) {
  // Unlike an unreadable password file, which is only logged, an unreadable CA file stops the
  // start: the publisher does not go on without TLS.
  Starten("[MQTT]\nbroker=127.0.0.1:1\nca_datei=fehlt.pem\n");
  EXPECT_FALSE(AusgabenAngemeldet());
  EXPECT_EQ(testhilfe::Anzahl(FehlerFileLesen(), "MQTT: bleibt aus: TLS nicht einzurichten"), 1);
}

}  // namespace
}  // namespace kalmo
