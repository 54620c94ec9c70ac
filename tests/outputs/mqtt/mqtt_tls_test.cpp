// The publisher over TLS against a real broker, with certificates the test
// makes with openssl: the right CA, a CA the broker's certificate does not
// come from, and a client certificate the broker asks for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "logging/thread_notes.h"
#include "mqtt_fixture.h"
#include "outputs/mqtt/mqtt_output.h"
#include "test_broker.h"

namespace kalmo {
namespace {

using namespace std::chrono_literals;

// A CA, a certificate it signs for the broker (for the address 127.0.0.1)
// and one for the client, and a second CA that signed nothing.
bool ZertifikateAnlegen(const std::string& dir) {
  const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes ";
  const std::string befehle =
      "cd '" + dir + "' && printf 'subjectAltName=IP:127.0.0.1\\n' > san.ext" +
      " && openssl req -x509" + ec + "-keyout ca.key -out ca.pem -days 2 -subj /CN=KalmoTestCA" +
      " && openssl req -x509" + ec + "-keyout fremd.key -out fremd.pem -days 2 -subj /CN=Fremd" +
      " && openssl req" + ec + "-keyout broker.key -out broker.csr -subj /CN=127.0.0.1" +
      " && openssl x509 -req -in broker.csr -CA ca.pem -CAkey ca.key -CAcreateserial"
      " -out broker.pem -days 2 -extfile san.ext" +
      " && openssl req" + ec + "-keyout client.key -out client.csr -subj /CN=kalmo" +
      " && openssl x509 -req -in client.csr -CA ca.pem -CAkey ca.key -CAcreateserial"
      " -out client.pem -days 2" +
      " >/dev/null 2>&1";
  return std::system(befehle.c_str()) == 0;
}

struct TlsFall {
  const char* name;
  const char* ca;       // the file the publisher trusts
  bool mit_zertifikat;  // the publisher shows client.pem
  bool broker_verlangt;
  bool verbindet;
  const char* ursache;  // what the line of a refused connection names
};

class MqttTls : public testhilfe::MqttKanalTest, public ::testing::WithParamInterface<TlsFall> {};

TEST_P(MqttTls, TheBrokerIsCheckedAndAWrongCaGivesOneLogLine) {
  const TlsFall& f = GetParam();
  const std::string d = dir_.Pfad();
  ASSERT_TRUE(ZertifikateAnlegen(d));
  FehlerFileOeffnen();
  testhilfe::TestBroker::Optionen o;
  o.ca_datei = d + "/ca.pem";
  o.zertifikat = d + "/broker.pem";
  o.schluessel = d + "/broker.key";
  o.clients_mit_zertifikat = f.broker_verlangt;
  testhilfe::TestBroker broker(o);
  ASSERT_TRUE(broker.Starten()) << broker.Fehler();
  MqttEinstellungen e = Einstellungen(broker.Port());
  e.ca_datei = d + "/" + f.ca;
  if (f.mit_zertifikat) {
    e.zertifikat = d + "/client.pem";
    e.schluessel = d + "/client.key";
  }
  {
    MqttAusgabe ausgabe(e, "");
    ASSERT_TRUE(ausgabe.Bereit()) << ausgabe.Fehler();
    // Long enough for three attempts of the back-off (at 0, 1 and 3 s).
    for (int z = 1; z <= 35; ++z) {
      ausgabe.Uebernehmen(Aufnahme(z));
      std::this_thread::sleep_for(100ms);
    }
    ausgabe.Beenden(2s);
  }
  ThreadNotizenSchreiben();
  const std::string log = FehlerFileLesen();
  const std::string ziel = "Broker 127.0.0.1:" + std::to_string(broker.Port());
  EXPECT_EQ(testhilfe::Anzahl(log, "verbunden mit dem " + ziel), f.verbindet ? 1 : 0) << log;
  // The cause once; the broker's side of a broken handshake may show as a
  // second, plainer reason, which is logged once too.
  const int zeilen = testhilfe::Anzahl(log, "keine Verbindung zum " + ziel);
  if (f.verbindet) {
    EXPECT_EQ(zeilen, 0) << log;
  } else {
    EXPECT_GE(zeilen, 1) << log;
    EXPECT_LE(zeilen, 2) << log;
    EXPECT_EQ(testhilfe::Anzahl(log, f.ursache), 1) << log;
  }
}

INSTANTIATE_TEST_SUITE_P(Zertifikate, MqttTls,
                         ::testing::Values(TlsFall{"RichtigeCa", "ca.pem", false, false, true, ""},
                                           TlsFall{"FremdeCa", "fremd.pem", false, false, false,
                                                   "certificate verify failed"},
                                           TlsFall{"MitClientZertifikat", "ca.pem", true, true,
                                                   true, ""},
                                           TlsFall{"OhneVerlangtesZertifikat", "ca.pem", false,
                                                   true, false, "certificate required"}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace kalmo
