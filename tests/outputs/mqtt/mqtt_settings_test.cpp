// The [MQTT] section of Kalmo.ini.
#include "outputs/mqtt/mqtt_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "../../support/log_fixture.h"
#include "outputs/mqtt/topic_levels.h"

namespace kalmo {
namespace {

class MqttSettings : public testhilfe::ImTempVerzeichnis {
 protected:
  // Writes a complete Kalmo.ini into the test's directory and parses it anew, so a second call in
  // one test starts without the first call's keys. An empty result means that the publisher stays
  // off.
  std::optional<MqttEinstellungen> Lesen(const std::string& abschnitt) {
    dir_.Schreiben("Kalmo.ini", "[MQTT]\n" + abschnitt);
    IniDatei d;
    EXPECT_TRUE(d.Lesen("Kalmo.ini"));
    return MqttEinstellungenLesen(d);
  }
};

TEST_F(MqttSettings, WithoutABrokerThePublisherIsOff) {
  EXPECT_FALSE(Lesen("station=a\n"));
  IniDatei keine;
  EXPECT_FALSE(MqttEinstellungenLesen(keine));
}

TEST_F(MqttSettings, TheDefaultsHoldForWhatIsNotSet) {
  auto e = Lesen("broker=localhost\n");
  ASSERT_TRUE(e);
  // One byte is held back and the array starts zeroed, because gethostname need not terminate a
  // name it had to cut.
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  EXPECT_EQ(e->host, "localhost");
  EXPECT_EQ(e->port, 1883);
  // The host name is the default station. It goes through ThemaEbene, as it becomes a level of the
  // topic.
  EXPECT_EQ(e->station, ThemaEbene(name));
  EXPECT_EQ(e->praefix, "kalmo");
  EXPECT_EQ(e->keepalive, 60);
  EXPECT_EQ(e->totband, 0);
  EXPECT_FALSE(e->homeassistant);
  EXPECT_FALSE(e->Tls());
}

TEST_F(MqttSettings, EveryKeyIsRead) {
  // The blank in the station becomes an underscore, but the slash in praefix stays, since a prefix
  // may span several levels. The number is written with a decimal comma: 0,5 is read as 0.5.
  auto e = Lesen(
      "broker=mqtt.werk:8883\nstation=Halle 2\npraefix=werk/kalmo\nbenutzer=hmi\n"
      "passwort_datei=geheim.txt\nca_datei=ca.pem\nzertifikat=c.pem\nschluessel=k.pem\n"
      "keepalive=30\ntotband=0,5\nhomeassistant=ja\n");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->host, "mqtt.werk");
  EXPECT_EQ(e->port, 8883);
  EXPECT_EQ(e->station, "Halle_2");
  EXPECT_EQ(e->Wurzel(), "werk/kalmo/Halle_2");
  EXPECT_EQ(e->benutzer, "hmi");
  EXPECT_EQ(e->passwort_datei, "geheim.txt");
  EXPECT_EQ(e->ca_datei, "ca.pem");
  EXPECT_EQ(e->zertifikat, "c.pem");
  EXPECT_EQ(e->schluessel, "k.pem");
  EXPECT_EQ(e->keepalive, 30);
  EXPECT_DOUBLE_EQ(e->totband, 0.5);
  EXPECT_TRUE(e->homeassistant);
  EXPECT_TRUE(e->Tls());
}

TEST_F(MqttSettings, BrokerAddresses) {
  struct {
    const char* broker;
    bool an;
    const char* host;
    int port;
  } faelle[] = {
      {"10.0.0.5:1884", true, "10.0.0.5", 1884},
      {"[::1]:1885", true, "::1", 1885},
      {"[fe80::1]", true, "fe80::1", 1883},
      {"::1", true, "::1", 1883},
      {"host:0", false, "", 0},
      {"host:70000", false, "", 0},
      {"host:12x", false, "", 0},
      {":1883", false, "", 0},
      {"[::1", false, "", 0},
  };
  for (const auto& f : faelle) {
    auto e = Lesen(std::string("broker=") + f.broker + "\n");
    ASSERT_EQ(e.has_value(), f.an) << f.broker;
    // Without a result there is nothing to compare, and e must not be dereferenced.
    if (!f.an) continue;
    EXPECT_EQ(e->host, f.host);
    EXPECT_EQ(e->port, f.port);
  }
}

TEST_F(MqttSettings, BadValuesLogTheKeyNeverTheValueAndKeepTheDefault) {
  FehlerFileOeffnen();
  // Each line is refused for its own reason: a port above 65535, a wildcard in the prefix, a
  // certificate without its key, a keepalive that is too short and an unknown key. Only the broker
  // makes the whole result empty.
  auto e = Lesen(
      "broker=host:99999\npraefix=a/+/b\nzertifikat=geheim-c.pem\nkeepalive=1\n"
      "unbekannt=x\n");
  EXPECT_FALSE(e);
  const std::string log = FehlerFileLesen();
  // The bracket before and the colon after the key make sure that the key itself is counted, not
  // the same word within another message.
  for (const char* schluessel :
       {"] broker:", "] praefix:", "] zertifikat:", "] keepalive:", "] unbekannt:"})
    EXPECT_EQ(testhilfe::Anzahl(log, schluessel), 1) << schluessel << "\n" << log;
  EXPECT_EQ(log.find("99999"), std::string::npos);
  EXPECT_EQ(log.find("geheim-c.pem"), std::string::npos);
  // The same bad prefix and certificate with a usable broker: only now is there a result in which
  // the defaults can be seen.
  auto f = Lesen("broker=h\npraefix=a/+/b\nzertifikat=c.pem\n");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->praefix, "kalmo");
  EXPECT_TRUE(f->zertifikat.empty());
  EXPECT_FALSE(f->Tls());
}

}  // namespace
}  // namespace kalmo
