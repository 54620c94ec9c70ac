#include "outputs/historian/bucket_codec.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace kalmo {
namespace {

// A signed number in n bits, two's complement.
uint64_t Vorzeichen(int64_t v, int n) {
  return static_cast<uint64_t>(v) & ((uint64_t{1} << n) - 1);
}
int64_t AusVorzeichen(uint64_t v, int n) {
  const uint64_t oben = uint64_t{1} << (n - 1);
  return static_cast<int64_t>(v ^ oben) - static_cast<int64_t>(oben);
}

bool Passt(int64_t v, int n) {
  const int64_t grenze = int64_t{1} << (n - 1);
  return v >= -grenze && v < grenze;
}

// Elias gamma code of a number >= 1: as many zeros as it has bits after the
// first, then the number.
void Gamma(BitSchreiber* b, uint32_t n) {
  const int bits = std::bit_width(n);
  b->Schreiben(0, bits - 1);
  b->Schreiben(n, bits);
}
uint32_t GammaLesen(BitLeser* b) {
  int nullen = 0;
  while (!b->Bit()) {
    if (++nullen > 31 || b->Ueberlauf()) return 0;
  }
  return static_cast<uint32_t>((uint64_t{1} << nullen) | b->Lesen(nullen));
}

uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
float AusBits(uint32_t u) {
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

// The next value of a straight line through the last two, in the float
// arithmetic both sides share. After a NaN or an infinity the last value
// itself: a NaN's bits out of arithmetic differ between processors.
float Vorhersage(float letzter, float vorletzter) {
  if (!std::isfinite(letzter) || !std::isfinite(vorletzter)) return letzter;
  return letzter + (letzter - vorletzter);
}

// The status runs: a run's word is the one two runs back (a message that
// toggles: one bit) or given in full, then its length.
void LaufSchreiben(BitSchreiber* b, uint16_t status, uint32_t laenge, uint16_t vorvoriger,
                   bool erster) {
  if (!erster && status == vorvoriger) {
    b->Bit(false);
  } else {
    b->Bit(true);
    b->Schreiben(status, 16);
  }
  Gamma(b, laenge);
}

}  // namespace

// Times: the change of the step between two times, in one of five sizes.
void ZeitKodierer::Hinzu(int64_t zeit_ms) {
  if (anzahl_++ == 0) return;  // the window's beginning is the first time
  const int64_t delta = zeit_ms - letzte_;
  const int64_t dd = delta - letztes_delta_;
  letzte_ = zeit_ms;
  letztes_delta_ = delta;
  if (dd == 0) {
    bits_.Schreiben(0b0, 1);
  } else if (Passt(dd, 7)) {
    bits_.Schreiben(0b10, 2);
    bits_.Schreiben(Vorzeichen(dd, 7), 7);
  } else if (Passt(dd, 10)) {
    bits_.Schreiben(0b110, 3);
    bits_.Schreiben(Vorzeichen(dd, 10), 10);
  } else if (Passt(dd, 14)) {
    bits_.Schreiben(0b1110, 4);
    bits_.Schreiben(Vorzeichen(dd, 14), 14);
  } else {
    bits_.Schreiben(0b1111, 4);
    bits_.Schreiben(static_cast<uint64_t>(dd), 64);
  }
}

bool ZeitenDekodieren(const uint8_t* daten, size_t groesse, int64_t beginn_ms, size_t n,
                      std::vector<int64_t>* zeiten) {
  zeiten->clear();
  if (n == 0) return true;
  zeiten->reserve(n);
  BitLeser b(daten, groesse);
  int64_t t = beginn_ms;
  int64_t delta = 0;
  zeiten->push_back(t);
  for (size_t i = 1; i < n; ++i) {
    int64_t dd = 0;
    if (b.Bit()) {
      if (!b.Bit()) {
        dd = AusVorzeichen(b.Lesen(7), 7);
      } else if (!b.Bit()) {
        dd = AusVorzeichen(b.Lesen(10), 10);
      } else if (!b.Bit()) {
        dd = AusVorzeichen(b.Lesen(14), 14);
      } else {
        dd = static_cast<int64_t>(b.Lesen(64));
      }
    }
    delta += dd;
    t += delta;
    zeiten->push_back(t);
  }
  return !b.Ueberlauf();
}

// A value: 0 for the same bits; 10 and the bits inside the last XOR's
// window; 11, the leading zeros (5 bits), the length - 1 (5 bits), the bits.
void SpaltenKodierer::WertStrom::Hinzu(uint32_t x) {
  if (x == 0) {
    bits.Bit(false);
    return;
  }
  const int v = std::countl_zero(x);
  const int h = std::countr_zero(x);
  if (vorne >= 0 && v >= vorne && h >= hinten) {
    bits.Schreiben(0b10, 2);
    bits.Schreiben(x >> hinten, 32 - vorne - hinten);
  } else {
    const int laenge = 32 - v - h;
    bits.Schreiben(0b11, 2);
    bits.Schreiben(static_cast<uint64_t>(v), 5);
    bits.Schreiben(static_cast<uint64_t>(laenge - 1), 5);
    bits.Schreiben(x >> h, laenge);
    vorne = v;
    hinten = h;
  }
}

void SpaltenKodierer::Hinzu(float wert, uint16_t status) {
  const uint32_t u = Bits(wert);
  werte_[0].Hinzu(u ^ Bits(letzter_));
  werte_[1].Hinzu(u ^ Bits(Vorhersage(letzter_, vorletzter_)));
  vorletzter_ = letzter_;
  letzter_ = wert;

  if (anzahl_ > 0 && status == lauf_status_) {
    ++lauf_laenge_;
  } else {
    if (anzahl_ > 0) {
      LaufSchreiben(&status_, lauf_status_, lauf_laenge_, vorvoriger_status_,
                    anzahl_ == lauf_laenge_);
      vorvoriger_status_ = voriger_status_;
      voriger_status_ = lauf_status_;
    }
    lauf_status_ = status;
    lauf_laenge_ = 1;
  }
  ++anzahl_;
}

std::vector<uint8_t> SpaltenKodierer::Bytes() const {
  const int art = werte_[1].bits.Bits() < werte_[0].bits.Bits() ? 1 : 0;
  std::vector<uint8_t> w = werte_[art].bits.Bytes();
  BitSchreiber s = status_;
  if (anzahl_ > 0)
    LaufSchreiben(&s, lauf_status_, lauf_laenge_, vorvoriger_status_, anzahl_ == lauf_laenge_);
  std::vector<uint8_t> sb = s.Bytes();
  // Which values were kept, then the length of their part as a base-128
  // number.
  std::vector<uint8_t> aus;
  aus.reserve(w.size() + sb.size() + 5);
  aus.push_back(static_cast<uint8_t>(art));
  size_t l = w.size();
  do {
    aus.push_back(static_cast<uint8_t>((l & 0x7F) | (l > 0x7F ? 0x80 : 0)));
    l >>= 7;
  } while (l > 0);
  aus.insert(aus.end(), w.begin(), w.end());
  aus.insert(aus.end(), sb.begin(), sb.end());
  return aus;
}

bool SpalteDekodieren(const uint8_t* daten, size_t groesse, size_t n, std::vector<float>* werte,
                      std::vector<uint16_t>* status) {
  werte->clear();
  status->clear();
  if (groesse == 0 || daten[0] > 1) return false;
  const bool vorhersage = daten[0] == 1;
  size_t l = 0, pos = 1;
  for (int shift = 0;; shift += 7) {
    if (pos >= groesse || shift > 28) return false;
    const uint8_t b = daten[pos++];
    l |= static_cast<size_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) break;
  }
  if (l > groesse - pos) return false;
  werte->reserve(n);
  status->reserve(n);

