/*
 * Finds which parts of the screen differ from the previous call and returns them as a short list
 * of rectangles. Graphics and text each keep a copy of what was last reported, mark the differing
 * cells in a shared buffer and let one function merge the marks. Reporting also updates the copy,
 * so a change is returned once and the caller has to draw it. An unchanged screen gives an empty
 * list.
 */
#include "platform/display/screen_changes.h"

#include <cstdint>
#include <cstring>

namespace kalmo::platform {

// Sweeps the rows from the top, extending open rectangles downwards. Marks must be exactly 1,
// because the search for a row worth scanning looks for that byte.
void MarkierteRechtecke(const std::vector<uint8_t>& markiert, int spalten, int zeilen, int luecke,
                        std::vector<Rechteck>* aus) {
  aus->clear();
  // aus[offen_ab..] end at the row above and may grow by this one.
  size_t offen_ab = 0;
  std::vector<Rechteck> gewachsen;
  for (int z = 0; z < zeilen; ++z) {
    const uint8_t* reihe = markiert.data() + static_cast<size_t>(z) * spalten;
    gewachsen.clear();
    if (std::memchr(reihe, 1, static_cast<size_t>(spalten))) {
      for (int s = 0; s < spalten;) {
        if (!reihe[s]) {
          ++s;
          continue;
        }
        // A run, with gaps of up to luecke unmarked cells inside it.
        int e = s + 1;
        // The limit moves along with e: with luecke 2, marks at 0 and 3 form one run of width 4,
        // while marks at 0 and 4 stay apart.
        for (int weiter = e; weiter < spalten && weiter <= e + luecke; ++weiter) {
          if (reihe[weiter]) e = weiter + 1;
        }
        Rechteck lauf{s, z, e - s, 1};
        // Every rectangle above or of this row that the run touches joins it.
        auto aufnehmen = [&](std::vector<Rechteck>& liste, size_t ab) {
          for (size_t i = ab; i < liste.size();) {
            const Rechteck& r = liste[i];
            if (r.x < lauf.x + lauf.w && lauf.x < r.x + r.w) {
              const int x1 = r.x < lauf.x ? r.x : lauf.x;
              const int x2 = r.x + r.w > lauf.x + lauf.w ? r.x + r.w : lauf.x + lauf.w;
              const int y1 = r.y < lauf.y ? r.y : lauf.y;
              lauf = {x1, y1, x2 - x1, z + 1 - y1};
              liste.erase(liste.begin() + static_cast<long>(i));
            } else {
              ++i;
            }
          }
        };
        aufnehmen(*aus, offen_ab);
        // An earlier run of this row may have widened by absorbing a rectangle above. If that one
        // spans 0 to 10 and the row has runs at 0 and 8, the second run finds it here.
        aufnehmen(gewachsen, 0);
        gewachsen.push_back(lauf);
        s = e;
      }
    }
    // What did not grow is closed; the grown ones are the open ones now.
    offen_ab = aus->size();
    aus->insert(aus->end(), gewachsen.begin(), gewachsen.end());
  }
}

// The copies stay but no longer count, so the next call in either mode reports the whole screen.
void SchirmAenderungen::Vergessen() {
  grafik_gueltig_ = false;
  text_gueltig_ = false;
}

void SchirmAenderungen::Grafik(const GrafikBildschirm& g, std::vector<Rechteck>* aus) {
  const int w = g.breite, h = g.hoehe;
  const size_t n = static_cast<size_t>(w) * h;
  // A new palette recolours pixels whose bytes are unchanged, so comparing pixels alone would miss
  // it.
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
  const int spalten = (w + KACHEL - 1) / KACHEL;
  markiert_.assign(static_cast<size_t>(spalten) * h, 0);
  for (int y = 0; y < h; ++y) {
    const uint8_t* neu = g.pixel.data() + static_cast<size_t>(y) * w;
    uint8_t* alt = pixel_.data() + static_cast<size_t>(y) * w;
    if (std::memcmp(neu, alt, static_cast<size_t>(w)) == 0) continue;
    uint8_t* marke = markiert_.data() + static_cast<size_t>(y) * spalten;
    int x = 0;
    for (; x + KACHEL <= w; x += KACHEL) {
      // Each step compares eight bytes, so KACHEL must not exceed 8 or pixels would go unchecked.
      uint64_t a, b;
      std::memcpy(&a, neu + x, sizeof a);
      std::memcpy(&b, alt + x, sizeof b);
      marke[x / KACHEL] = a != b;
    }
    if (x < w) marke[x / KACHEL] = std::memcmp(neu + x, alt + x, static_cast<size_t>(w - x)) != 0;
    std::memcpy(alt, neu, static_cast<size_t>(w));
  }
  MarkierteRechtecke(markiert_, spalten, h, LUECKE, aus);
  for (Rechteck& r : *aus) {
    r.x *= KACHEL;
    // The last tile may be partial: with KACHEL 8 and w 20, tile 2 starts at 16 and is cut to
    // width 4.
    r.w = r.x + r.w * KACHEL > w ? w - r.x : r.w * KACHEL;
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
  // A cursor outside the screen would index beyond the cells. A moved cursor changes two cells,
  // the one it left and the one it entered.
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
  MarkierteRechtecke(markiert_, TEXT_SPALTEN, TEXT_ZEILEN, 0, aus);
}

}  // namespace kalmo::platform
