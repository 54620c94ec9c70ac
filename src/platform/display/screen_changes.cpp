#include "platform/display/screen_changes.h"

#include <cstring>

namespace kalmo::platform {

void MarkierteRechtecke(const std::vector<uint8_t>& markiert, int spalten, int zeilen,
                        std::vector<Rechteck>* aus) {
  aus->clear();
  // The rectangles that end at the row above and may grow by this one.
  size_t offen_ab = 0;
  for (int z = 0; z < zeilen; ++z) {
    const size_t erste_dieser_zeile = aus->size();
    const uint8_t* reihe = markiert.data() + static_cast<size_t>(z) * spalten;
    for (int s = 0; s < spalten;) {
      if (!reihe[s]) {
        ++s;
        continue;
      }
      int e = s;
      while (e < spalten && reihe[e]) ++e;
      bool verlaengert = false;
      for (size_t i = offen_ab; i < erste_dieser_zeile; ++i) {
        Rechteck& r = (*aus)[i];
        if (r.x == s && r.w == e - s && r.y + r.h == z) {
          ++r.h;
          verlaengert = true;
          break;
        }
      }
      if (!verlaengert) aus->push_back({s, z, e - s, 1});
      s = e;
    }
    // Rectangles not grown by this row are closed; the grown ones move
    // behind the new ones so that the open ones stay together at the end.
    std::vector<Rechteck> offen;
    std::vector<Rechteck> geschlossen;
    for (size_t i = offen_ab; i < aus->size(); ++i) {
      const Rechteck& r = (*aus)[i];
      (r.y + r.h == z + 1 ? offen : geschlossen).push_back(r);
    }
    aus->resize(offen_ab);
    aus->insert(aus->end(), geschlossen.begin(), geschlossen.end());
    offen_ab = aus->size();
    aus->insert(aus->end(), offen.begin(), offen.end());
  }
}

void SchirmAenderungen::Vergessen() {
  grafik_gueltig_ = false;
  text_gueltig_ = false;
}

void SchirmAenderungen::Grafik(const GrafikBildschirm& g, std::vector<Rechteck>* aus) {
  const int w = g.breite, h = g.hoehe;
  const size_t n = static_cast<size_t>(w) * h;
  if (!grafik_gueltig_ || w != breite_ || h != hoehe_ || pixel_.size() != n ||
      std::memcmp(palette_, g.palette, sizeof palette_) != 0) {
    pixel_.assign(g.pixel.begin(), g.pixel.begin() + static_cast<long>(n));
    std::memcpy(palette_, g.palette, sizeof palette_);
    breite_ = w;
    hoehe_ = h;
    grafik_gueltig_ = true;
    aus->assign(1, Rechteck{0, 0, w, h});
    return;
  }
  const int spalten = (w + KACHEL - 1) / KACHEL, zeilen = (h + KACHEL - 1) / KACHEL;
  markiert_.assign(static_cast<size_t>(spalten) * zeilen, 0);
  for (int y = 0; y < h; ++y) {
    const uint8_t* neu = g.pixel.data() + static_cast<size_t>(y) * w;
    uint8_t* alt = pixel_.data() + static_cast<size_t>(y) * w;
    if (std::memcmp(neu, alt, static_cast<size_t>(w)) == 0) continue;
    uint8_t* marke = markiert_.data() + static_cast<size_t>(y / KACHEL) * spalten;
    for (int x = 0; x < w; x += KACHEL) {
      const size_t laenge = static_cast<size_t>(w - x < KACHEL ? w - x : KACHEL);
      if (std::memcmp(neu + x, alt + x, laenge) != 0) marke[x / KACHEL] = 1;
    }
    std::memcpy(alt, neu, static_cast<size_t>(w));
  }
  MarkierteRechtecke(markiert_, spalten, zeilen, aus);
  for (Rechteck& r : *aus) {
    r.x *= KACHEL;
    r.y *= KACHEL;
    r.w = (r.x + r.w * KACHEL > w ? w - r.x : r.w * KACHEL);
    r.h = (r.y + r.h * KACHEL > h ? h - r.y : r.h * KACHEL);
  }
}

void SchirmAenderungen::Text(const TextBildschirm& s, const TextZeiger& zeiger,
                             std::vector<Rechteck>* aus) {
  const size_t n = static_cast<size_t>(TEXT_SPALTEN) * TEXT_ZEILEN;
  std::vector<uint32_t> jetzt(n);
  for (int z = 0; z < TEXT_ZEILEN; ++z) {
    for (int sp = 0; sp < TEXT_SPALTEN; ++sp) {
      const TextZelle c = ZelleMitZeiger(s, sp, z, zeiger);
      jetzt[static_cast<size_t>(z) * TEXT_SPALTEN + sp] = c.zeichen | uint32_t{c.attribut} << 8;
    }
  }
  if (s.cursor_sichtbar && s.cursor_zeile >= 0 && s.cursor_zeile < TEXT_ZEILEN &&
      s.cursor_spalte >= 0 && s.cursor_spalte < TEXT_SPALTEN) {
    // The cursor's shape belongs to its cell: a new shape redraws the cell.
    jetzt[static_cast<size_t>(s.cursor_zeile) * TEXT_SPALTEN + s.cursor_spalte] |=
        1u << 16 | (static_cast<uint32_t>(s.cursor_erste) & 0x1F) << 17 |
        (static_cast<uint32_t>(s.cursor_letzte) & 0x1F) << 22;
  }
  if (!text_gueltig_ || zellen_.size() != n) {
    zellen_ = std::move(jetzt);
    text_gueltig_ = true;
    aus->assign(1, Rechteck{0, 0, TEXT_SPALTEN, TEXT_ZEILEN});
    return;
  }
  markiert_.assign(n, 0);
  for (size_t i = 0; i < n; ++i) markiert_[i] = jetzt[i] != zellen_[i];
  zellen_ = std::move(jetzt);
  MarkierteRechtecke(markiert_, TEXT_SPALTEN, TEXT_ZEILEN, aus);
}

}  // namespace kalmo::platform
