#include "cycle/status_evaluation.h"

#include <cfenv>
#include <cmath>

#include "logging/error_file.h"
#include "logging/math_errors.h"
#include "model/menu_marks.h"
#include "model/options.h"
#include "model/status_bits.h"
#include "model/tables.h"
#include "platform/menu/menu_toolkit.h"

namespace kalmo {
namespace {

constexpr const char* kModul = "KALSTAT";
constexpr uint16_t kBandBits = 0xFF87;          // clears bits 3 to 6
constexpr uint16_t kMeldungFremdBits = 0xBF00;  // bits 8 to 13 and 15
constexpr uint16_t kMesswertBits = 0x00FE;      // bits 1 to 7
constexpr int kMathFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW;

// One -s trace line: the status word, the channel, its value and old value.
void Spur(int zeile, const char* format, int i) {
  const WerteSatz* w = Werte[i];
  printz(kModul, zeile, format, w->Status, i, w->Wert, w->AltWert);
}

// A value that is not a number (or infinite) would fall through every
// comparison; it becomes the counted math-error substitute 0.0 instead.
void QuellWertPruefen(WerteSatz* w) {
  if (std::isfinite(w->Wert)) return;
  MathStart();
  w->Wert = static_cast<float>(MathPruefen(w->Wert));
}

void Skalieren(int i) {
  const KuerzelSatz* k = Kuerzel[i];
  WerteSatz* w = Werte[i];
  if (k->HundertWert < k->NullWert) {
    printz(kModul, __LINE__,
           "Der 100%%-Wert ist keiner als der 0%%-Wert, das führt zu einem Rechenfehler\n");
    printz(kModul, __LINE__, "Die Berechnug für den Kanal %3d wurd abgebrochen !!\n", i);
    w->Status |= RECHENFEHLER;
  }
  if (k->HundertWert == 0.0f) {
    printz(kModul, __LINE__, "Der 100%%-Wert ist 0, das führt zu einem Rechenfehler\n");
    printz(kModul, __LINE__, "Die Berechnug für den Kanal %3d wurd abgebrochen !!\n", i);
    w->Status |= RECHENFEHLER;
  }
  if (w->Status & RECHENFEHLER) {
    w->Wert = 0.0f;
    return;
  }
  // The divisor is the 100 % value itself, not the span to the 0 % value.
  double spanne = static_cast<double>(k->oig) - k->uig;
  double skaliert = static_cast<float>(
      (static_cast<double>(w->Wert) - k->NullWert) / k->HundertWert * spanne + k->uig);
  // The flags were cleared once before the channels (clearing them is far
  // dearer than testing them); MathPruefen substitutes and clears again.
  if (std::fetestexcept(kMathFlags) || !std::isfinite(skaliert)) skaliert = MathPruefen(skaliert);
  w->Wert = static_cast<float>(skaliert);
}

// A message counts as changed when its on-state differs from the previous
// cycle's (and in every cycle under -a).
void Meldung(int i, bool simulation, bool spur, bool alle) {
  const KuerzelSatz* k = Kuerzel[i];
  WerteSatz* w = Werte[i];
  if (!simulation) ++Kuerzel[i]->Zyklen;
  if (spur) Spur(__LINE__, "vor  Melde Status= $%04x Kanal= %d wert= %8.2f Altwert= %8.2f\n", i);
  // Under the simulation the on-state is the one the simulation toggled.
  if (!simulation) {
    if (w->Wert > k->opg) {
      w->Status |= MELDUNGEIN;
    } else {
      w->Status &= static_cast<uint16_t>(~MELDUNGEIN);
    }
  }
  if (w->Status & MELDUNGEIN) {
    w->Status &= static_cast<uint16_t>(~MELDUNGAUS);
  } else {
    w->Status |= MELDUNGAUS;
  }
  const bool ein = w->Status & MELDUNGEIN;
  const bool vorher = w->Status & MELDUNGALT;
  if (ein != vorher || alle) {
    w->Status |= GEAENDERT;
  } else {
    w->Status &= static_cast<uint16_t>(~GEAENDERT);
  }
  if (spur) Spur(__LINE__, "nach Melde Status= $%04x Kanal= %d wert= %8.2f Altwert= %8.2f\n", i);
}

void Baender(int i, bool simulation, bool spur) {
  KuerzelSatz* k = Kuerzel[i];
  WerteSatz* w = Werte[i];
  if (!simulation) ++k->Zyklen;
  uint16_t s = w->Status & kBandBits;
  const float v = w->Wert;
  if (v > k->oig) s |= UEBEROIG;
  if (v > k->opg) s |= UEBEROPG;
  if (v < k->upg) s |= UNTERUPG;
  if (v < k->uig) s |= UNTERUIG;
  w->Status = s;
  if (s & RECHENFEHLER) return;
  if (k->upg <= v && v <= k->opg) {
    if (spur)
      Spur(__LINE__, "gut Bereich: status= $%04x Kanal= %d wert= %8.2f Altwert= %8.2f\n", i);
    w->Status = static_cast<uint16_t>((w->Status | GUT) & ~NICHTGUT);
  } else {
    if (spur)
      Spur(__LINE__, "nicht gut:   status= $%04x Kanal= %d wert= %8.2f Altwert= %8.2f\n", i);
    w->Status = static_cast<uint16_t>((w->Status | NICHTGUT) & ~GUT);
  }
}

// A channel that is not evaluated changes only through the forcing after a
// picture switch, and counts as changed for that one cycle.
void NurErzwungen(WerteSatz* w) {
  w->Status &= static_cast<uint16_t>(~GEAENDERT);
}

void KanalAuswerten(int i, bool simulation, bool spur, bool alle) {
  const int16_t typ = Kuerzel[i]->Typ;
  WerteSatz* w = Werte[i];
  const bool messwert = typ == TYP_MESSWERT || typ == TYP_SKALIERT;
  if (messwert || typ == TYP_MELDUNG) {
    if (!(typ == TYP_SKALIERT && (w->Status & RECHENFEHLER))) QuellWertPruefen(w);
  } else {
    NurErzwungen(w);
  }
  if (spur) Spur(__LINE__, "\nSTART Status= $%04x Kanal= %d wert= %8.2f Altwert= %8.2f\n", i);

  if (typ == TYP_MELDUNG) {
    if (!(w->Status & (MELDUNGALT | MELDUNGEIN))) {
      w->Status &= BWIEALT;
    } else {
      w->Status |= MELDUNGWAREIN;
    }
  }
  if (typ == TYP_SKALIERT && !(w->Status & RECHENFEHLER)) Skalieren(i);
  if (typ == TYP_SKALIERT && (w->Status & RECHENFEHLER)) {
    w->Wert = 0.0f;
    w->Status |= NICHTGUT;
  }
  if (messwert) {
    if (w->AltWert == w->Wert) {
      w->Status &= WIEALT;
    } else {
      w->Status |= GEAENDERT;
    }
  }
  if (alle) w->Status |= GEAENDERT;
  if (typ == TYP_MELDUNG) Meldung(i, simulation, spur, alle);
  if (messwert && (w->Status & GEAENDERT)) Baender(i, simulation, spur);
  if (spur) Spur(__LINE__, "ENDE  Status= $%04x Kanal= %d wert= %8.2f Altwert= %8.2f\n", i);
}

// The consistency check of option -t3; it reports and corrects nothing.
void StatusPruefen() {
  for (int i = 0; i < MAX_KANAELE; ++i) {
    const int16_t typ = Kuerzel[i]->Typ;
    const WerteSatz* w = Werte[i];
    const uint16_t s = w->Status;
    if (typ == TYP_MELDUNG) {
      if ((s & (MELDUNGALT | MELDUNGEIN)) && !(s & GEAENDERT)) {
        printz(kModul, __LINE__, "Status für Meldung falsch ! status= %d Kanal= %d(!= GEAENDERT)\n",
               s, i);
      }
      if (!(s & (MELDUNGALT | MELDUNGEIN)) && (s & kMeldungFremdBits)) {
        printz(kModul, __LINE__, "Status für Meldung falsch ! status= %d Kanal= %d(!= BWIEALT)\n",
               s, i);
      }
    }
    if ((s & RECHENFEHLER) || (typ != TYP_MESSWERT && typ != TYP_SKALIERT)) continue;
    if (w->Wert != w->AltWert && !(s & GEAENDERT)) {
      printz(kModul, __LINE__, "Status falsch für Meßwert ! status= %d Kanal= %d(!= GEAENDERT)\n",
             s, i);
    }
    if (w->Wert == w->AltWert && (s & kMesswertBits)) {
      printz(kModul, __LINE__, "Status falsch für Meßwert ! (!= WIEALT)");
      print("status= %d Kanal= %d wert= %8.2f Altwert= %8.2f\n\n", s, i, w->Wert, w->AltWert);
    }
  }
}

}  // namespace

void StatusMesswerte() {
  const bool spur = Flag & FLAG_S;
  if (spur) print("-----------------------------------------------\n");
  // The external program has set the status words itself.
  if ((Flag & FLAG_X) && MnuMarker(MARKE_PROGRAMM, MNU_LESEN)) return;

  const bool simulation = MnuMarker(MARKE_SIMULATION, MNU_LESEN);
  const bool alle = Flag & FLAG_A;
  MathStart();
  for (int i = 0; i < MAX_KANAELE; ++i) {
    if (Kuerzel[i]->Typ == TYP_UNDEFINIERT) {
      NurErzwungen(Werte[i]);
    } else {
      KanalAuswerten(i, simulation, spur, alle);
    }
  }

  // After a picture switch every channel counts as changed once.
  if (Flag & FLAG_ALLE_GEZEICHNET) return;
  for (WerteSatz* w : Werte) w->Status |= GEAENDERT;
  if (alle) return;
  Flag |= FLAG_ALLE_GEZEICHNET;
  if (Test & TEST_T3) StatusPruefen();
}

}  // namespace kalmo
