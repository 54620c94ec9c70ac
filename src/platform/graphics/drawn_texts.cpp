#include "platform/graphics/drawn_texts.h"

#include <algorithm>
#include <array>

namespace kalmo::platform {
namespace {

// The characters in slots; a slot that is free again takes the next one.
// Each carries its place in the drawing order.
struct Eintrag {
  GezeichnetesZeichen z;
  uint64_t folge = 0;
  bool lebt = false;
};

// Buckets of 64x32 pixels over the screen: each holds the living entries
// whose cell touches it, so that a drawing looks only at the characters near
// it (every character drawn asks what it covers). Places beyond the grid
// share its edge buckets.
constexpr int kFachBreite = 64, kFachHoehe = 32;
constexpr int kFaecher = 64;

bool aufzeichnen = false;
std::vector<Eintrag> eintraege;
std::vector<uint32_t> frei;
std::array<std::vector<uint32_t>, kFaecher * kFaecher> faecher;
size_t lebende = 0;
uint64_t folge = 0;
uint64_t stand = 0;
std::vector<GezeichnetesZeichen> ansicht;
uint64_t ansicht_stand = ~uint64_t{0};

int Fach(int v, int groesse) {
  return std::clamp(v < 0 ? -1 : v / groesse, 0, kFaecher - 1);
}

template <typename F>
void FuerFaecher(int x1, int y1, int x2, int y2, F f) {
  for (int fy = Fach(y1, kFachHoehe); fy <= Fach(y2, kFachHoehe); ++fy)
    for (int fx = Fach(x1, kFachBreite); fx <= Fach(x2, kFachBreite); ++fx)
      f(faecher[static_cast<size_t>(fy) * kFaecher + fx]);
}

void Anhaengen(const GezeichnetesZeichen& z) {
  uint32_t i;
  if (frei.empty()) {
    i = static_cast<uint32_t>(eintraege.size());
    eintraege.emplace_back();
  } else {
    i = frei.back();
    frei.pop_back();
  }
  eintraege[i] = {z, folge++, true};
  ++lebende;
  FuerFaecher(z.x, z.y, z.x + z.breite - 1, z.y + z.hoehe - 1,
              [i](std::vector<uint32_t>& fach) { fach.push_back(i); });
}

bool Frueher(uint32_t a, uint32_t b) {
  return eintraege[a].folge < eintraege[b].folge;
}

// The entries touching the rectangle, an entry in several buckets as often;
// in drawing order when asked. The result is valid until the next call;
// removing entries leaves it as it is.
const std::vector<uint32_t>& Treffer(int x1, int y1, int x2, int y2, bool geordnet) {
  static std::vector<uint32_t> t;
  t.clear();
  FuerFaecher(x1, y1, x2, y2, [&](const std::vector<uint32_t>& fach) {
    for (uint32_t i : fach)
      if (eintraege[i].z.Ueberlappt(x1, y1, x2, y2)) t.push_back(i);
  });
  if (geordnet && t.size() > 1) {
    std::sort(t.begin(), t.end(), Frueher);
    t.erase(std::unique(t.begin(), t.end()), t.end());
  }
  return t;
}

void Entfernen(uint32_t i) {
  eintraege[i].lebt = false;
  --lebende;
  frei.push_back(i);
  const GezeichnetesZeichen& z = eintraege[i].z;
  FuerFaecher(z.x, z.y, z.x + z.breite - 1, z.y + z.hoehe - 1, [i](std::vector<uint32_t>& fach) {
    auto it = std::find(fach.begin(), fach.end(), i);
    if (it == fach.end()) return;
    *it = fach.back();
    fach.pop_back();
  });
}

bool Gleich(const GezeichnetesZeichen& a, const GezeichnetesZeichen& b) {
  return a.zeichen == b.zeichen && a.farbe == b.farbe && a.modus == b.modus && a.x == b.x &&
         a.y == b.y && a.breite == b.breite && a.hoehe == b.hoehe;
}

}  // namespace

void TexteAufzeichnen(bool an) {
  if (!an) ZeichenVergessen();
  aufzeichnen = an;
}

const std::vector<GezeichnetesZeichen>& GezeichneteZeichen() {
  if (ansicht_stand != stand) {
    std::vector<uint32_t> reihe;
    for (uint32_t i = 0; i < eintraege.size(); ++i)
      if (eintraege[i].lebt) reihe.push_back(i);
    std::sort(reihe.begin(), reihe.end(), Frueher);
    ansicht.clear();
    for (uint32_t i : reihe) ansicht.push_back(eintraege[i].z);
    ansicht_stand = stand;
  }
  return ansicht;
}

uint64_t GezeichneteZeichenStand() {
  return stand;
}

void ZeichenAufzeichnen(const GezeichnetesZeichen* zeile, size_t n) {
  if (n == 0 || !aufzeichnen) return;
  ++stand;
  if (zeile[0].modus == 2) {
    // Toggling: the same character drawn again at the same place restores the
    // pixels under it, so the latest such entry goes; other characters under
    // a toggled one come back with it and therefore stay.
    for (size_t k = 0; k < n; ++k) {
      const GezeichnetesZeichen& z = zeile[k];
      const std::vector<uint32_t>& t =
          Treffer(z.x, z.y, z.x + z.breite - 1, z.y + z.hoehe - 1, true);
      auto gleich =
          std::find_if(t.rbegin(), t.rend(), [&](uint32_t i) { return Gleich(eintraege[i].z, z); });
      if (gleich != t.rend()) {
        Entfernen(*gleich);
      } else {
        Anhaengen(z);
      }
    }
    return;
  }
  // A whole cell (mode 0) replaces what was under it; a glyph drawn over
  // another one leaves neither readable, the newer one is the text there.
  // The characters of a line lie side by side: what they cover is one
  // rectangle. A blank in a mode that sets only the glyph's pixels changes
  // nothing, and a blank cell needs no text over it.
  auto sichtbar = [](uint8_t c) { return c != ' ' && c != 0 && c != 0xFF; };
  const GezeichnetesZeichen& a = zeile[0];
  const int x2 = zeile[n - 1].x + zeile[n - 1].breite - 1, y2 = a.y + a.hoehe - 1;
  const std::vector<uint32_t>& t = Treffer(a.x, a.y, x2, y2, false);
  // Mostly a line is drawn again where it stood (a value of the cycle): when
  // everything it covers lies exactly in its cells, those entries take the
  // new characters in place.
  static std::vector<int64_t> an_stelle;
  an_stelle.assign(n, -1);
  bool deckungsgleich = true;
  for (uint32_t i : t) {
    const GezeichnetesZeichen& z = eintraege[i].z;
    const int d = z.x - a.x;
    if (z.y != a.y || z.breite != a.breite || z.hoehe != a.hoehe || d % a.breite != 0 ||
        static_cast<size_t>(d / a.breite) >= n || zeile[d / a.breite].x != z.x) {
      deckungsgleich = false;
      break;
    }
    an_stelle[static_cast<size_t>(d / a.breite)] = i;
  }
  if (!deckungsgleich) {
    for (uint32_t i : t)
      if (eintraege[i].lebt) Entfernen(i);
    an_stelle.assign(n, -1);
  }
  for (size_t k = 0; k < n; ++k) {
    const int64_t i = an_stelle[k];
    if (i < 0) {
      if (sichtbar(zeile[k].zeichen)) Anhaengen(zeile[k]);
    } else if (sichtbar(zeile[k].zeichen)) {
      eintraege[static_cast<size_t>(i)].z = zeile[k];
      eintraege[static_cast<size_t>(i)].folge = folge++;
    } else {
      Entfernen(static_cast<uint32_t>(i));
    }
  }
}

void ZeichenUeberdeckt(int x1, int y1, int x2, int y2) {
  if (lebende == 0) return;
  const std::vector<uint32_t>& t = Treffer(x1, y1, x2, y2, false);
  if (t.empty()) return;
  for (uint32_t i : t)
    if (eintraege[i].lebt) Entfernen(i);
  ++stand;
}

std::vector<GezeichnetesZeichen> ZeichenIm(int x1, int y1, int x2, int y2) {
  std::vector<GezeichnetesZeichen> ergebnis;
  if (lebende == 0) return ergebnis;
  for (uint32_t i : Treffer(x1, y1, x2, y2, true)) {
    GezeichnetesZeichen r = eintraege[i].z;
    r.x -= x1;
    r.y -= y1;
    r.zeilen_x -= x1;
    ergebnis.push_back(r);
  }
  return ergebnis;
}

void ZeichenEinsetzen(const std::vector<GezeichnetesZeichen>& gespeichert, int dx, int dy) {
  for (GezeichnetesZeichen z : gespeichert) {
    z.x += dx;
    z.y += dy;
    z.zeilen_x += dx;
    Anhaengen(z);
  }
  if (!gespeichert.empty()) ++stand;
}

void ZeichenVergessen() {
  if (eintraege.empty()) return;
  eintraege.clear();
  frei.clear();
  for (auto& fach : faecher) fach.clear();
  lebende = 0;
  ++stand;
}

}  // namespace kalmo::platform
