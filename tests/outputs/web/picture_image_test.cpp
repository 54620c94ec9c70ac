/*
 * Holds the web's rendering of a picture against the screen that the picture switch draws from the
 * same PCX file, and checks the cache that hands such renderings out as PNG. The fixture sets up
 * the tables, a driver file and one picture entry, then starts the graphics; the tests write the
 * picture files themselves. The files go by relative names, so writer, switch and renderer must
 * share one working directory.
 */
#include "outputs/web/picture_image.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../platform/graphics_test_support.h"
#include "model/options.h"
#include "model/tables.h"
#include "pictures/picture_display.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/graphics/pcx_codec.h"
#include "startup/table_allocation.h"

namespace kalmo {
namespace {

using testing::ArbeitsOrdner;

// A picture whose every pixel tells where it stands, so that a shift, a
// flip or a lost line shows.
void MusterSchreiben(const char* name, int w, int h, bool acht_bit) {
  std::vector<uint8_t> p(static_cast<size_t>(w) * h);
  // A step right adds 7 and a step down adds 3 before the modulus, so neighbours differ both ways.
  // With 16 colours, x=5 and y=2 give 41 % 16 = 9; the modulus keeps the index inside the smaller
  // palette.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p[static_cast<size_t>(y) * w + x] =
          static_cast<uint8_t>((x * 7 + y * 3) % (acht_bit ? 251 : 16));
  std::vector<platform::Farbe> pal(256);
  // Red falls while blue rises, so no two entries are alike: entry 10 is 245, 5, 10.
  for (int i = 0; i < 256; ++i)
    pal[i] = {static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2), static_cast<uint8_t>(i)};
  auto d = platform::PcxKodieren(p.data(), w, h, pal.data(), acht_bit);
  testing::DateiSchreiben(name, std::string(d.begin(), d.end()));
}

class PictureImage : public ::testing::Test {
 protected:
  void SetUp() override {
    Flag = 0;
    kalmo::Test = 0;
    testing::DateiSchreiben("VGA.GTR", testing::TreiberText(64, 48, 256, 8));
    std::strcpy(Treiber, "VGA.GTR");
    SpeicherAlloc();
    SpeicherInit();
    // Filled after both Speicher calls, as the entry lives in the tables they set up. The file it
    // names does not exist until a test writes it.
    std::strcpy(File[0]->Name, "ANLAGE.PCX");
    File[0]->Taste = 'a';
    BildStart();
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the graphics end before the tables go.
    BildEnde();
    SpeicherFree();
  }
  ArbeitsOrdner ordner_;
  testing::FehlerProtokoll log_;
};

TEST_F(PictureImage, TheRenderingEqualsTheScreenAfterThePictureSwitch) {
  struct Fall {
    int w, h;
    bool acht_bit;
  };
  // Smaller (anchored at the lower left), the screen's size, and larger in
  // one or both directions (centred, two colours, the palette not taken).
  const Fall faelle[] = {{40, 20, false}, {64, 48, true}, {64, 48, false},
                         {70, 30, false}, {50, 61, true}, {81, 77, true}};
  for (const Fall& f : faelle) {
    MusterSchreiben("ANLAGE.PCX", f.w, f.h, f.acht_bit);
    // Each switch starts from a clean screen, as the first one of a phase does.
    BildEnde();
    BildStart();
    ASSERT_EQ(1, BildAufschalten(0));
    const platform::GrafikBildschirm& kalmo = platform::GrafikSchirm();
    platform::GrafikBildschirm web;
    ASSERT_TRUE(BildAufSchirm("ANLAGE.PCX", 64, 48, &web)) << f.w << "x" << f.h;
    // Fatal on purpose: the loop below indexes both screens by the size of one.
    ASSERT_EQ(web.pixel.size(), kalmo.pixel.size());
    long abweichend = 0;
    for (size_t i = 0; i < web.pixel.size(); ++i) abweichend += web.pixel[i] != kalmo.pixel[i];
    EXPECT_EQ(abweichend, 0) << f.w << "x" << f.h;
    for (int i = 0; i < 256; ++i) {
      EXPECT_EQ(web.palette[i].r, kalmo.palette[i].r) << f.w << "x" << f.h << " entry " << i;
      EXPECT_EQ(web.palette[i].b, kalmo.palette[i].b) << f.w << "x" << f.h << " entry " << i;
    }
  }
}

TEST_F(PictureImage, EachPictureIsRenderedOnceUntilItsFileChanges) {
  MusterSchreiben("ANLAGE.PCX", 40, 20, false);
  BilderZwischenspeicher cache;
  BildAnsichtZeiger a = cache.Holen("anlage.pcx", 64, 48);  // found without regard to case
  ASSERT_TRUE(a);
  EXPECT_EQ(a->breite, 64);
  EXPECT_GT(a->png.size(), 8u);
  EXPECT_EQ(0, std::memcmp(a->png.data(), "\x89PNG", 4));
  EXPECT_EQ(cache.Holen("ANLAGE.PCX", 64, 48), a);
  EXPECT_EQ(cache.Erzeugt(), 1);

  // Another screen size is another rendering.
  EXPECT_NE(cache.Holen("ANLAGE.PCX", 32, 24), a);
  EXPECT_EQ(cache.Erzeugt(), 2);

  MusterSchreiben("ANLAGE.PCX", 20, 10, false);
  // Sets only the modification time, to a fixed moment in 2001, so the change shows even when both
  // writes fall within one tick of the file system's clock.
  timespec zeiten[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
  ASSERT_EQ(0, utimensat(AT_FDCWD, "ANLAGE.PCX", zeiten, 0));
  BildAnsichtZeiger b = cache.Holen("ANLAGE.PCX", 64, 48);
  ASSERT_TRUE(b);
  EXPECT_NE(b, a);
  EXPECT_NE(b->png, a->png);
  // Three renderings: the first, the one at 32 by 24, and the one of the rewritten file; the
  // repeated request added none.
  EXPECT_EQ(cache.Erzeugt(), 3);
}

TEST_F(PictureImage, AMissingOrBrokenFileHasNoPicture) {
  BilderZwischenspeicher cache;
  EXPECT_FALSE(cache.Holen("FEHLT.PCX", 64, 48));
  testing::DateiSchreiben("KAPUTT.PCX", "kein Bild");
  EXPECT_FALSE(cache.Holen("KAPUTT.PCX", 64, 48));
  MusterSchreiben("KURZ.PCX", 40, 20, true);
  std::string d = testing::DateiLesen("KURZ.PCX");
  // The PCX header takes 128 bytes, which leaves 72 for 800 pixels that hold no runs to compress.
  testing::DateiSchreiben("KURZ.PCX", d.substr(0, 200));
  EXPECT_FALSE(cache.Holen("KURZ.PCX", 64, 48));
  EXPECT_EQ(cache.Erzeugt(), 0);
}

}  // namespace
}  // namespace kalmo
