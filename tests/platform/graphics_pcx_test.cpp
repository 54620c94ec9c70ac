#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "graphics_test_support.h"
#include "platform/graphics/graphics_errors.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/graphics/pcx_codec.h"

namespace kalmo {
namespace {

using platform::Farbe;
using platform::PcxBild;
using testing::ArbeitsOrdner;

struct Bild {
  int breite = 0, hoehe = 0;
  std::vector<uint8_t> pixel;
};

void Sammeln(void* k, int zeile, const uint8_t* pixel) {
  auto* b = static_cast<Bild*>(k);
  std::copy_n(pixel, b->breite, b->pixel.begin() + static_cast<ptrdiff_t>(zeile) * b->breite);
}

int Dekodieren(const std::vector<uint8_t>& d, Bild* b, PcxBild* info) {
  PcxBild kopf;
  if (int f = platform::PcxKopfLesen(d.data(), d.size(), &kopf)) return f;
  b->breite = kopf.breite;
  b->hoehe = kopf.hoehe;
  b->pixel.assign(static_cast<size_t>(b->breite) * b->hoehe, 0);
  return platform::PcxDekodieren(d.data(), d.size(), info, Sammeln, b);
}

std::vector<uint8_t> Muster(int breite, int hoehe, int farben) {
  std::vector<uint8_t> p(static_cast<size_t>(breite) * hoehe);
  unsigned z = 12345;
  for (size_t i = 0; i < p.size(); ++i) {
    z = z * 1103515245u + 12345u;
    // Runs and single pixels mixed, values above 0xC0 included.
    p[i] = (i / 7) % 3 == 0 ? static_cast<uint8_t>((i / 21) % farben)
                            : static_cast<uint8_t>((z >> 16) % farben);
  }
  return p;
}

std::vector<Farbe> Palette() {
  std::vector<Farbe> p(256);
  for (int i = 0; i < 256; ++i)
    p[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7)};
  return p;
}

TEST(PcxCodec, RoundTripsEveryKind) {
  // Widths around the groups of eight pixels the planes are expanded in.
  struct Fall {
    int breite, hoehe, bits;
  } faelle[] = {{1, 1, 8}, {13, 5, 8}, {64, 3, 8}, {9, 4, 4},  {17, 2, 4}, {70, 3, 4},
                {1, 2, 1}, {8, 2, 1},  {15, 3, 1}, {71, 4, 1}, {640, 2, 4}};
  auto pal = Palette();
  for (const auto& f : faelle) {
    auto pixel = Muster(f.breite, f.hoehe, 1 << f.bits);
    auto datei = f.bits == 1 ? platform::PcxKodieren1Bit(pixel.data(), f.breite, f.hoehe)
                             : platform::PcxKodieren(pixel.data(), f.breite, f.hoehe, pal.data(),
                                                     f.bits == 8);
    Bild b;
    PcxBild info;
    ASSERT_EQ(0, Dekodieren(datei, &b, &info)) << f.breite;
    EXPECT_EQ(f.breite, b.breite);
    EXPECT_EQ(f.hoehe, b.hoehe);
    EXPECT_EQ(pixel, b.pixel) << f.breite << "x" << f.hoehe << " bits " << f.bits;
    const int n = 1 << f.bits;
    ASSERT_EQ(n, info.palette_eintraege);
    if (f.bits == 1) continue;  // black and white, not the palette given
    for (int i = 0; i < n; ++i) EXPECT_EQ(pal[i].g, info.palette[i].g);
  }
}

TEST(PcxCodec, ReadsOneBitPicturesAndRunsAcrossLines) {
  // 16 x 2, one bit, bytes per line 2: the run 0xC4 0xF0 covers both lines.
  std::vector<uint8_t> d(128, 0);
  d[0] = 0x0A;
  d[1] = 5;
  d[2] = 1;
  d[3] = 1;
  d[8] = 15;
  d[10] = 1;
  d[65] = 1;
  d[66] = 2;
  d.insert(d.end(), {0xC4, 0xF0});
  Bild b;
  PcxBild info;
  ASSERT_EQ(0, Dekodieren(d, &b, &info));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ((x % 8) < 4 ? 1 : 0, b.pixel[y * 16 + x]);
  EXPECT_EQ(2, info.palette_eintraege);
  EXPECT_EQ(255, info.palette[1].r);
}

TEST(PcxCodec, RefusesMalformedFilesWithoutReadingPastTheEnd) {
  auto pal = Palette();
  auto pixel = Muster(20, 10, 256);
  const auto gut8 = platform::PcxKodieren(pixel.data(), 20, 10, pal.data(), true);
  const auto gut4 = platform::PcxKodieren(pixel.data(), 20, 10, pal.data(), false);
  auto mit = [](std::vector<uint8_t> d, size_t i, uint8_t v) {
    d[i] = v;
    return d;
  };
  auto bis = [](const std::vector<uint8_t>& d, size_t n) {
    return std::vector<uint8_t>(d.begin(), d.begin() + static_cast<ptrdiff_t>(n));
  };
  // Image data cut short but with a palette after it.
  auto kurz8 = bis(gut8, 200);
  kurz8.insert(kurz8.end(), gut8.end() - 769, gut8.end());
  // The data ends on a run count without its value.
  auto lauf = bis(gut4, 130);
  lauf.push_back(0xC5);
  struct Fall {
    const char* name;
    std::vector<uint8_t> d;
    int fehler;
  } faelle[] = {
      {"empty", {}, GFX_PCX_KOPF},
      {"header cut", bis(gut8, 127), GFX_PCX_KOPF},
      {"no PCX", mit(gut8, 0, 'B'), GFX_PCX_KOPF},
      {"24 bit", mit(gut8, 65, 3), GFX_PCX_KOPF},
      {"width 0", mit(mit(gut8, 8, 0xFF), 9, 0xFF), GFX_PCX_GROESSE},  // xmax < xmin
      {"height 65535", mit(mit(gut8, 10, 0xFE), 11, 0xFF), GFX_PCX_GROESSE},
      {"line too short", mit(gut8, 66, 4), GFX_PCX_GROESSE},
      {"no palette", mit(gut8, gut8.size() - 769, 0), GFX_PCX_PALETTE},
      {"data cut", kurz8, GFX_PCX_DATEN},
      {"planes cut", bis(gut4, gut4.size() - 3), GFX_PCX_DATEN},
      {"run past the end", lauf, GFX_PCX_DATEN},
  };
  for (const auto& f : faelle) {
    // An exact-size heap copy so that a read past the end is caught by ASan.
    std::unique_ptr<uint8_t[]> genau(new uint8_t[f.d.size() + 1]);
    if (!f.d.empty()) std::memcpy(genau.get(), f.d.data(), f.d.size());
    PcxBild info;
    Bild b;
    b.breite = 20;
    b.pixel.assign(20 * 10, 0);
    int e = platform::PcxKopfLesen(genau.get(), f.d.size(), &info);
    if (e == 0) e = platform::PcxDekodieren(genau.get(), f.d.size(), &info, Sammeln, &b);
    EXPECT_EQ(f.fehler, e) << f.name;
  }
}

class PcxCalls : public ::testing::Test {
 protected:
  void SetUp() override { testing::TreiberInstallieren(32, 24, 256, 8); }
  // Writes a picture of w x h with the given pixels (8 bits) to the file.
  void Schreiben(const char* name, int w, int h, const std::vector<uint8_t>& pixel) {
    auto pal = Palette();
    auto d = platform::PcxKodieren(pixel.data(), w, h, pal.data(), true);
    testing::DateiSchreiben(name, std::string(d.begin(), d.end()));
  }
  ArbeitsOrdner ordner_;
};

TEST_F(PcxCalls, LoadTakesThePaletteAndSaveWritesTheSamePixels) {
  auto pixel = Muster(32, 24, 256);
  Schreiben("BILD.PCX", 32, 24, pixel);
  PcxInfo info;
  bildinformationpcx(&info, "bild.pcx");
  EXPECT_EQ(32, info.breite);
  EXPECT_EQ(24, info.hoehe);
  ladebereichpcx(0, 0, "BILD.PCX");
  ASSERT_EQ(0, fehlerrueckgabe());
  EXPECT_EQ(pixel, platform::GrafikSchirm().pixel);
  EXPECT_EQ(200, platform::GrafikSchirm().palette[200].r);
  EXPECT_EQ(55, platform::GrafikSchirm().palette[200].g);
  speicherbereichpcx(0, 0, maxbreite(), maxhoehe(), "KOPIE.PCX");
  ASSERT_EQ(0, fehlerrueckgabe());
  std::string k = testing::DateiLesen("KOPIE.PCX");
  Bild b;
  PcxBild kopf;
  ASSERT_EQ(0, Dekodieren(std::vector<uint8_t>(k.begin(), k.end()), &b, &kopf));
  EXPECT_EQ(pixel, b.pixel);
}

TEST_F(PcxCalls, ConversionMapsOffsetsAndClips) {
  // 4 x 4 picture: pixel value = 10 * row + column.
  std::vector<uint8_t> p(16);
  for (int i = 0; i < 16; ++i) p[i] = static_cast<uint8_t>(10 * (i / 4) + i % 4);
  Schreiben("KLEIN.PCX", 4, 4, p);
  uint8_t tabelle[256];
  for (int i = 0; i < 256; ++i) tabelle[i] = static_cast<uint8_t>(i + 100);
  setzepcxkonvertierung(1, tabelle);
  testing::SchirmFuellen(0);
  // System 0 with the anchor at (-1, -1): the picture's left column and
  // bottom row are off the screen.
  pcxwandler(-1, -1, "KLEIN.PCX");
  ASSERT_EQ(0, fehlerrueckgabe());
  auto& s = platform::GrafikSchirm();
  EXPECT_EQ(100 + 1, s.At(0, 24 - 3));  // picture row 0, column 1
  EXPECT_EQ(100 + 22, s.At(1, 23));     // picture row 2, column 2
  EXPECT_EQ(32 * 24 - 9, testing::PixelAnzahl(0)) << "only the visible 3 x 3 pixels";
  // Without conversion, at the top right corner: the values as they are.
  setzepcxkonvertierung(0, nullptr);
  pcxwandler(28, 20, "KLEIN.PCX");
  EXPECT_EQ(3, s.At(31, 0));   // picture row 0, column 3
  EXPECT_EQ(30, s.At(28, 3));  // picture row 3, column 0
}

TEST_F(PcxCalls, PicturesWhollyBesideTheScreenDrawNothing) {
  // Left and right of the screen the rows still meet it while no column
  // does: no line of the picture may be copied anywhere.
  struct Fall {
    const char* name;
    int x, y;
  } faelle[] = {
      {"left", -4, 10},  {"right", 32, 10},      {"below", 10, -4},
      {"above", 10, 24}, {"far left", -5000, 0}, {"far right", 5000, 0},
  };
  std::vector<uint8_t> p(16, 3);
  Schreiben("KLEIN.PCX", 4, 4, p);
  for (const auto& f : faelle) {
    testing::SchirmFuellen(7);
    fehlerruecksetzen();
    ladebereichpcx(f.x, f.y, "KLEIN.PCX");
    EXPECT_EQ(0, fehlerrueckgabe()) << f.name;
    EXPECT_EQ(32 * 24, testing::PixelAnzahl(7)) << f.name;
  }
}

TEST_F(PcxCalls, MalformedFilesLeaveTheScreenAlone) {
  auto pixel = Muster(32, 24, 256);
  Schreiben("BILD.PCX", 32, 24, pixel);
  std::string d = testing::DateiLesen("BILD.PCX");
  std::string kurz = d.substr(0, 300) + d.substr(d.size() - 769);
  testing::DateiSchreiben("KURZ.PCX", kurz);
  testing::SchirmFuellen(7);
  ladebereichpcx(0, 0, "KURZ.PCX");
  EXPECT_EQ(GFX_PCX_DATEN, fehlerrueckgabe());
  EXPECT_EQ(32 * 24, testing::PixelAnzahl(7));
  fehlerruecksetzen();
  ladebereichpcx(0, 0, "FEHLT.PCX");
  EXPECT_EQ(GFX_PCX_DATEI, fehlerrueckgabe());
}

}  // namespace
}  // namespace kalmo
