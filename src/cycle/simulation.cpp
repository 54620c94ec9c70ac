#include "cycle/simulation.h"

#include "model/options.h"
#include "model/status_bits.h"
#include "model/tables.h"
#include "platform/display/keyboard.h"

namespace kalmo {
namespace {

constexpr const char* kModul = "KALMO";
constexpr int kErsteKanalTaste = 48;  // "0" selects channel 0
constexpr double kWendeFaktor = 1.2;

void SetzeAuf(WerteSatz* w, bool auf) {
  if (auf) {
    w->Status |= SIMAUF;
  } else {
    w->Status &= static_cast<uint16_t>(~SIMAUF);
  }
}

// A scaled channel: raw values hyst * Zyklen between NullWert and HundertWert.
void Skaliert(KuerzelSatz* k, WerteSatz* w, float hyst) {
  const double lage = static_cast<double>(hyst) * k->Zyklen;
  if (lage <= k->NullWert) SetzeAuf(w, true);
  if (lage >= k->HundertWert) SetzeAuf(w, false);
  // The counter is unsigned: where it would go below 0 (a negative NullWert
  // puts the lower turning point out of its reach) the channel turns at 0.
  if (!(w->Status & SIMAUF) && k->Zyklen == 0) SetzeAuf(w, true);
  if (w->Status & SIMAUF) {
    ++k->Zyklen;
  } else {
    --k->Zyklen;
  }
  w->Wert = static_cast<float>(static_cast<double>(hyst) * k->Zyklen);
}

// A direct channel: values between uig / 1.2 and oig * 1.2.
void Direkt(const KuerzelSatz* k, WerteSatz* w, float hyst) {
  if (w->Wert <= k->uig / kWendeFaktor) SetzeAuf(w, true);
  if (w->Wert >= k->oig * kWendeFaktor) SetzeAuf(w, false);
  if (w->Status & SIMAUF) {
    w->Wert += hyst;
  } else {
    w->Wert -= hyst;
  }
}

void Dreiecke() {
  for (int i = 0; i < MAX_KANAELE; ++i) {
    KuerzelSatz* k = Kuerzel[i];
    WerteSatz* w = Werte[i];
    // The substitute step is used here only, never stored.
    const float hyst = k->hyst == 0.0f ? static_cast<float>(k->HundertWert / 100.0) : k->hyst;
    switch (k->Typ) {
      case TYP_SKALIERT:
        Skaliert(k, w, hyst);
        break;
      case TYP_MESSWERT:
        Direkt(k, w, hyst);
        break;
      case TYP_MELDUNG:
        w->Status ^= MELDUNGEIN;
        break;
      default:
        break;
    }
  }
}

// -d: waits for a key and steps the channel it names ("0" is channel 0).
void TastenSchritt() {
  const int kanal = platform::getch() - kErsteKanalTaste;
  if (kanal < 0 || kanal >= MAX_KANAELE) return;
  KuerzelSatz* k = Kuerzel[kanal];
  WerteSatz* w = Werte[kanal];
  if (k->Typ == TYP_SKALIERT) {
    ++k->Zyklen;
    const double lage = static_cast<double>(k->hyst) * k->Zyklen;
    w->Wert = static_cast<float>(lage);
    if (lage > k->oig) {
      w->Wert = 0.0f;
      k->Zyklen = 0;
    }
  } else {
    w->Wert += k->hyst;
    if (w->Wert > k->oig) w->Wert = 0.0f;
  }
}

}  // namespace

void SimMesswerte() {
  if (Flag & FLAG_D) {
    TastenSchritt();
  } else {
    Dreiecke();
  }
}

}  // namespace kalmo
