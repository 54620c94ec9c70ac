// The font reader takes any bytes, plain and gzip-compressed (the first byte
// chooses the way). A font it accepts must keep what its record promises:
// every glyph's bitmap is there and every table entry names a glyph.
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/graphics/psf_font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  using namespace kalmo;
  if (groesse == 0) return 0;
  fuzz::Einrichten();
  platform::PsfSchrift s;
  bool gelesen;
  if (daten[0] & 1) {
    // A file: zlib decides whether it is compressed, so both kinds pass here.
    fuzz::DateiSchreiben("font.psf.gz", daten + 1, groesse - 1);
    gelesen = platform::PsfDateiLesen("font.psf.gz", &s);
  } else {
    gelesen = platform::PsfLesen(daten + 1, groesse - 1, &s);
  }
  if (!gelesen) return 0;
  if (s.anzahl <= 0 || s.breite <= 0 || s.hoehe <= 0 ||
      s.bitmaps.size() < static_cast<size_t>(s.anzahl) * s.bytes_pro_glyphe) {
    std::abort();
  }
  unsigned summe = 0;
  for (int y = 0; y < s.hoehe; ++y)
    for (int x = 0; x < s.breite; ++x) summe += s.Pixel(s.anzahl - 1, x, y);
  for (const auto& [zeichen, glyphe] : s.unicode) {
    if (glyphe < 0 || glyphe >= s.anzahl) std::abort();
    summe += s.Pixel(glyphe, 0, 0);
  }
  return summe == 0xFFFFFFFFu;  // keeps the reads from being optimised away
}
