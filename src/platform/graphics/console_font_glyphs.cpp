#include "platform/graphics/console_font_glyphs.h"

#include <cstring>

#include "platform/graphics/psf_font.h"
#include "platform/os/cp437.h"

namespace kalmo::platform {
namespace {

bool Laden(const std::string& ordner, const char* datei, int hoehe, PsfSchrift* s,
           std::string* fehler) {
  const std::string pfad = ordner + "/" + datei;
  if (!PsfDateiLesen(pfad, s) || s->breite != 8 || s->hoehe != hoehe) {
    *fehler = pfad + ": no readable 8x" + std::to_string(hoehe) + " PSF font";
    return false;
  }
  return true;
}

// Copies the glyph of every CP437 byte marked in gesucht through the font's
// Unicode table: first the picture the byte shows (control codes show
// symbols), then the character it stands for.
bool NachUnicode(const PsfSchrift& s, int hoehe, const bool* gesucht, uint8_t* ziel,
                 std::string* fehler) {
  for (int c = 0; c < 256; ++c) {
    if (!gesucht[c]) continue;
    const unsigned char b = static_cast<unsigned char>(c);
    int g = c == 0 || c == ' ' ? s.IndexFuer(U' ') : s.IndexFuer(Cp437Glyphe(b));
    if (g < 0) g = s.IndexFuer(Cp437ZuUnicode(b));
    if (g < 0) {
      *fehler = "no glyph for code page 437 byte " + std::to_string(c);
      return false;
    }
    std::memcpy(ziel + c * hoehe, s.Glyphe(g), static_cast<size_t>(hoehe));
  }
  return true;
}

}  // namespace

bool KonsolenGlyphenLesen(const std::string& ordner, uint8_t* g8x16, uint8_t* g8x8,
                          std::string* fehler) {
  bool alle[256];
  for (bool& b : alle) b = true;
  PsfSchrift f16;
  if (!Laden(ordner, "default8x16.psf.gz", 16, &f16, fehler) ||
      !NachUnicode(f16, 16, alle, g8x16, fehler)) {
    return false;
  }
  // cp865-8x8 is the PC font in code-page order; code page 865 differs from
  // 437 only at 0x9B, 0x9D and 0xAF, which come from Uni2-VGA8.
  PsfSchrift f8, uni8;
  if (!Laden(ordner, "cp865-8x8.psf.gz", 8, &f8, fehler) ||
      !Laden(ordner, "Uni2-VGA8.psf.gz", 8, &uni8, fehler)) {
    return false;
  }
  if (f8.anzahl < 256) {
    *fehler = ordner + "/cp865-8x8.psf.gz: fewer than 256 glyphs";
    return false;
  }
  std::memcpy(g8x8, f8.bitmaps.data(), GLYPHEN_8X8_BYTES);
  bool anders[256] = {};
  anders[0x9B] = anders[0x9D] = anders[0xAF] = true;
  return NachUnicode(uni8, 8, anders, g8x8, fehler);
}

}  // namespace kalmo::platform
