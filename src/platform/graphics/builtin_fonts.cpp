/*
 * Builds two code page 437 glyph tables from PSF console fonts when one of the accessors is first
 * called. All three accessors go through Laden, which fills a single shared set once and then
 * hands out the same memory. A missing font or glyph does not stop the loading: it leaves blank
 * glyphs and turns the completeness flag off.
 */
#include "platform/graphics/builtin_fonts.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/graphics/psf_font.h"
#include "platform/os/cp437.h"

namespace kalmo::platform {
namespace {

// Starts zeroed, so a glyph that is not found is blank. The flag starts true and is only ever
// cleared.
struct Saetze {
  uint8_t g16[256 * 16] = {};
  uint8_t g8[256 * 8] = {};
  bool vollstaendig = true;
};

std::string Pfad(const char* datei) {
  // An empty variable counts as unset.
  const char* dir = std::getenv("KALMO_FONT_DIR");
  return std::string(dir && *dir ? dir : "/usr/share/consolefonts") + "/" + datei;
}

// Copies the glyph of every CP437 byte from a font with a Unicode table.
void NachUnicode(const PsfSchrift& s, int hoehe, uint8_t* ziel, bool nur_fehlende,
                 const bool* fehlt, bool* vollstaendig) {
  for (int c = 0; c < 256; ++c) {
    if (nur_fehlende && !fehlt[c]) continue;
    // Byte 0 has no picture of its own and takes the blank.
    int g = c == 0 || c == ' ' ? s.IndexFuer(U' ')
                               : s.IndexFuer(Cp437Glyphe(static_cast<unsigned char>(c)));
    if (g < 0) g = s.IndexFuer(Cp437ZuUnicode(static_cast<unsigned char>(c)));
    if (g < 0) {
      *vollstaendig = false;
      continue;
    }
    std::memcpy(ziel + c * hoehe, s.Glyphe(g), static_cast<size_t>(hoehe));
  }
}

const Saetze& Laden() {
  static Saetze s;
  static std::once_flag einmal;
  std::call_once(einmal, [] {
    PsfSchrift f16;
    if (PsfDateiLesen(Pfad("default8x16.psf.gz"), &f16) && f16.breite == 8 && f16.hoehe == 16) {
      NachUnicode(f16, 16, s.g16, false, nullptr, &s.vollstaendig);
    } else {
      s.vollstaendig = false;
    }
    // cp865-8x8 is the PC font in code-page order; code page 865 differs from
    // 437 only at 0x9B, 0x9D and 0xAF, which come from Uni2-VGA8.
    PsfSchrift f8, uni8;
    bool fehlt[256] = {};
    if (PsfDateiLesen(Pfad("cp865-8x8.psf.gz"), &f8) && f8.breite == 8 && f8.hoehe == 8 &&
        f8.anzahl >= 256) {
      // Byte c must land at c * 8, which the code-page order gives; the check for 256 glyphs keeps
      // the copy inside the font's data.
      std::memcpy(s.g8, f8.bitmaps.data(), sizeof s.g8);
      fehlt[0x9B] = fehlt[0x9D] = fehlt[0xAF] = true;
    } else {
      // Without the PC font Uni2-VGA8 has to supply all 256 glyphs; if it does, the set still
      // counts as complete.
      for (bool& f : fehlt) f = true;
    }
    if (PsfDateiLesen(Pfad("Uni2-VGA8.psf.gz"), &uni8) && uni8.breite == 8 && uni8.hoehe == 8) {
      NachUnicode(uni8, 8, s.g8, true, fehlt, &s.vollstaendig);
    } else {
      s.vollstaendig = false;
    }
  });
  return s;
}

}  // namespace

const uint8_t* Glyphen8x16() {
  return Laden().g16;
}
const uint8_t* Glyphen8x8() {
  return Laden().g8;
}
bool GlyphenVollstaendig() {
  return Laden().vollstaendig;
}

}  // namespace kalmo::platform
