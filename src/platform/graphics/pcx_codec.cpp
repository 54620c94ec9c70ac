#include "platform/graphics/pcx_codec.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/graphics/graphics_errors.h"

namespace kalmo::platform {
namespace {

constexpr size_t kKopf = 128;
constexpr size_t kPaletteEnde = 769;  // 0x0C and 256 RGB triples
constexpr size_t kLaufMax = 64;       // a run's count has six bits

int Wort(const uint8_t* d, size_t i) {
  return d[i] | (d[i + 1] << 8);
}

void WortSetzen(std::vector<uint8_t>& d, size_t i, int w) {
  d[i] = static_cast<uint8_t>(w & 0xFF);
  d[i + 1] = static_cast<uint8_t>((w >> 8) & 0xFF);
}

// Run-length coding of one plane line; runs never cross lines.
void ZeileKodieren(const uint8_t* z, int n, std::vector<uint8_t>& aus) {
  int i = 0;
  while (i < n) {
    uint8_t b = z[i];
    int lauf = 1;
    while (i + lauf < n && lauf < 63 && z[i + lauf] == b) ++lauf;
    if (lauf > 1 || (b & 0xC0) == 0xC0) aus.push_back(static_cast<uint8_t>(0xC0 | lauf));
    aus.push_back(b);
    i += lauf;
  }
}

static_assert(std::endian::native == std::endian::little, "pixel groups are stored as words");

// Eight pixels of one plane byte, the high bit first, each 0 or 1, as the
// eight bytes of a word in memory order.
struct BitTabelle {
  uint64_t acht[256];
  constexpr BitTabelle() : acht() {
    for (int b = 0; b < 256; ++b) {
      uint64_t w = 0;
      for (int k = 0; k < 8; ++k) w |= uint64_t((b >> (7 - k)) & 1) << (8 * k);
      acht[b] = w;
    }
  }
};
constexpr BitTabelle kBits;

// Expands the plane lines of z into breite colour indices, eight pixels per
// step: plane p gives bit p of every index. pixel has room for a whole last
// group of eight.
void EbenenAufloesen(const uint8_t* z, int ebenen, int zeilen_bytes, int breite, uint8_t* pixel) {
  const int gruppen = (breite + 7) / 8;
  if (ebenen == 1) {
    for (int g = 0; g < gruppen; ++g) std::memcpy(pixel + 8 * g, &kBits.acht[z[g]], 8);
    return;
  }
  const uint8_t* e0 = z;
  const uint8_t* e1 = z + zeilen_bytes;
  const uint8_t* e2 = z + 2 * zeilen_bytes;
  const uint8_t* e3 = z + 3 * zeilen_bytes;
  for (int g = 0; g < gruppen; ++g) {
    const uint64_t w = kBits.acht[e0[g]] | kBits.acht[e1[g]] << 1 | kBits.acht[e2[g]] << 2 |
                       kBits.acht[e3[g]] << 3;
    std::memcpy(pixel + 8 * g, &w, 8);
  }
}

void KopfSchreiben(std::vector<uint8_t>& aus, int breite, int hoehe, int bits, int ebenen,
                   int zeilen_bytes) {
  aus[0] = 0x0A;
  aus[1] = 5;
  aus[2] = 1;
  aus[3] = static_cast<uint8_t>(bits);
  WortSetzen(aus, 8, breite - 1);
  WortSetzen(aus, 10, hoehe - 1);
  WortSetzen(aus, 12, 72);
  WortSetzen(aus, 14, 72);
  aus[65] = static_cast<uint8_t>(ebenen);
  WortSetzen(aus, 66, zeilen_bytes);
  WortSetzen(aus, 68, 1);
}

// One plane line of breite pixels: bit 0 of every index selected by maske.
void EbeneFuellen(const uint8_t* q, int breite, uint8_t maske, std::vector<uint8_t>& zeile) {
  std::fill(zeile.begin(), zeile.end(), 0);
  for (int x = 0; x < breite; ++x)
    if (q[x] & maske) zeile[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
}

}  // namespace

int PcxKopfLesen(const uint8_t* d, size_t n, PcxBild* bild) {
  if (!d || n < kKopf || d[0] != 0x0A || d[2] != 1) return GFX_PCX_KOPF;
  PcxBild b;
  b.version = d[1];
  b.bits = d[3];
  b.ebenen = d[65];
  int xmin = Wort(d, 4), ymin = Wort(d, 6), xmax = Wort(d, 8), ymax = Wort(d, 10);
  b.zeilen_bytes = Wort(d, 66);
  bool bekannt =
      (b.bits == 1 && (b.ebenen == 1 || b.ebenen == 4)) || (b.bits == 8 && b.ebenen == 1);
  if (!bekannt) return GFX_PCX_KOPF;
  b.breite = xmax - xmin + 1;
  b.hoehe = ymax - ymin + 1;
  if (b.breite <= 0 || b.hoehe <= 0 || b.breite > PCX_MAX_SEITE || b.hoehe > PCX_MAX_SEITE)
    return GFX_PCX_GROESSE;
  int noetig = (b.breite * b.bits + 7) / 8;
  // A line holds at least the pixels; padding beyond a few bytes is no PCX writer's.
  if (b.zeilen_bytes < noetig || b.zeilen_bytes > noetig + 64) return GFX_PCX_GROESSE;
  if (b.bits == 8) {
    if (n < kKopf + kPaletteEnde || d[n - kPaletteEnde] != 0x0C) return GFX_PCX_PALETTE;
    const uint8_t* p = d + n - kPaletteEnde + 1;
    for (int i = 0; i < 256; ++i) b.palette[i] = {p[3 * i], p[3 * i + 1], p[3 * i + 2]};
    b.palette_eintraege = 256;
  } else if (b.ebenen == 4) {
    if (b.version != 3) {
      for (int i = 0; i < 16; ++i) b.palette[i] = {d[16 + 3 * i], d[17 + 3 * i], d[18 + 3 * i]};
      b.palette_eintraege = 16;
    }
  } else {
    b.palette[0] = {0, 0, 0};
    b.palette[1] = {255, 255, 255};
    b.palette_eintraege = 2;
  }
  *bild = b;
  return 0;
}

int PcxDekodieren(const uint8_t* d, size_t n, PcxBild* bild, PcxZeilenZiel ziel, void* kontext) {
  PcxBild b;
  if (int f = PcxKopfLesen(d, n, &b)) return f;
  *bild = b;
  const size_t ende = b.bits == 8 ? n - kPaletteEnde : n;
  const int l = b.ebenen * b.zeilen_bytes;
  // Slack after the line takes the store of a whole run at its end.
  std::vector<uint8_t> zeile(static_cast<size_t>(l) + kLaufMax);
  std::vector<uint8_t> pixel(b.bits == 8 ? 0 : static_cast<size_t>(b.breite) + 8);
  size_t pos = kKopf;
  int lauf = 0;  // the part of a run that belongs to the next line
  uint8_t wert = 0;
  for (int y = 0; y < b.hoehe; ++y) {
    uint8_t* z = zeile.data();
    int i = std::min(lauf, l);
    std::memset(z, wert, static_cast<size_t>(i));
    lauf -= i;
    while (i < l) {
      // Two bytes left at least: a run's count and value need no second check.
      if (ende - pos < 2) {
        if (pos >= ende || d[pos] >= 0xC0) return GFX_PCX_DATEN;
        z[i++] = d[pos++];
        continue;
      }
      // A literal byte is a run of one, and every run (at most 63 bytes) is
      // one store of 64: no branch on the kind or the length of a token.
      const uint8_t c = d[pos];
      const bool ist_lauf = c >= 0xC0;
      const int n = ist_lauf ? (c & 0x3F) : 1;
      const uint8_t v = ist_lauf ? d[pos + 1] : c;
      pos += ist_lauf ? 2 : 1;
      const int hier = std::min(n, l - i);
      std::memset(z + i, v, kLaufMax);
      i += hier;
      lauf = n - hier;
      wert = v;
    }
    if (b.bits == 8) {
      ziel(kontext, y, z);
      continue;
    }
    EbenenAufloesen(z, b.ebenen, b.zeilen_bytes, b.breite, pixel.data());
    ziel(kontext, y, pixel.data());
  }
  return 0;
}

std::vector<uint8_t> PcxKodieren(const uint8_t* pixel, int breite, int hoehe, const Farbe* palette,
                                 bool acht_bit) {
  std::vector<uint8_t> aus(kKopf, 0);
  const int bits = acht_bit ? 8 : 1;
  const int ebenen = acht_bit ? 1 : 4;
  const int zb = ((breite * bits + 15) / 16) * 2;  // even, as the format wants
  KopfSchreiben(aus, breite, hoehe, bits, ebenen, zb);
  for (int i = 0; i < 16; ++i) {
    aus[16 + 3 * i] = palette[i].r;
    aus[17 + 3 * i] = palette[i].g;
    aus[18 + 3 * i] = palette[i].b;
  }
  std::vector<uint8_t> zeile(static_cast<size_t>(zb));
  for (int y = 0; y < hoehe; ++y) {
    const uint8_t* q = pixel + static_cast<size_t>(y) * breite;
    if (acht_bit) {
      std::fill(zeile.begin(), zeile.end(), 0);
      std::copy_n(q, breite, zeile.begin());
      ZeileKodieren(zeile.data(), zb, aus);
      continue;
    }
    for (int p = 0; p < 4; ++p) {
      EbeneFuellen(q, breite, static_cast<uint8_t>(1 << p), zeile);
      ZeileKodieren(zeile.data(), zb, aus);
    }
  }
  if (acht_bit) {
    aus.push_back(0x0C);
    for (int i = 0; i < 256; ++i) {
      aus.push_back(palette[i].r);
      aus.push_back(palette[i].g);
      aus.push_back(palette[i].b);
    }
  }
  return aus;
}

std::vector<uint8_t> PcxKodieren1Bit(const uint8_t* pixel, int breite, int hoehe) {
  std::vector<uint8_t> aus(kKopf, 0);
  const int zb = ((breite + 15) / 16) * 2;
  KopfSchreiben(aus, breite, hoehe, 1, 1, zb);
  std::vector<uint8_t> zeile(static_cast<size_t>(zb));
  for (int y = 0; y < hoehe; ++y) {
    EbeneFuellen(pixel + static_cast<size_t>(y) * breite, breite, 1, zeile);
    ZeileKodieren(zeile.data(), zb, aus);
  }
  return aus;
}

}  // namespace kalmo::platform
