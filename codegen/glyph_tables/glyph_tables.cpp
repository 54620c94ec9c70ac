// Build step: writes the built-in glyph tables as a C++ source.
//   glyph_tables FONT_DIR OUTPUT.cpp
// The fonts come from Debian's console-font packages, which are needed only
// for building; a glyph missing there stops the build with its reason.
#include <cstdio>
#include <string>

#include "platform/graphics/console_font_glyphs.h"

namespace {

bool Tabelle(std::FILE* f, const char* name, const uint8_t* daten, int anzahl) {
  std::fprintf(f, "alignas(16) const uint8_t %s[%d] = {", name, anzahl);
  for (int i = 0; i < anzahl; ++i) {
    std::fprintf(f, "%s0x%02X,", i % 16 == 0 ? "\n    " : " ", daten[i]);
  }
  return std::fprintf(f, "\n};\n") > 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: glyph_tables FONT_DIR OUTPUT.cpp\n");
    return 2;
  }
  uint8_t g16[kalmo::platform::GLYPHEN_8X16_BYTES];
  uint8_t g8[kalmo::platform::GLYPHEN_8X8_BYTES];
  std::string fehler;
  if (!kalmo::platform::KonsolenGlyphenLesen(argv[1], g16, g8, &fehler)) {
    std::fprintf(stderr, "glyph_tables: %s (install console-data and console-setup-linux)\n",
                 fehler.c_str());
    return 1;
  }
  const std::string ziel = argv[2];
  const std::string neu = ziel + ".neu";
  std::FILE* f = std::fopen(neu.c_str(), "w");
  if (!f) {
    std::perror(neu.c_str());
    return 1;
  }
  bool ok = std::fprintf(f,
                         "// Generated at build time from the console fonts in %s.\n"
                         "#include \"platform/graphics/builtin_fonts.h\"\n\n"
                         "namespace kalmo::platform::glyphen {\n\n",
                         argv[1]) > 0;
  ok = ok && Tabelle(f, "k8x16", g16, sizeof g16);
  ok = ok && Tabelle(f, "k8x8", g8, sizeof g8);
  ok = ok && std::fprintf(f, "\n}  // namespace kalmo::platform::glyphen\n") > 0;
  if (std::fclose(f) != 0) ok = false;
  // Renamed only when complete: a broken run leaves no half table behind.
  if (!ok || std::rename(neu.c_str(), ziel.c_str()) != 0) {
    std::perror(ziel.c_str());
    std::remove(neu.c_str());
    return 1;
  }
  return 0;
}
