/*
 * Keeps a copy of what the terminal shows and appends to a string the sequences that change it.
 * GlasFarbe first reduces RGB to the terminal's colours; the wanted cells must be built with the
 * same depth that Abgleichen gets. Text and image cells share one grid: Abgleichen prints the
 * text, and the image's sender reports it with BildGesendet. Every method that compares grids does
 * nothing when their sizes differ, so Groesse has to come first.
 */
#include "platform/display/terminal_cells.h"

#include <cstdio>

namespace kalmo::platform {
namespace {

// A cell whose state on the glass is unknown: it differs from every wanted one.
constexpr GlasZelle kUnbekannt{0, -2, -2};

// The ANSI colours in their own order (black, red, green, yellow, blue,
// magenta, cyan, white, then the bright ones) as a VGA shows them.
constexpr Farbe kAnsi[16] = {{0, 0, 0},     {170, 0, 0},    {0, 170, 0},    {170, 85, 0},
                             {0, 0, 170},   {170, 0, 170},  {0, 170, 170},  {170, 170, 170},
                             {85, 85, 85},  {255, 85, 85},  {85, 255, 85},  {255, 255, 85},
                             {85, 85, 255}, {255, 85, 255}, {85, 255, 255}, {255, 255, 255}};

// Squared distance; the root is not needed to compare.
long Abstand(Farbe a, Farbe b) {
  long dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// With 8 only the dark half of the table is searched. On a tie the lower number wins.
int NaechsteAnsi(Farbe f, int anzahl) {
  int beste = 0;
  for (int i = 1; i < anzahl; ++i)
    if (Abstand(f, kAnsi[i]) < Abstand(f, kAnsi[beste])) beste = i;
  return beste;
}

// xterm's 6x6x6 cube (16..231) and grey ramp (232..255); the first 16 differ
// from terminal to terminal and are left out.
int Naechste256(Farbe f) {
  // The cube's levels are 0, 95, 135, 175, 215 and 255, and the limits lie midway between them:
  // 114 gives level 1, 115 gives level 2.
  auto stufe = [](int v) { return v < 48 ? 0 : v < 115 ? 1 : (v - 35) / 40; };
  auto wert = [](int s) { return s == 0 ? 0 : 55 + 40 * s; };
  const int r = stufe(f.r), g = stufe(f.g), b = stufe(f.b);
  const Farbe wuerfel{static_cast<uint8_t>(wert(r)), static_cast<uint8_t>(wert(g)),
                      static_cast<uint8_t>(wert(b))};
  const int mittel = (f.r + f.g + f.b) / 3;
  // The ramp runs from 8 to 238 in steps of 10. A mean of 170 gives step 16, the grey 168.
  const int grau = mittel > 238 ? 23 : mittel < 8 ? 0 : (mittel - 3) / 10;
  const uint8_t gw = static_cast<uint8_t>(8 + 10 * grau);
  // For {170, 170, 170} the cube offers 175 at distance 75 and the ramp 168 at distance 12, so the
  // result is 248. A tie goes to the cube.
  if (Abstand(f, {gw, gw, gw}) < Abstand(f, wuerfel)) return 232 + grau;
  return 16 + 36 * r + 6 * g + b;
}

// Each piece starts with a semicolon because the caller has already written the reset "\x1b[0" in
// front of it.
void Farbfolge(std::string* aus, int32_t farbe, bool vorne, FarbTiefe tiefe) {
  char puffer[32];
  if (farbe < 0) {
    aus->append(vorne ? ";39" : ";49");
    return;
  }
  switch (tiefe) {
    case FarbTiefe::Echt:
      std::snprintf(puffer, sizeof puffer, ";%d;2;%d;%d;%d", vorne ? 38 : 48, (farbe >> 16) & 255,
                    (farbe >> 8) & 255, farbe & 255);
      break;
    case FarbTiefe::Index256:
      std::snprintf(puffer, sizeof puffer, ";%d;5;%d", vorne ? 38 : 48, farbe & 255);
      break;
    case FarbTiefe::Sechzehn:
    case FarbTiefe::Acht:
      std::snprintf(puffer, sizeof puffer, ";%d",
                    (farbe & 8 ? (vorne ? 90 : 100) : (vorne ? 30 : 40)) + (farbe & 7));
      break;
    case FarbTiefe::Keine:
      aus->append(vorne ? ";39" : ";49");
      return;
  }
  aus->append(puffer);
}

// The lead byte tells the length, each following byte carries six bits: U+2588 becomes E2 96 88.
void Utf8(std::string* aus, char32_t c) {
  if (c < 0x80) {
    aus->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    aus->push_back(static_cast<char>(0xC0 | (c >> 6)));
    aus->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    aus->push_back(static_cast<char>(0xE0 | (c >> 12)));
    aus->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    aus->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    aus->push_back(static_cast<char>(0xF0 | (c >> 18)));
    aus->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    aus->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    aus->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

int32_t GlasFarbe(Farbe f, FarbTiefe tiefe) {
  switch (tiefe) {
    case FarbTiefe::Echt:
      return (int32_t{f.r} << 16) | (int32_t{f.g} << 8) | f.b;
    case FarbTiefe::Index256:
      return Naechste256(f);
    case FarbTiefe::Sechzehn:
      return NaechsteAnsi(f, 16);
    case FarbTiefe::Acht:
      return NaechsteAnsi(f, 8);
    case FarbTiefe::Keine:
      break;
  }
  return kStandardFarbe;
}

void GlasAbgleich::Groesse(int spalten, int zeilen) {
  // A negative size counts as 0 and gives an empty grid.
  spalten_ = spalten > 0 ? spalten : 0;
  zeilen_ = zeilen > 0 ? zeilen : 0;
  ist_.assign(static_cast<size_t>(spalten_) * zeilen_, kUnbekannt);
}

void GlasAbgleich::Vergessen() {
  ist_.assign(ist_.size(), kUnbekannt);
}

void GlasAbgleich::Abgleichen(const std::vector<GlasZelle>& soll, FarbTiefe tiefe,
                              std::string* aus) {
  if (soll.size() != ist_.size()) return;
  // The pen starts unknown, so the first printed cell of each call sets its colours whatever was
  // sent before.
  bool stift_bekannt = false;
  int32_t vorne = 0, hinten = 0;
  int cursor_zeile = -1, cursor_spalte = -1;
  for (int r = 0; r < zeilen_; ++r) {
    for (int c = 0; c < spalten_; ++c) {
      const size_t i = static_cast<size_t>(r) * spalten_ + c;
      const GlasZelle& s = soll[i];
      // An unknown cell has the colours -2, which no wanted colour uses, so it is printed even if
      // a blank is wanted.
      if (s == ist_[i] || s.zeichen == kBildZeichen) continue;
      if (r != cursor_zeile || c != cursor_spalte) {
        char puffer[32];
        // Terminal positions count from 1: row 0, column 4 is sent as "1;5". A changed cell right
        // after it needs no move.
        std::snprintf(puffer, sizeof puffer, "\x1b[%d;%dH", r + 1, c + 1);
        aus->append(puffer);
      }
      if (!stift_bekannt || s.vorne != vorne || s.hinten != hinten) {
        // The reset clears other attributes as well, so both colours are stated again even if only
        // one changed.
        aus->append("\x1b[0");
        Farbfolge(aus, s.vorne, true, tiefe);
        Farbfolge(aus, s.hinten, false, tiefe);
        aus->push_back('m');
        stift_bekannt = true;
        vorne = s.vorne;
        hinten = s.hinten;
      }
      // A control character would act on the terminal instead of filling a cell, so a blank is
      // sent. The copy keeps the wanted character, or the cell would be sent again each time.
      Utf8(aus, s.zeichen < 0x20 ? U' ' : s.zeichen);
      ist_[i] = s;
      cursor_zeile = r;
      // After the last column the terminal's cursor waits at the edge: the
      // next cell always gets its own move.
      cursor_spalte = c + 1 < spalten_ ? c + 1 : -1;
    }
  }
  // Leaves the terminal in its own colours for whatever is written next.
  if (stift_bekannt) aus->append("\x1b[0m");
}

void GlasAbgleich::BildGesendet(int links, int oben, int breite, int hoehe) {
  for (int r = oben; r < oben + hoehe && r < zeilen_; ++r)
    for (int c = links; c < links + breite && c < spalten_; ++c)
      if (r >= 0 && c >= 0) ist_[static_cast<size_t>(r) * spalten_ + c] = {kBildZeichen, -2, -2};
}

void GlasAbgleich::LueckenLeeren(const std::vector<GlasZelle>& soll, std::string* aus) {
  if (soll.size() != ist_.size()) return;
  bool leer = false;
  for (int r = 0; r < zeilen_; ++r) {
    for (int c = 0; c < spalten_; ++c) {
      const size_t i = static_cast<size_t>(r) * spalten_ + c;
      if (soll[i].zeichen != kBildZeichen || ist_[i].zeichen == kBildZeichen) continue;
      // Nothing is known to stand here, so there is no text to remove.
      if (ist_[i] == kUnbekannt) continue;
      // Once before the first blank, so that all of them take the terminal's own background.
      if (!leer) aus->append("\x1b[0m");
      leer = true;
      char puffer[32];
      std::snprintf(puffer, sizeof puffer, "\x1b[%d;%dH ", r + 1, c + 1);
      aus->append(puffer);
      // Now a known blank, not an image: BildFehlt stays true until BildGesendet marks the cell.
      ist_[i] = GlasZelle{};
    }
  }
}

bool GlasAbgleich::BildFehlt(const std::vector<GlasZelle>& soll) const {
  if (soll.size() != ist_.size()) return false;
  // Unknown cells count as missing too, so after Groesse or Vergessen any wanted image cell gives
  // true.
  for (size_t i = 0; i < soll.size(); ++i)
    if (soll[i].zeichen == kBildZeichen && ist_[i].zeichen != kBildZeichen) return true;
  return false;
}

}  // namespace kalmo::platform
