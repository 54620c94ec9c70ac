/*
 * Changes cells of the one shared text screen and marks it as changed. Fills, strings and frames
 * go through ZelleSetzen, which drops cells outside the screen, so a rectangle may hang over an
 * edge. Shadows write the attribute directly because the characters must stay. Saving and
 * restoring take the whole screen, so nested windows must be restored in the reverse order of
 * saving.
 */
#include "platform/menu/text_cells.h"

namespace kalmo::platform {
namespace {

bool ImSchirm(int spalte, int zeile) {
  return spalte >= 0 && spalte < TEXT_SPALTEN && zeile >= 0 && zeile < TEXT_ZEILEN;
}

}  // namespace

void ZelleSetzen(int spalte, int zeile, uint8_t zeichen, uint8_t attribut) {
  if (!ImSchirm(spalte, zeile)) return;
  TextBildschirm& s = TextSchirm();
  s.zellen[zeile][spalte] = {zeichen, attribut};
  s.geaendert = true;
}

void RechteckFuellen(int spalte, int zeile, int breite, int hoehe, uint8_t zeichen,
                     uint8_t attribut) {
  for (int z = zeile; z < zeile + hoehe; ++z)
    for (int s = spalte; s < spalte + breite; ++s) ZelleSetzen(s, z, zeichen, attribut);
}

// The count includes clipped characters: "abcde" from column 78 returns 5 although only columns 78
// and 79 change.
int TextSchreiben(int spalte, int zeile, const char* text, uint8_t attribut, int max_breite) {
  if (!text) return 0;
  int n = 0;
  for (; n < max_breite && text[n]; ++n)
    ZelleSetzen(spalte + n, zeile, static_cast<uint8_t>(text[n]), attribut);
  return n;
}

void RahmenZeichnen(int spalte, int zeile, int breite, int hoehe, uint8_t attribut) {
  // The corners need two columns and two rows. At exactly 2 by 2 the fill and both edge loops do
  // nothing.
  if (breite < 2 || hoehe < 2) return;
  int rechts = spalte + breite - 1;
  int unten = zeile + hoehe - 1;
  RechteckFuellen(spalte + 1, zeile + 1, breite - 2, hoehe - 2, ' ', attribut);
  for (int s = spalte + 1; s < rechts; ++s) {
    ZelleSetzen(s, zeile, ZCH_WAAGRECHT, attribut);
    ZelleSetzen(s, unten, ZCH_WAAGRECHT, attribut);
  }
  for (int z = zeile + 1; z < unten; ++z) {
    ZelleSetzen(spalte, z, ZCH_SENKRECHT, attribut);
    ZelleSetzen(rechts, z, ZCH_SENKRECHT, attribut);
  }
  ZelleSetzen(spalte, zeile, ZCH_OBEN_LINKS, attribut);
  ZelleSetzen(rechts, zeile, ZCH_OBEN_RECHTS, attribut);
  ZelleSetzen(spalte, unten, ZCH_UNTEN_LINKS, attribut);
  ZelleSetzen(rechts, unten, ZCH_UNTEN_RECHTS, attribut);
}

void SchattenZeichnen(int spalte, int zeile, int breite, int hoehe) {
  TextBildschirm& schirm = TextSchirm();
  auto dunkel = [&](int s, int z) {
    if (!ImSchirm(s, z)) return;
    schirm.zellen[z][s].attribut = ATTR_SCHATTEN;
    schirm.geaendert = true;
  };
  // For a window at column 10, row 5, 20 wide and 4 high, this darkens columns 30 and 31 in rows 6
  // to 9; the loop below adds columns 12 to 29 of row 9.
  for (int z = zeile + 1; z <= zeile + hoehe; ++z) {
    dunkel(spalte + breite, z);
    dunkel(spalte + breite + 1, z);
  }
  for (int s = spalte + 2; s < spalte + breite; ++s) dunkel(s, zeile + hoehe);
}

void SchirmSichern(SchirmKopie* kopie) {
  const TextBildschirm& s = TextSchirm();
  for (int z = 0; z < TEXT_ZEILEN; ++z)
    for (int sp = 0; sp < TEXT_SPALTEN; ++sp) kopie->zellen[z][sp] = s.zellen[z][sp];
  // The cursor's scan lines are not copied, so a shape set while the window is open outlasts the
  // restore.
  kopie->cursor_spalte = s.cursor_spalte;
  kopie->cursor_zeile = s.cursor_zeile;
  kopie->cursor_sichtbar = s.cursor_sichtbar;
}

void SchirmZurueck(const SchirmKopie& kopie) {
  TextBildschirm& s = TextSchirm();
  for (int z = 0; z < TEXT_ZEILEN; ++z)
    for (int sp = 0; sp < TEXT_SPALTEN; ++sp) s.zellen[z][sp] = kopie.zellen[z][sp];
  s.cursor_spalte = kopie.cursor_spalte;
  s.cursor_zeile = kopie.cursor_zeile;
  s.cursor_sichtbar = kopie.cursor_sichtbar;
  s.geaendert = true;
}

}  // namespace kalmo::platform