  BitLeser w(daten + pos, l);
  uint32_t x = 0;
  int vorne = 0, hinten = 0;
  float letzter = 0, vorletzter = 0;
  for (size_t i = 0; i < n; ++i) {
    x = 0;
    if (w.Bit()) {
      if (w.Bit()) {
        vorne = static_cast<int>(w.Lesen(5));
        const int laenge = static_cast<int>(w.Lesen(5)) + 1;
        hinten = 32 - vorne - laenge;
        if (hinten < 0) return false;
        x = static_cast<uint32_t>(w.Lesen(laenge) << hinten);
      } else {
        x = static_cast<uint32_t>(w.Lesen(32 - vorne - hinten) << hinten);
      }
    }
    const float basis = vorhersage ? Vorhersage(letzter, vorletzter) : letzter;
    const float wert = AusBits(Bits(basis) ^ x);
    vorletzter = letzter;
    letzter = wert;
    werte->push_back(wert);
  }
  if (w.Ueberlauf()) return false;

  BitLeser s(daten + pos + l, groesse - pos - l);
  uint16_t vorvoriger = 0, voriger = 0;
  bool erster = true;
  while (status->size() < n) {
    uint16_t wort = vorvoriger;
    if (erster || s.Bit()) {
      if (!erster || s.Bit()) wort = static_cast<uint16_t>(s.Lesen(16));
    }
    const uint32_t laenge = GammaLesen(&s);
    if (laenge == 0 || laenge > n - status->size() || s.Ueberlauf()) return false;
    status->insert(status->end(), laenge, wort);
    vorvoriger = voriger;
    voriger = wort;
    erster = false;
  }
  return true;
}

}  // namespace kalmo
