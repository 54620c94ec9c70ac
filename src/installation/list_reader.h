// Reading a list word by word: words are separated by blanks and line ends
// (LF or CR LF), any byte is accepted.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace kalmo {

class ListenLeser {
 public:
  explicit ListenLeser(FILE* f) : f_(f) {}

  // The next word; false at the end of the file. Words longer than the
  // longest field any list has are cut, the rest of such a word is dropped.
  bool Wort(std::string* wort);
  // The next word as a float (its numeric beginning, 0.0 when it has none).
  bool Zahl(float* wert);
  // The next word as an integer (its numeric beginning, 0 when it has none).
  bool Ganzzahl(long* wert);
  // The next word when it is wholly an unsigned decimal number (32 bits);
  // false at the end of the file or for a word that is none.
  bool Vorzeichenlos(uint32_t* wert);

 private:
  FILE* f_;
};

}  // namespace kalmo
