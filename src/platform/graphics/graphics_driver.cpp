// The graphics kit's driver files and settings. A driver file is text:
//   KALMO-GRAFIKTREIBER 1
//   BREITE 640
//   HOEHE 480
//   FARBEN 16
//   KLASSE 6
// one setting a line, each exactly once, "#" starts a comment line.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/graphics/graphics_errors.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/graphics/graphics_kit_state.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/os/dos_path.h"

namespace kalmo::platform {
namespace {

constexpr size_t kMaxTreiberBytes = 4096;

// -1 means not yet given. ZahlLesen takes digits only, so no file can set that value itself.
struct TreiberWerte {
  int breite = -1, hoehe = -1, farben = -1, klasse = -1;
};

// At most six digits keep atoi well inside the range of int. A sign, a blank or an empty text is
// refused.
bool ZahlLesen(const std::string& s, int* wert) {
  if (s.empty() || s.size() > 6) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  *wert = std::atoi(s.c_str());
  return true;
}

// Makes the keywords independent of case: "breite 640" works like "BREITE 640".
std::string Gross(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// False for anything that is not a complete, consistent driver file.
bool TreiberLesen(const std::string& text, TreiberWerte* w) {
  bool kopf = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t ende = text.find('\n', pos);
    if (ende == std::string::npos) ende = text.size();
    std::string zeile = text.substr(pos, ende - pos);
    pos = ende + 1;
    if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
    size_t a = zeile.find_first_not_of(" \t");
    if (a == std::string::npos || zeile[a] == '#') continue;
    size_t b = zeile.find_first_of(" \t", a);
    // A word with nothing after it is an error, not an empty setting.
    if (b == std::string::npos) return false;
    std::string wort = Gross(zeile.substr(a, b - a));
    size_t c = zeile.find_first_not_of(" \t", b);
    size_t d = c == std::string::npos ? std::string::npos : zeile.find_last_not_of(" \t");
    std::string wert_text = c == std::string::npos ? "" : zeile.substr(c, d - c + 1);
    // The first line that is neither blank nor a comment has to be the header with version 1;
    // settings before it are refused.
    if (!kopf) {
      if (wort != "KALMO-GRAFIKTREIBER" || wert_text != "1") return false;
      kopf = true;
      continue;
    }
    int wert;
    if (!ZahlLesen(wert_text, &wert)) return false;
    int* ziel = wort == "BREITE"   ? &w->breite
                : wort == "HOEHE"  ? &w->hoehe
                : wort == "FARBEN" ? &w->farben
                : wort == "KLASSE" ? &w->klasse
                                   : nullptr;
    // Unknown keywords and a second value for the same setting both end the reading.
    if (!ziel || *ziel != -1) return false;
    *ziel = wert;
  }
  if (!kopf) return false;
  // These range checks also catch a setting that never came, since it is still -1.
  if (w->breite < 16 || w->breite > 4096 || w->hoehe < 16 || w->hoehe > 4096) return false;
  if (w->farben != 2 && w->farben != 16 && w->farben != 256) return false;
  if (w->klasse < 0 || w->klasse > 10) return false;
  // Four planes hold 16 colours; one byte per pixel is the 256-colour layout.
  if ((w->klasse == 6 || w->klasse == 7) && w->farben > 16) return false;
  // Classes 8 to 10 demand exactly 256 colours, 6 and 7 allow 2 or 16, and 0 to 5 take any of the
  // three counts.
  if (w->klasse >= 8 && w->farben != 256) return false;
  return true;
}

}  // namespace

// The one state shared by all kit calls, created at the first use.
KitZustand& Kit() {
  static KitZustand zustand;
  return zustand;
}

}  // namespace kalmo::platform

