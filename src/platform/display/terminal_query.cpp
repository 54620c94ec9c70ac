/*
 * Works out how a terminal can show the picture: GrafikAntwortLesen scans its answers for kitty
 * and sixel support, and the other functions derive a named choice, the colour depth and the
 * symbol set from settings. The scan ends at the device attributes; input that belongs to neither
 * answer is handed back in rest.
 */
#include "platform/display/terminal_query.h"

#include <cctype>
#include <cstring>

namespace kalmo::platform {

// The kitty flag is local and its answer is not put in rest, so while the attributes are
// outstanding the next call needs the whole input again, not just rest.
GrafikAntwort GrafikAntwortLesen(std::string_view eingang) {
  GrafikAntwort a;
  bool kitty = false;
  size_t i = 0;
  while (i < eingang.size()) {
    // A kitty answer: ESC _ G ... ESC backslash.
    if (eingang.compare(i, 3, "\x1b_G") == 0) {
      size_t ende = eingang.find("\x1b\\", i + 3);
      if (ende == std::string_view::npos) break;
      std::string_view inhalt = eingang.substr(i + 3, ende - i - 3);
      if (inhalt.find("i=31") != std::string_view::npos &&
          inhalt.find(";OK") != std::string_view::npos)
        kitty = true;
      i = ende + 2;
      continue;
    }
    // The device attributes: ESC [ ? Pn ; Pn ... c.
    if (eingang.compare(i, 3, "\x1b[?") == 0) {
      size_t j = i + 3;
      while (j < eingang.size() &&
             (std::isdigit(static_cast<unsigned char>(eingang[j])) || eingang[j] == ';'))
        ++j;
      if (j >= eingang.size()) break;
      if (eingang[j] == 'c') {
        std::string_view werte = eingang.substr(i + 3, j - i - 3);
        bool sixel = false;
        size_t p = 0;
        while (p <= werte.size()) {
          size_t q = werte.find(';', p);
          if (q == std::string_view::npos) q = werte.size();
          // Whole fields are compared: 62;4;22 means sixel, 64 alone does not.
          if (werte.substr(p, q - p) == "4") sixel = true;
          p = q + 1;
        }
        a.vollstaendig = true;
        // A kitty answer counts only if it came before the attributes, and wins over sixel.
        a.art = kitty ? GrafikArt::Kitty : sixel ? GrafikArt::Sixel : GrafikArt::Symbole;
        a.rest.append(eingang.substr(j + 1));
        return a;
      }
    }
    a.rest.push_back(eingang[i]);
    ++i;
  }
  a.rest.append(eingang.substr(i));
  return a;
}

// For null or an unknown word *art keeps its value.
bool GrafikWahlLesen(const char* wert, GrafikArt* art) {
  if (!wert) return false;
  if (std::strcmp(wert, "symbole") == 0) {
    *art = GrafikArt::Symbole;
  } else if (std::strcmp(wert, "sixel") == 0) {
    *art = GrafikArt::Sixel;
  } else if (std::strcmp(wert, "kitty") == 0) {
    *art = GrafikArt::Kitty;
  } else {
    return false;
  }
  return true;
}

FarbTiefe FarbTiefeFuer(const char* colorterm, int terminfo_farben) {
  if (colorterm &&
      (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
    return FarbTiefe::Echt;
  // Rounds down to the next depth: 88 colours give Sechzehn.
  if (terminfo_farben >= 256) return FarbTiefe::Index256;
  if (terminfo_farben >= 16) return FarbTiefe::Sechzehn;
  if (terminfo_farben >= 8) return FarbTiefe::Acht;
  return FarbTiefe::Keine;
}

bool FeineSymboleFuer(const char* term) {
  if (!term) return true;
  // linux and vt match as prefixes, so vt220 is caught too; ansi must match exactly.
  return std::strncmp(term, "linux", 5) != 0 && std::strncmp(term, "vt", 2) != 0 &&
         std::strcmp(term, "ansi") != 0;
}

}  // namespace kalmo::platform
