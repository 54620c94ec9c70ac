// Bits written and read most significant first, for the compressed buckets
// of the history.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kalmo {

class BitSchreiber {
 public:
  // The lowest n bits of wert (n up to 64).
  void Schreiben(uint64_t wert, int n);
  void Bit(bool b) { Schreiben(b ? 1 : 0, 1); }
  // The bytes so far; a last, partly filled byte is padded with zeros.
  std::vector<uint8_t> Bytes() const;
  size_t Bits() const { return bytes_.size() * 8 + frei_bits_; }

 private:
  std::vector<uint8_t> bytes_;
  uint8_t rest_ = 0;   // the byte being filled
  int frei_bits_ = 0;  // bits already in rest_
};

class BitLeser {
 public:
  BitLeser(const uint8_t* daten, size_t groesse) : daten_(daten), groesse_(groesse) {}
  // n bits (up to 64); past the end the bits are zero and Ueberlauf() says so.
  uint64_t Lesen(int n);
  bool Bit() { return Lesen(1) != 0; }
  bool Ueberlauf() const { return pos_ > groesse_ * 8; }

 private:
  const uint8_t* daten_;
  size_t groesse_;
  size_t pos_ = 0;  // in bits
};

}  // namespace kalmo
