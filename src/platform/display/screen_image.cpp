/*
 * Turns the screens into pictures and the pictures into files. The painters size an RgbBild
 * themselves and fill it, the text screen cell by cell from glyph bits, the graphics screen by
 * palette lookup. AktuellenSchirmMalen picks one by the mode flag, and PngKodieren turns the
 * picture into bytes in memory before PngSchreiben opens a file, so a failed encoding leaves the
 * file alone. A textshot skips the picture and converts the characters straight to UTF-8. The
 * functions that encode or write report failure as false.
 */
#include "platform/display/screen_image.h"

#include <png.h>

#include <cstdio>

#include "platform/display/input_events.h"
#include "platform/graphics/builtin_fonts.h"
#include "platform/os/cp437.h"
#include "platform/os/dos_path.h"

namespace kalmo::platform {

// The mask keeps the table access within its 16 entries for any index.
uint32_t VgaFarbe(int index) {
  const Farbe& f = VgaStandardFarben()[index & 15];
  return (uint32_t{f.r} << 16) | (uint32_t{f.g} << 8) | f.b;
}

TextZelle ZelleMitZeiger(const TextBildschirm& s, int spalte, int zeile, const TextZeiger& z) {
  TextZelle c = s.zellen[zeile][spalte];
  if (z.an && z.spalte == spalte && z.zeile == zeile) {
    // The masks work on the cell as one word, character in the low byte and attribute in the high
    // byte. Cell 0x41 with attribute 0x07 is 0x0741; masks 0x77FF and 0x7700 make it 0x7041, the
    // same character with its colours swapped.
    uint16_t w = static_cast<uint16_t>(c.zeichen | (c.attribut << 8));
    w = static_cast<uint16_t>((w & z.bildmaske) ^ z.zeigermaske);
    c.zeichen = static_cast<uint8_t>(w & 0xFF);
    c.attribut = static_cast<uint8_t>(w >> 8);
  }
  return c;
}

void TextSchirmMalen(const TextBildschirm& s, const TextZeiger& zeiger, RgbBild* bild) {
  bild->breite = TEXT_SPALTEN * GLYPH_BREITE;
  bild->hoehe = TEXT_ZEILEN * GLYPH_HOEHE;
  // Must come before the cells are drawn: TextZelleMalen writes without checking bounds.
  bild->pixel.resize(static_cast<size_t>(bild->breite) * bild->hoehe);
  for (int r = 0; r < TEXT_ZEILEN; ++r) {
    for (int c = 0; c < TEXT_SPALTEN; ++c)
      TextZelleMalen(ZelleMitZeiger(s, c, r, zeiger), c, r, bild);
  }
}

void TextZelleMalen(const TextZelle& z, int spalte, int zeile, RgbBild* bild) {
  // Attribute 0x1F gives foreground 15 and background 1.
  const uint32_t vorne = VgaFarbe(z.attribut & 15), hinten = VgaFarbe(z.attribut >> 4);
  const uint8_t* g = Glyphen8x16() + z.zeichen * GLYPH_HOEHE;
  for (int y = 0; y < GLYPH_HOEHE; ++y) {
    // Top left pixel of the cell, moved down by y: column 2, row 1 starts at 16 * 640 + 16 =
    // 10256.
    uint32_t* p = &bild->pixel[static_cast<size_t>(zeile * GLYPH_HOEHE + y) * bild->breite +
                               spalte * GLYPH_BREITE];
    // The highest bit of a glyph byte is its leftmost pixel.
    for (int x = 0; x < GLYPH_BREITE; ++x) p[x] = (g[y] & (0x80 >> x)) ? vorne : hinten;
  }
}

void GrafikSchirmMalen(const GrafikBildschirm& g, RgbBild* bild) {
  bild->breite = g.breite;
  bild->hoehe = g.hoehe;
  bild->pixel.resize(static_cast<size_t>(g.breite) * g.hoehe);
  // The palette is packed once, so each pixel costs only a lookup.
  uint32_t farben[256];
  for (int i = 0; i < 256; ++i) {
    farben[i] = (uint32_t{g.palette[i].r} << 16) | (uint32_t{g.palette[i].g} << 8) | g.palette[i].b;
  }
  // Stops at the shorter of the two buffers, should the size and the pixels of the screen
  // disagree.
  for (size_t i = 0; i < bild->pixel.size() && i < g.pixel.size(); ++i) {
    bild->pixel[i] = farben[g.pixel[i]];
  }
}

void AktuellenSchirmMalen(RgbBild* bild) {
  if (GrafikModusAktiv()) {
    GrafikSchirmMalen(GrafikSchirm(), bild);
  } else {
    TextSchirmMalen(TextSchirm(), TextZeiger{}, bild);
  }
}

std::string TextSchirmUtf8(const TextBildschirm& s) {
  std::string aus;
  for (const auto& zeile : s.zellen) {
    std::string cp437;
    for (const TextZelle& z : zeile) cp437 += static_cast<char>(z.zeichen);
    aus += Cp437GlyphenUtf8(cp437);
    aus += '\n';
  }
  return aus;
}

namespace {
// Called by libpng for each piece of output; the io pointer is the vector that PngKodieren
// registered.
void PngAnhaengen(png_structp png, png_bytep daten, png_size_t laenge) {
  auto* ziel = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  ziel->insert(ziel->end(), daten, daten + laenge);
}
// Memory needs no flush, but with a null pointer libpng would use its default, which takes the io
// pointer for a FILE.
void PngNichtsZuLeeren(png_structp) {}
}  // namespace

bool PngKodieren(const RgbBild& bild, std::vector<uint8_t>* png_daten) {
  png_daten->clear();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Created ahead of setjmp, so that a jump out of libpng does not skip its destructor.
  std::vector<png_byte> zeile(static_cast<size_t>(bild.breite) * 3);
  bool ok = false;
  // With no error handler given, libpng reports an error by jumping back here with a nonzero
  // value; ok is then still false and the cleanup below runs.
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_set_write_fn(png, png_daten, PngAnhaengen, PngNichtsZuLeeren);
    png_set_IHDR(png, info, static_cast<png_uint_32>(bild.breite),
                 static_cast<png_uint_32>(bild.hoehe), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < bild.hoehe; ++y) {
      for (int x = 0; x < bild.breite; ++x) {
        uint32_t p = bild.At(x, y);
        zeile[x * 3] = static_cast<png_byte>(p >> 16);
        zeile[x * 3 + 1] = static_cast<png_byte>(p >> 8);
        zeile[x * 3 + 2] = static_cast<png_byte>(p);
      }
      png_write_row(png, zeile.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  // Also reached when one of the two structures could not be created, hence the null choices.
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  return ok;
}

bool PngSchreiben(const char* datei, const RgbBild& bild) {
  std::vector<uint8_t> png;
  if (!PngKodieren(bild, &png)) return false;
  FILE* f = DateiOeffnen(datei, "wb");
  if (!f) return false;
  bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // Buffered bytes may reach the disk only at the close, so a failure here counts as a failed
  // write.
  if (std::fclose(f) != 0) ok = false;
  return ok;
}

bool ScreenshotSchreiben(const char* datei) {
  RgbBild bild;
  AktuellenSchirmMalen(&bild);
  return PngSchreiben(datei, bild);
}

bool TextshotSchreiben(const char* datei) {
  FILE* f = DateiOeffnen(datei, "wb");
  if (!f) return false;
  std::string text = TextSchirmUtf8(TextSchirm());
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (std::fclose(f) != 0) ok = false;
  return ok;
}

TextZeiger TextZeigerDerMaus() {
  const MausZustand& m = Maus();
  TextZeiger z;
  // The pointer shows only if a mouse is present and its text pointer is switched on; x and y are
  // taken over as cell positions, unscaled.
  z.an = m.vorhanden && m.text_zeiger;
  z.spalte = m.x;
  z.zeile = m.y;
  z.bildmaske = m.bildmaske;
  z.zeigermaske = m.zeigermaske;
  return z;
}

}  // namespace kalmo::platform
