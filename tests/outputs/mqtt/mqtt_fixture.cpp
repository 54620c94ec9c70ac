/*
 * Sets up the channel table that the publisher's tests share and builds settings and snapshots to
 * go with it. SetUp creates the tables in a temporary directory, clears the type of every channel
 * and then fills the first four. The settings and snapshots do not touch the table, so a test may
 * change channels after SetUp, as long as it does so before the publisher reads them.
 */
#include "mqtt_fixture.h"

#include "model/status_bits.h"
#include "model/tables.h"
#include "model/text_fields.h"

namespace kalmo::testhilfe {

namespace {

void Kanal(int k, const char* kks, int16_t typ, const char* einheit, const char* ein,
           const char* aus) {
  KuerzelSatz* s = Kuerzel[k];
  TextKopieren(s->kks, sizeof s->kks, kks);
  TextKopieren(s->Einheit, sizeof s->Einheit, einheit);
  TextKopieren(s->Text, sizeof s->Text, "");
  TextKopieren(s->EinText, sizeof s->EinText, ein);
  TextKopieren(s->AusText, sizeof s->AusText, aus);
  s->Typ = typ;
  s->uig = 10;
  s->upg = 20;
  s->opg = typ == TYP_MELDUNG ? 0.5f : 80;
  s->oig = 90;
}

}  // namespace

void MqttKanalTest::SetUp() {
  ImTempVerzeichnis::SetUp();
  TabellenAnlegen();
  // Marks all channels undefined first, so that only the four filled below count.
  for (int k = 0; k < MAX_KANAELE; ++k) Kuerzel[k]->Typ = TYP_UNDEFINIERT;
  Kanal(0, "TI 101/A", TYP_MESSWERT, "°C", "", "");
  // Has to follow Kanal, which empties Text. The quotes are there to test the JSON escaping.
  TextKopieren(Kuerzel[0]->Text, sizeof Kuerzel[0]->Text, "Vorlauf \"Kessel\"");
  Kanal(1, "PI+102#", TYP_SKALIERT, "bar", "", "");
  Kanal(2, "XS103", TYP_MELDUNG, "", "Störung", "normal");
  Kanal(3, "XS104", TYP_MELDUNG, "", "", "");
}

MqttEinstellungen MqttKanalTest::Einstellungen(int port) const {
  MqttEinstellungen e;
  e.host = "127.0.0.1";
  e.port = port;
  e.station = "test";
  e.keepalive = 10;
  return e;
}

std::shared_ptr<Momentaufnahme> MqttKanalTest::Aufnahme(uint64_t zyklus) {
  auto m = std::make_shared<Momentaufnahme>();
  m->zyklus = zyklus;
  m->zeit_ms = kBasisMs + static_cast<int64_t>(zyklus) * 100;
  m->bild = KEIN_BILD;
  return m;
}

}  // namespace kalmo::testhilfe
