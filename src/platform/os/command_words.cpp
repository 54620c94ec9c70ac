/*
 * Splits a command line into words in one pass, with a branch for each kind of quoting. Quoted and
 * plain pieces that touch add to the same word until a blank outside quotes closes it. On failure
 * the words finished so far stay in the output.
 */
#include "platform/os/command_words.h"

#include <cstring>

namespace kalmo::platform {

bool KommandoZerlegen(const std::string& zeile, std::vector<std::string>* worte) {
  worte->clear();
  std::string wort;
  bool im_wort = false;  // a word has begun (also an empty quoted one)
  size_t i = 0;
  const size_t n = zeile.size();
  while (i < n) {
    char c = zeile[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      if (im_wort) worte->push_back(wort);
      wort.clear();
      im_wort = false;
      ++i;
      continue;
    }
    // Set before the quotes are read, so that a '' b gives three words, the middle one empty.
    im_wort = true;
    if (c == '\\') {
      if (i + 1 >= n) return false;
      // A backslash and a line end join two lines.
      if (zeile[i + 1] != '\n') wort += zeile[i + 1];
      i += 2;
    } else if (c == '\'') {
      size_t ende = zeile.find('\'', i + 1);
      if (ende == std::string::npos) return false;
      wort.append(zeile, i + 1, ende - i - 1);
      i = ende + 1;
    } else if (c == '"') {
      for (++i;; ++i) {
        if (i >= n) return false;
        if (zeile[i] == '"') break;
        // strchr also matches the terminating zero, so a zero byte must be ruled out first.
        if (zeile[i] == '\\' && i + 1 < n && zeile[i + 1] != '\0' &&
            std::strchr("$`\"\\\n", zeile[i + 1])) {
          if (zeile[i + 1] != '\n') wort += zeile[i + 1];
          ++i;
        } else {
          wort += zeile[i];
        }
      }
      ++i;
    } else {
      wort += c;
      ++i;
    }
  }
  if (im_wort) worte->push_back(wort);
  return true;
}

}  // namespace kalmo::platform
