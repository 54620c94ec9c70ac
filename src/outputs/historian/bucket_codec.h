// The compressed buckets of the history. All channels of one run share the
// cycles' times, so a time window keeps its times once (delta-of-delta
// coded) and each channel one column of its values (XOR against the
// previous value, leading and trailing zero bits left out) and its status
// words (run-length coded). The encoders take one sample at a time and can
// give their bytes at any moment, so an open bucket can be written and then
// grow on.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "outputs/historian/bit_stream.h"

namespace kalmo {

class ZeitKodierer {
 public:
  explicit ZeitKodierer(int64_t beginn_ms) : letzte_(beginn_ms) {}
  // The first time must be beginn_ms.
  void Hinzu(int64_t zeit_ms);
  std::vector<uint8_t> Bytes() const { return bits_.Bytes(); }
  size_t Anzahl() const { return anzahl_; }

 private:
  BitSchreiber bits_;
  int64_t letzte_;
  int64_t letztes_delta_ = 0;
  size_t anzahl_ = 0;
};

// The n times of a window that begins at beginn_ms; false when the bytes end
// too early.
bool ZeitenDekodieren(const uint8_t* daten, size_t groesse, int64_t beginn_ms, size_t n,
                      std::vector<int64_t>* zeiten);

class SpaltenKodierer {
 public:
  void Hinzu(float wert, uint16_t status);
  // Values, then status runs including the run still open.
  std::vector<uint8_t> Bytes() const;
  size_t Anzahl() const { return anzahl_; }

 private:
  struct WertStrom {
    BitSchreiber bits;
    int vorne = -1, hinten = 0;  // zero bits around the last XOR written
    void Hinzu(uint32_t x);
  };
  WertStrom werte_[2];   // against the previous value, against the prediction
  BitSchreiber status_;  // the runs already closed
  float letzter_ = 0, vorletzter_ = 0;
  uint16_t lauf_status_ = 0;  // the open run
  uint32_t lauf_laenge_ = 0;
  uint16_t vorvoriger_status_ = 0;  // the run before the last closed one
  uint16_t voriger_status_ = 0;     // the last closed run
  size_t anzahl_ = 0;
};

// The n samples of a column; false when the bytes do not hold them.
bool SpalteDekodieren(const uint8_t* daten, size_t groesse, size_t n, std::vector<float>* werte,
                      std::vector<uint16_t>* status);

}  // namespace kalmo
