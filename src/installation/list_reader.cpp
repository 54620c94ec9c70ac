/*
 * Splits an open stream into words and turns them into numbers. Wort does the reading byte by
 * byte; the number readers fetch a word through it and convert that, so a word that is no number
 * is consumed all the same.
 */
#include "installation/list_reader.h"

#include <cerrno>
#include <cstdlib>

namespace kalmo {
namespace {

constexpr size_t kWortMax = 256;

bool IstTrenner(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

bool ListenLeser::Wort(std::string* wort) {
  wort->clear();
  int c;
  while ((c = std::fgetc(f_)) != EOF && IstTrenner(c)) {
  }
  if (c == EOF) return false;
  // The separator behind the word is consumed too, so after the last word of a line the stream
  // already stands on the next line.
  while (c != EOF && !IstTrenner(c)) {
    if (wort->size() < kWortMax) *wort += static_cast<char>(c);
    c = std::fgetc(f_);
  }
  return true;
}

bool ListenLeser::Zahl(float* wert) {
  std::string w;
  if (!Wort(&w)) return false;
  *wert = std::strtof(w.c_str(), nullptr);
  return true;
}

bool ListenLeser::Ganzzahl(long* wert) {
  std::string w;
  if (!Wort(&w)) return false;
  *wert = std::strtol(w.c_str(), nullptr, 10);
  return true;
}

bool ListenLeser::Vorzeichenlos(uint32_t* wert) {
  std::string w;
  if (!Wort(&w)) return false;
  // One leading plus is accepted, but a plus alone is not a number.
  size_t i = w[0] == '+' ? 1 : 0;
  if (i == w.size()) return false;
  unsigned long long v = 0;
  for (; i < w.size(); ++i) {
    if (w[i] < '0' || w[i] > '9') return false;
    v = v * 10 + static_cast<unsigned>(w[i] - '0');
    // Capping after each digit keeps v from overflowing: 4294967296 becomes 4294967295 and stays
    // there however many digits follow.
    if (v > 0xFFFFFFFFull) v = 0xFFFFFFFFull;
  }
  *wert = static_cast<uint32_t>(v);
  return true;
}

}  // namespace kalmo
