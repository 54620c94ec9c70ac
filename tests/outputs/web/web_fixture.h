// Include as "web_fixture.h" from tests/outputs/web.
// A small plant for the browser view: three channels (a measured value with
// its own format, a message, a measured value in the standard format), one
// picture of 64 x 32 pixels with a field for each, in a fresh directory.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../support/log_fixture.h"
#include "model/menu_marks.h"
#include "model/snapshot.h"
#include "model/status_bits.h"
#include "model/tables.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/graphics/pcx_codec.h"
#include "platform/menu/menu_toolkit.h"
#include "startup/menu_tables.h"

namespace kalmo::testhilfe {

// The picture: colour 1 on the left half, colour 4 on the right, with a
// palette of its own (entry i is (i, 2i, 3i)).
inline std::string KleinesPcx(int breite = 64, int hoehe = 32) {
  std::vector<uint8_t> pixel(static_cast<size_t>(breite) * hoehe);
  for (int y = 0; y < hoehe; ++y)
    for (int x = 0; x < breite; ++x)
      pixel[static_cast<size_t>(y) * breite + x] = x < breite / 2 ? 1 : 4;
  platform::Farbe palette[256] = {};
  for (int i = 0; i < 16; ++i)
    palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(2 * i),
                  static_cast<uint8_t>(3 * i)};
  std::vector<uint8_t> d = platform::PcxKodieren(pixel.data(), breite, hoehe, palette, false);
  return std::string(d.begin(), d.end());
}

class WebAnlage : public ImTempVerzeichnis {
 protected:
  void SetUp() override {
    ImTempVerzeichnis::SetUp();
    TabellenAnlegen();
    MnuAllesEntfernen();
    MenueTabellenEinrichten();
    for (uint16_t id : {MARKE_KANAELE, MARKE_EINHEIT, MARKE_NAME, MARKE_TEXT})
      MnuMarker(id, MNU_LOESCHEN);
    Kanal(0, "1LAA10CL001", "mm", "Niveau", TYP_MESSWERT, "%6.0f");
    Kanal(1, "1HHA10AA001", "-", "Flamme", TYP_MELDUNG, "%6.2f");
    Kanal(2, "1HAD10CP001", "bar", "Druck", TYP_MESSWERT, "%6.2f");
    dir_.Schreiben("BILD.PCX", KleinesPcx());
    std::strcpy(File[0]->Name, "BILD.PCX");
    std::strcpy(File[0]->Prozess, "Testbild <1>");
    File[0]->Taste = '1';
    const int orte[3][2] = {{10, 400}, {200, 300}, {300, 100}};
    for (int j = 0; j < 3; ++j) {
      KooSatz& k = *Koo[0];
      k.x[j] = static_cast<int16_t>(orte[j][0]);
      k.y[j] = static_cast<int16_t>(orte[j][1]);
      k.Kanal[j] = static_cast<int16_t>(j);
      k.Status[j] = 1;
      k.Breite[j] = 1;
      k.Hoehe[j] = 2;
      k.Farbe[j] = 10;
      k.FarbeOIG[j] = 12;
      k.FarbeOPG[j] = 14;
      k.FarbeUPG[j] = 9;
      k.FarbeUIG[j] = 13;
    }
  }

  void TearDown() override {
    MnuAllesEntfernen();
    ImTempVerzeichnis::TearDown();
  }

  static void Kanal(int k, const char* kks, const char* einheit, const char* text, int16_t typ,
                    const char* format) {
    KuerzelSatz& z = *Kuerzel[k];
    std::strcpy(z.kks, kks);
    std::strcpy(z.Einheit, einheit);
    std::strcpy(z.Text, text);
    std::strcpy(z.EinText, "Ein");
    std::strcpy(z.AusText, "Aus");
    std::strcpy(z.Ausgabe, format);
    z.Typ = typ;
    z.uig = 400;
    z.upg = 600;
    z.opg = typ == TYP_MELDUNG ? 0.5f : 1400;
    z.oig = 1600;
  }

  // A snapshot with the values and status words of the channels named.
  struct Wert {
    int kanal;
    float wert;
    uint16_t status;
  };
  static Momentaufnahme Aufnahme(std::initializer_list<Wert> werte, int64_t zeit_ms = 1000,
                                 uint64_t zyklus = 1) {
    Momentaufnahme m{};
    m.zyklus = zyklus;
    m.zeit_ms = zeit_ms;
    m.bild = 0;
    for (const Wert& w : werte) m.kanaele[static_cast<size_t>(w.kanal)] = {w.wert, w.status};
    return m;
  }
};

// The standard palette's colour of an index as "#rrggbb".
inline std::string StandardFarbe(int index) {
  static const platform::GrafikBildschirm s;
  char t[8];
  std::snprintf(t, sizeof t, "#%02x%02x%02x", s.palette[index].r, s.palette[index].g,
                s.palette[index].b);
  return t;
}

}  // namespace kalmo::testhilfe
