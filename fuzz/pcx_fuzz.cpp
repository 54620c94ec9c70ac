// The PCX reader takes any bytes: the decoder on the buffer, and the kit's
// calls that read a PCX file and draw it at any anchor. The first byte chooses
// the way and the driver, the next four the anchor.
#include <cstring>

#include "fuzz_support.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/graphics/pcx_codec.h"

namespace {

struct Zeilen {
  int breite = 0;
  int naechste = 0;
  unsigned summe = 0;
};

// Every line arrives once, from the top, with breite readable pixels.
void ZeileNehmen(void* kontext, int zeile, const uint8_t* pixel) {
  auto* z = static_cast<Zeilen*>(kontext);
  if (zeile != z->naechste++) std::abort();
  for (int i = 0; i < z->breite; ++i) z->summe += pixel[i];
}

void TreiberSetzen(int art) {
  static int installiert = -1;
  if (art == installiert) return;
  // 16 colours in planes, and 256 colours one byte per pixel.
  const char* text = art == 0
                         ? "KALMO-GRAFIKTREIBER 1\nBREITE 640\nHOEHE 480\nFARBEN 16\nKLASSE 6\n"
                         : "KALMO-GRAFIKTREIBER 1\nBREITE 320\nHOEHE 200\nFARBEN 256\nKLASSE 8\n";
  kalmo::fuzz::DateiSchreiben("FUZZ.GTR", reinterpret_cast<const uint8_t*>(text),
                              std::strlen(text));
  if (kalmo::installiere("FUZZ.GTR") != 0) std::abort();
  installiert = art;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  using namespace kalmo;
  if (groesse < 5) return 0;
  fuzz::Einrichten();
  const int weg = daten[0] % 4;
  const int treiber = daten[0] >> 2 & 1;
  // Anchors from -1024 to 1023, so that pictures hang over every edge.
  const int x = ((daten[1] << 8 | daten[2]) % 2048) - 1024;
  const int y = ((daten[3] << 8 | daten[4]) % 2048) - 1024;
  daten += 5;
  groesse -= 5;
  if (weg == 0) {
    platform::PcxBild bild;
    Zeilen z;
    if (platform::PcxKopfLesen(daten, groesse, &bild) == 0) z.breite = bild.breite;
    platform::PcxDekodieren(daten, groesse, &bild, ZeileNehmen, &z);
    if (z.naechste > bild.hoehe) std::abort();
    return 0;
  }
  TreiberSetzen(treiber);
  fuzz::DateiSchreiben("BILD.PCX", daten, groesse);
  fehlerruecksetzen();
  if (weg == 1) {
    PcxInfo info;
    bildinformationpcx(&info, "BILD.PCX");
    setzekoordinatensystem(x & 1);
    ladebereichpcx(x, y, "BILD.PCX");
  } else {
    static uint8_t tabelle[256];
    for (int i = 0; i < 256; ++i) tabelle[i] = static_cast<uint8_t>(255 - i);
    setzepcxkonvertierung(weg == 2 ? 1 : 0, tabelle);
    pcxwandler(x, y, "BILD.PCX");
  }
  return 0;
}
