#include "platform/graphics/psf_font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/os/cp437.h"

namespace kalmo::platform {
namespace {

std::vector<uint8_t> Psf1(uint8_t modus, uint8_t hoehe, const std::vector<uint8_t>& tabelle) {
  int anzahl = (modus & 1) ? 512 : 256;
  std::vector<uint8_t> d = {0x36, 0x04, modus, hoehe};
  for (int g = 0; g < anzahl; ++g)
    for (int y = 0; y < hoehe; ++y) d.push_back(static_cast<uint8_t>(g));
  d.insert(d.end(), tabelle.begin(), tabelle.end());
  return d;
}

TEST(PsfFont, ReadsVersion1WithUnicodeTable) {
  // Glyph 0 shows U+0041, glyph 1 shows U+00E4 and, after a sequence marker, nothing more.
  std::vector<uint8_t> tabelle = {0x41, 0x00, 0xFF, 0xFF, 0xE4, 0x00,
                                  0xFE, 0xFF, 0x41, 0x00, 0xFF, 0xFF};
  auto d = Psf1(0x02, 8, tabelle);
  PsfSchrift s;
  ASSERT_TRUE(PsfLesen(d.data(), d.size(), &s));
  EXPECT_EQ(8, s.breite);
  EXPECT_EQ(8, s.hoehe);
  EXPECT_EQ(256, s.anzahl);
  EXPECT_EQ(0, s.IndexFuer(U'A'));
  EXPECT_EQ(1, s.IndexFuer(U'\u00E4'));
  EXPECT_EQ(7u, static_cast<unsigned>(s.Glyphe(7)[3]));
}

TEST(PsfFont, RefusesCutOrForeignData) {
  auto d = Psf1(0x00, 16, {});
  PsfSchrift s;
  EXPECT_FALSE(PsfLesen(d.data(), d.size() - 1, &s));
  const uint8_t fremd[40] = {'P', 'K'};
  EXPECT_FALSE(PsfLesen(fremd, sizeof fremd, &s));
  const uint8_t null_hoehe[4] = {0x36, 0x04, 0, 0};
  EXPECT_FALSE(PsfLesen(null_hoehe, sizeof null_hoehe, &s));
}

TEST(PsfFont, ReadsVersion2HeaderAndUtf8Table) {
  std::vector<uint8_t> d = {0x72, 0xb5, 0x4a, 0x86, 0, 0, 0, 0, 32, 0, 0, 0, 1, 0, 0, 0,
                            2,    0,    0,    0,    2, 0, 0, 0, 2,  0, 0, 0, 8, 0, 0, 0};
  d.insert(d.end(), {0x80, 0x01, 0xFF, 0x00});
  d.insert(d.end(), {0xE2, 0x94, 0x80, 0xFF, 'x', 0xFF});  // U+2500, then 'x'
  PsfSchrift s;
  ASSERT_TRUE(PsfLesen(d.data(), d.size(), &s));
  EXPECT_TRUE(s.Pixel(0, 0, 0));
  EXPECT_FALSE(s.Pixel(0, 1, 0));
  EXPECT_TRUE(s.Pixel(0, 7, 1));
  EXPECT_EQ(0, s.IndexFuer(U'\u2500'));
  EXPECT_EQ(1, s.IndexFuer(U'x'));
  d[20] = 3;  // glyph size that does not fit the width and height
  EXPECT_FALSE(PsfLesen(d.data(), d.size(), &s));
}

TEST(PsfFont, ConsoleFontsCoverCodePage437) {
  PsfSchrift s;
  ASSERT_TRUE(PsfDateiLesen("/usr/share/consolefonts/default8x16.psf.gz", &s));
  EXPECT_EQ(16, s.hoehe);
  for (int c = 1; c < 256; ++c)
    EXPECT_GE(s.IndexFuer(Cp437Glyphe(static_cast<unsigned char>(c))), 0) << c;
}

}  // namespace
}  // namespace kalmo::platform

#include "platform/graphics/builtin_fonts.h"
#include "platform/graphics/console_font_glyphs.h"

namespace kalmo::platform {
namespace {

// The glyph of 0xDB (full block) is all set; the glyph of ' ' is empty; 0x9B
// (cent sign in code page 437, o-slash in 865) differs from the 865 font's.
TEST(BuiltinFonts, ComposeCodePage437) {
  for (int y = 0; y < 16; ++y) EXPECT_EQ(0xFF, Glyphen8x16()[0xDB * 16 + y]);
  for (int y = 0; y < 8; ++y) EXPECT_EQ(0xFF, Glyphen8x8()[0xDB * 8 + y]);
  for (int y = 0; y < 8; ++y) EXPECT_EQ(0, Glyphen8x8()[' ' * 8 + y]);
  PsfSchrift cp865;
  ASSERT_TRUE(PsfDateiLesen("/usr/share/consolefonts/cp865-8x8.psf.gz", &cp865));
  EXPECT_NE(0, std::memcmp(cp865.Glyphe(0x9B), Glyphen8x8() + 0x9B * 8, 8));
  EXPECT_EQ(0, std::memcmp(cp865.Glyphe('A'), Glyphen8x8() + 'A' * 8, 8));
}

// The tables compiled in are the glyphs the console fonts give now.
TEST(BuiltinFonts, CompiledTablesAreTheConsoleFontsGlyphs) {
  std::vector<uint8_t> g16(GLYPHEN_8X16_BYTES), g8(GLYPHEN_8X8_BYTES);
  std::string fehler;
  ASSERT_TRUE(KonsolenGlyphenLesen("/usr/share/consolefonts", g16.data(), g8.data(), &fehler))
      << fehler;
  EXPECT_EQ(0, std::memcmp(g16.data(), Glyphen8x16(), g16.size()));
  EXPECT_EQ(0, std::memcmp(g8.data(), Glyphen8x8(), g8.size()));
}

// Without the fonts the build step fails and names the file it missed.
TEST(BuiltinFonts, ComposingWithoutTheFontsNamesTheMissingFile) {
  std::vector<uint8_t> g16(GLYPHEN_8X16_BYTES), g8(GLYPHEN_8X8_BYTES);
  std::string fehler;
  EXPECT_FALSE(KonsolenGlyphenLesen("/nonexistent", g16.data(), g8.data(), &fehler));
  EXPECT_NE(std::string::npos, fehler.find("/nonexistent/default8x16.psf.gz")) << fehler;
}

}  // namespace
}  // namespace kalmo::platform
