// Include as "history_fixture.h" from tests/outputs/historian.
// A plant of three channels (a measured value, a message, a scaled value) in
// a fresh directory, and a writer whose steps the test calls itself on its
// own thread, so every run is the same.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "../../support/log_fixture.h"
#include "model/status_bits.h"
#include "model/tables.h"
#include "outputs/historian/history_writer.h"

namespace kalmo::testhilfe {

class DirekterSchreiber : public HistorieSchreiber {
 public:
  using HistorieSchreiber::Abschluss;
  using HistorieSchreiber::HistorieSchreiber;
  using HistorieSchreiber::Takt;
  using HistorieSchreiber::Verarbeiten;
};

class HistorieAnlage : public ImTempVerzeichnis {
 protected:
  void SetUp() override {
    ImTempVerzeichnis::SetUp();
    TabellenAnlegen();
    Definieren(0, "1LAA10CT001",
               "\xF8"
               "C",
               TYP_MESSWERT, 95, 100, 110, 115);
    Definieren(1, "1LAC10AP001", "-", TYP_MELDUNG, 0, 0, 0.5f, 1);
    Definieren(5, "1LAB10CF001", "t/h", TYP_SKALIERT, 5, 10, 45, 50);
    einstellungen_.datei = dir_.Datei("Historie.db");
  }

  static void Definieren(int k, const char* kks, const char* einheit, int16_t typ, float uig,
                         float upg, float opg, float oig) {
    std::snprintf(Kuerzel[k]->kks, sizeof Kuerzel[k]->kks, "%s", kks);
    std::snprintf(Kuerzel[k]->Einheit, sizeof Kuerzel[k]->Einheit, "%s", einheit);
    std::snprintf(Kuerzel[k]->Text, sizeof Kuerzel[k]->Text, "Kanal %d", k);
    std::snprintf(Kuerzel[k]->EinText, sizeof Kuerzel[k]->EinText, "L\x84uft");
    std::snprintf(Kuerzel[k]->AusText, sizeof Kuerzel[k]->AusText, "Steht");
    Kuerzel[k]->Typ = typ;
    Kuerzel[k]->uig = uig;
    Kuerzel[k]->upg = upg;
    Kuerzel[k]->opg = opg;
    Kuerzel[k]->oig = oig;
  }

  // public: a death test's child calls it from outside the fixture.
 public:
  // Cycle i of the plant at time t: a ramp, a message that is on in every
  // third block of 7 cycles, and a constant.
  static Momentaufnahme Zyklus(uint64_t i, int64_t t) {
    Momentaufnahme m{};
    m.zyklus = i;
    m.zeit_ms = t;
    m.kanaele[0] = {95.0f + 0.5f * static_cast<float>(i % 50), GUT};
    const bool ein = (i / 7) % 3 == 0;
    m.kanaele[1] = {ein ? 1.0f : 0.0f, static_cast<uint16_t>(ein ? MELDUNGEIN : MELDUNGAUS)};
    m.kanaele[5] = {20.0f, GUT};
    return m;
  }

 protected:
  std::unique_ptr<DirekterSchreiber> Schreiber(HistorieTakte t = {}) {
    return std::make_unique<DirekterSchreiber>(einstellungen_, t);
  }

  HistorieEinstellungen einstellungen_;
};

}  // namespace kalmo::testhilfe
