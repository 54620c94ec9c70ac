/*
 * Parses console font data into a PsfSchrift: fixed-size bitmaps plus a map from characters to
 * glyph indices. PsfDateiLesen collects the file's bytes, unpacked where needed, and hands them to
 * PsfLesen, which tells the two versions apart by their first bytes, checks the sizes against the
 * buffer and copies the bitmaps. If the header announces a character table, UnicodeV1 or UnicodeV2
 * walks it glyph by glyph and fills the map through Zuordnen.
 */
#include "platform/graphics/psf_font.h"

#include <zlib.h>

#include <cstring>

namespace kalmo::platform {
namespace {

// The casts come before the shifts because a byte of 0x80 or more shifted by 24 would not fit a
// signed int.
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void Zuordnen(PsfSchrift* s, char32_t u, int glyphe) {
  // emplace leaves an existing entry alone, so the lowest glyph index wins when several glyphs
  // list the same character.
  s->unicode.emplace(u, glyphe);
}

// Version 1: entries of 16-bit values per glyph, 0xFFFF ends a glyph's entry,
// 0xFFFE starts combining sequences (skipped).
void UnicodeV1(const uint8_t* p, const uint8_t* ende, PsfSchrift* s) {
  for (int g = 0; g < s->anzahl && p + 1 < ende; ++g) {
    bool sequenz = false;
    while (p + 1 < ende) {
      uint16_t v = static_cast<uint16_t>(p[0] | p[1] << 8);
      p += 2;
      if (v == 0xFFFF) break;
      if (v == 0xFFFE) sequenz = true;
      if (!sequenz) Zuordnen(s, v, g);
    }
  }
}

// Version 2: UTF-8 strings per glyph, 0xFF ends a glyph's entry, 0xFE starts
// combining sequences (skipped).
void UnicodeV2(const uint8_t* p, const uint8_t* ende, PsfSchrift* s) {
  for (int g = 0; g < s->anzahl && p < ende; ++g) {
    bool sequenz = false;
    while (p < ende && *p != 0xFF) {
      if (*p == 0xFE) {
        sequenz = true;
        ++p;
        continue;
      }
      int n = *p < 0x80 ? 1 : (*p & 0xE0) == 0xC0 ? 2 : (*p & 0xF0) == 0xE0 ? 3 : 4;
      char32_t u = n == 1 ? *p : n == 2 ? (*p & 0x1F) : n == 3 ? (*p & 0x0F) : (*p & 0x07);
      // A character cut off by the end stops the table; the mappings made so far stay and the font
      // still loads.
      if (p + n > ende) return;
      // E2 94 80 starts as 2, becomes 0x94 with the second byte and 0x2500 with the third.
      for (int k = 1; k < n; ++k) u = (u << 6) | (p[k] & 0x3F);
      p += n;
      if (!sequenz) Zuordnen(s, u, g);
    }
    if (p < ende) ++p;
  }
}

}  // namespace

bool PsfLesen(const uint8_t* daten, size_t laenge, PsfSchrift* schrift) {
  // Filled locally and moved out at the end, so a failure leaves the caller's font untouched.
  PsfSchrift s;
  const uint8_t* ende = daten + laenge;
  const uint8_t* tabelle = nullptr;
  bool v2 = false;
  if (laenge >= 4 && daten[0] == 0x36 && daten[1] == 0x04) {
    s.anzahl = (daten[2] & 0x01) ? 512 : 256;
    s.breite = 8;
    s.hoehe = daten[3];
    // One byte per row at 8 pixels: 256 glyphs of 16 rows take 4096 bytes, so a table would start
    // at offset 4100.
    s.bytes_pro_glyphe = s.hoehe;
    size_t groesse = static_cast<size_t>(s.anzahl) * s.bytes_pro_glyphe;
    if (s.hoehe == 0 || 4 + groesse > laenge) return false;
    s.bitmaps.assign(daten + 4, daten + 4 + groesse);
    if (daten[2] & 0x06) tabelle = daten + 4 + groesse;
  } else if (laenge >= 32 && Le32(daten) == 0x864AB572u) {
    uint32_t kopf = Le32(daten + 8), flags = Le32(daten + 12), anzahl = Le32(daten + 16),
             groesse = Le32(daten + 20), hoehe = Le32(daten + 24), breite = Le32(daten + 28);
    if (anzahl == 0 || anzahl > 65536 || hoehe == 0 || hoehe > 64 || breite == 0 || breite > 64 ||
        groesse != hoehe * ((breite + 7) / 8) || kopf < 32 || kopf > laenge) {
      return false;
    }
    uint64_t alle = static_cast<uint64_t>(anzahl) * groesse;
    // kopf is at most laenge here, so the subtraction cannot wrap.
    if (alle > laenge - kopf) return false;
    s.anzahl = static_cast<int>(anzahl);
    s.breite = static_cast<int>(breite);
    s.hoehe = static_cast<int>(hoehe);
    s.bytes_pro_glyphe = static_cast<int>(groesse);
    s.bitmaps.assign(daten + kopf, daten + kopf + alle);
    if (flags & 1) tabelle = daten + kopf + alle;
    v2 = true;
  } else {
    return false;
  }
  if (s.breite > 8 * 8 || s.ZeilenBytes() * s.hoehe != s.bytes_pro_glyphe) return false;
  if (tabelle) {
    if (v2) {
      UnicodeV2(tabelle, ende, &s);
    } else {
      UnicodeV1(tabelle, ende, &s);
    }
  }
  *schrift = std::move(s);
  return true;
}

bool PsfDateiLesen(const std::string& pfad, PsfSchrift* schrift) {
  gzFile f = gzopen(pfad.c_str(), "rb");  // reads plain files too
  if (!f) return false;
  std::vector<uint8_t> daten;
  uint8_t puffer[16384];
  int n;
  while ((n = gzread(f, puffer, sizeof puffer)) > 0) {
    daten.insert(daten.end(), puffer, puffer + n);
    // Counts unpacked bytes, so a small compressed file cannot grow the buffer far past the limit.
    if (daten.size() > PSF_MAX_BYTES) {
      gzclose(f);
      return false;
    }
  }
  gzclose(f);
  if (n < 0) return false;
  return PsfLesen(daten.data(), daten.size(), schrift);
}

}  // namespace kalmo::platform
