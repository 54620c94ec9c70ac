/*
 * Packs values of up to 64 bits without gaps and reads them back; the reader must ask for the same
 * lengths in the writer's order.
 */
#include "outputs/historian/bit_stream.h"

namespace kalmo {

void BitSchreiber::Schreiben(uint64_t wert, int n) {
  while (n > 0) {
    const int platz = 8 - frei_bits_;
    const int nimm = n < platz ? n : platz;
    // With 3 bits in rest_ and n = 7, the upper 5 fill this byte and the lower 2 start the next.
    const uint64_t teil = (wert >> (n - nimm)) & ((uint64_t{1} << nimm) - 1);
    rest_ = static_cast<uint8_t>(rest_ | (teil << (platz - nimm)));
    frei_bits_ += nimm;
    n -= nimm;
    if (frei_bits_ == 8) {
      bytes_.push_back(rest_);
      rest_ = 0;
      frei_bits_ = 0;
    }
  }
}

std::vector<uint8_t> BitSchreiber::Bytes() const {
  std::vector<uint8_t> b;
  b.reserve(bytes_.size() + 1);
  b = bytes_;
  // rest_ itself stays open, so writing can go on.
  if (frei_bits_ > 0) b.push_back(rest_);
  return b;
}

uint64_t BitLeser::Lesen(int n) {
  uint64_t wert = 0;
  while (n > 0) {
    const size_t byte = pos_ / 8;
    const int im_byte = static_cast<int>(pos_ % 8);
    const int platz = 8 - im_byte;
    const int nimm = n < platz ? n : platz;
    const uint8_t b = byte < groesse_ ? daten_[byte] : 0;
    const uint64_t teil = (b >> (platz - nimm)) & ((1u << nimm) - 1);
    wert = (wert << nimm) | teil;
    pos_ += static_cast<size_t>(nimm);
    n -= nimm;
  }
  return wert;
}

}  // namespace kalmo