namespace kalmo {

using platform::Kit;
using platform::KitFehler;

// Returns 0 on success, -2 when the driver file is missing, too long or wrong, and -1 when there
// is no memory for the screen.
int installiere(const char* treiber_datei) {
  FILE* f = treiber_datei ? platform::DateiOeffnen(treiber_datei, "rb") : nullptr;
  if (!f) return -2;
  // One byte more than allowed is asked for, so that a file of exactly 4096 bytes can be told from
  // a longer one.
  std::string text(platform::kMaxTreiberBytes + 1, '\0');
  size_t n = std::fread(text.data(), 1, text.size(), f);
  std::fclose(f);
  if (n > platform::kMaxTreiberBytes) return -2;
  text.resize(n);
  platform::TreiberWerte w;
  if (!platform::TreiberLesen(text, &w)) return -2;
  try {
    platform::GrafikSchirm().Einrichten(w.breite, w.hoehe);
    platform::ZeichenVergessen();
  } catch (const std::bad_alloc&) {
    return -1;
  }
  // The settings change only once the screen is set up, so a failure above leaves them untouched.
  // From here everything returns to its start value, including a pending error number.
  auto& k = Kit();
  k.installiert = true;
  k.breite = w.breite;
  k.hoehe = w.hoehe;
  k.farben = w.farben;
  k.klasse = w.klasse;
  k.fehler = 0;
  // The highest colour index: 15 with 16 colours.
  k.farbe = w.farben - 1;
  k.system = 0;
  k.bereich_x1 = 0;
  k.bereich_y1 = 0;
  // The drawing area's limits are inclusive, hence the - 1.
  k.bereich_x2 = w.breite - 1;
  k.bereich_y2 = w.hoehe - 1;
  k.versatz_x = k.versatz_y = 0;
  k.vergroesserung_x = k.vergroesserung_y = 1;
  k.darstellung_a = 1;
  k.darstellung_b = 0;
  k.deckung = 0;
  k.cursor_x = k.cursor_y = 0;
  k.aktiv = 0;
  k.konvertierung = false;
  return 0;
}

// Clears only the flag; size, colours and class stay readable through the functions below.
void deinstalliere() {
  Kit().installiert = false;
}

int maxbreite() {
  return Kit().breite - 1;
}
int maxhoehe() {
  return Kit().hoehe - 1;
}
int maxfarbe() {
  return Kit().farben - 1;
}
int treiberindex() {
  return Kit().klasse;
}

// Reading the number does not clear it; it stays until fehlerruecksetzen or a successful
// installiere.
int fehlerrueckgabe() {
  return Kit().fehler;
}
void fehlerruecksetzen() {
  Kit().fehler = 0;
}

// A refused colour leaves the current one in force.
void setzefarbe(int farbe) {
  if (farbe < 0 || farbe > maxfarbe()) return KitFehler(GFX_FARBE_UNGUELTIG);
  Kit().farbe = farbe;
}

void setzekoordinatensystem(int system) {
  if (system != 0 && system != 1) return KitFehler(GFX_KOORDINATENSYSTEM);
  Kit().system = system;
}

// The corners may come in either order, as they are sorted after the conversion to device rows.
// The area is then cut to the screen: on 640 pixels, x from 600 to 700 becomes 600 to 639.
void setzezeichenbereich(int x1, int y1, int x2, int y2) {
  auto& k = Kit();
  int z1 = platform::GeraeteZeile(y1), z2 = platform::GeraeteZeile(y2);
  int l = std::min(x1, x2), r = std::max(x1, x2);
  int o = std::min(z1, z2), u = std::max(z1, z2);
  l = std::max(l, 0);
  o = std::max(o, 0);
  r = std::min(r, k.breite - 1);
  u = std::min(u, k.hoehe - 1);
  // An area wholly off the screen turns inside out when cut, as 700 to 800 becomes 700 to 639. The
  // former area then stays.
  if (l > r || o > u) return KitFehler(GFX_ZEICHENBEREICH);
  k.bereich_x1 = l;
  k.bereich_y1 = o;
  k.bereich_x2 = r;
  k.bereich_y2 = u;
}

// Stores an offset only; the limits of the drawing area do not move.
void skalierezeichenbereich(int dx, int dy) {
  Kit().versatz_x = dx;
  Kit().versatz_y = dy;
}

}  // namespace kalmo
