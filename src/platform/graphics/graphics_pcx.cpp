// The graphics kit's PCX calls: header information, loading, saving and the
// converting load.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/graphics/drawn_texts.h"
#include "platform/graphics/graphics_errors.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/graphics/graphics_kit_state.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/graphics/pcx_codec.h"
#include "platform/os/dos_path.h"

namespace kalmo::platform {
namespace {

// No picture the kit can show needs a bigger file.
constexpr long kMaxPcxDatei = 32L << 20;

// The whole file, or the error number.
int DateiLesen(const char* datei, std::vector<uint8_t>* inhalt) {
  FILE* f = datei ? DateiOeffnen(datei, "rb") : nullptr;
  if (!f) return GFX_PCX_DATEI;
  long groesse = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) groesse = std::ftell(f);
  if (groesse < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
    std::fclose(f);
    return GFX_PCX_DATEI;
  }
  if (groesse > kMaxPcxDatei) {
    std::fclose(f);
    return GFX_PCX_GROESSE;
  }
  inhalt->resize(static_cast<size_t>(groesse));
  size_t n = std::fread(inhalt->data(), 1, inhalt->size(), f);
  std::fclose(f);
  inhalt->resize(n);
  return 0;
}

// The visible part of a picture drawn with its top left at device (x0, y0).
struct Ziel {
  int x0, y0;              // picture position on the screen
  int l, o, w, h;          // visible rectangle on the screen
  const uint8_t* tabelle;  // null: no conversion
  std::vector<uint8_t> pixel;
};

void ZeileAblegen(void* kontext, int zeile, const uint8_t* pixel) {
  auto* z = static_cast<Ziel*>(kontext);
  int sy = z->y0 + zeile;
  if (sy < z->o || sy >= z->o + z->h) return;
  uint8_t* aus = z->pixel.data() + static_cast<size_t>(sy - z->o) * z->w;
  const uint8_t* ein = pixel + (z->l - z->x0);
  if (!z->tabelle) {
    std::memcpy(aus, ein, static_cast<size_t>(z->w));
  } else {
    for (int i = 0; i < z->w; ++i) aus[i] = z->tabelle[ein[i]];
  }
}

// Draws the file with its anchor at (x, y); the screen is changed only when
// the whole file was read.
void PcxZeichnen(int x, int y, const char* datei, bool konvertieren) {
  std::vector<uint8_t> inhalt;
  if (int f = DateiLesen(datei, &inhalt)) return KitFehler(f);
  PcxBild bild;
  if (int f = PcxKopfLesen(inhalt.data(), inhalt.size(), &bild)) return KitFehler(f);
  auto& schirm = GrafikSchirm();
  Ziel z;
  z.x0 = x;
  z.y0 = ObereZeile(y, bild.hoehe);
  z.l = std::max(z.x0, 0);
  z.o = std::max(z.y0, 0);
  z.w = std::max(0, std::min(z.x0 + bild.breite, schirm.breite) - z.l);
  z.h = std::max(0, std::min(z.y0 + bild.hoehe, schirm.hoehe) - z.o);
  // A picture wholly left or right of the screen meets no pixel and has no
  // buffer: no line of it is taken or copied.
  if (z.w == 0) z.h = 0;
  z.tabelle = konvertieren ? Kit().tabelle : nullptr;
  z.pixel.resize(static_cast<size_t>(z.w) * z.h);
  if (int f = PcxDekodieren(inhalt.data(), inhalt.size(), &bild, ZeileAblegen, &z))
    return KitFehler(f);
  for (int r = 0; r < z.h; ++r)
    std::memcpy(&schirm.At(z.l, z.o + r), z.pixel.data() + static_cast<size_t>(r) * z.w,
                static_cast<size_t>(z.w));
  if (z.w > 0 && z.h > 0) ZeichenUeberdeckt(z.l, z.o, z.l + z.w - 1, z.o + z.h - 1);
  if (!konvertieren)
    for (int i = 0; i < bild.palette_eintraege; ++i) schirm.palette[i] = bild.palette[i];
  schirm.geaendert = true;
}

}  // namespace
}  // namespace kalmo::platform

namespace kalmo {

using platform::Kit;
using platform::KitFehler;

void bildinformationpcx(PcxInfo* info, const char* datei) {
  if (!info) return KitFehler(GFX_PCX_KOPF);
  std::vector<uint8_t> inhalt;
  if (int f = platform::DateiLesen(datei, &inhalt)) return KitFehler(f);
  platform::PcxBild bild;
  if (int f = platform::PcxKopfLesen(inhalt.data(), inhalt.size(), &bild)) return KitFehler(f);
  info->breite = bild.breite;
  info->hoehe = bild.hoehe;
  info->bits_pro_pixel = bild.bits;
  info->ebenen = bild.ebenen;
}

void ladebereichpcx(int x, int y, const char* datei) {
  platform::PcxZeichnen(x, y, datei, false);
}

void pcxwandler(int x, int y, const char* datei) {
  platform::PcxZeichnen(x, y, datei, Kit().konvertierung);
}

void setzepcxkonvertierung(int modus, const uint8_t* tabelle) {
  if (modus == 0) {
    Kit().konvertierung = false;
    return;
  }
  if (modus != 1 || !tabelle) return KitFehler(GFX_PCX_KONVERTIERUNG);
  std::memcpy(Kit().tabelle, tabelle, 256);
  Kit().konvertierung = true;
}

void speicherbereichpcx(int x1, int y1, int x2, int y2, const char* datei) {
  auto& schirm = platform::GrafikSchirm();
  int z1 = platform::GeraeteZeile(y1), z2 = platform::GeraeteZeile(y2);
  int l = std::max(std::min(x1, x2), 0), r = std::min(std::max(x1, x2), schirm.breite - 1);
  int o = std::max(std::min(z1, z2), 0), u = std::min(std::max(z1, z2), schirm.hoehe - 1);
  if (l > r || o > u) return KitFehler(GFX_BEREICH);
  const int w = r - l + 1, h = u - o + 1;
  std::vector<uint8_t> pixel(static_cast<size_t>(w) * h);
  bool acht_bit = Kit().farben > 16;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t v = schirm.At(l + x, o + y);
      pixel[static_cast<size_t>(y) * w + x] = v;
      if (v > 15) acht_bit = true;
    }
  std::vector<uint8_t> pcx = platform::PcxKodieren(pixel.data(), w, h, schirm.palette, acht_bit);
  FILE* f = datei ? platform::DateiOeffnen(datei, "wb") : nullptr;
  if (!f) return KitFehler(GFX_PCX_SCHREIBEN);
  bool ok = std::fwrite(pcx.data(), 1, pcx.size(), f) == pcx.size();
  if (std::fclose(f) != 0) ok = false;
  if (!ok) KitFehler(GFX_PCX_SCHREIBEN);
}

}  // namespace kalmo
