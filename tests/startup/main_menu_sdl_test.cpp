// The main screen and an open pull-down in the SDL window (SDL's offscreen
// video driver), read back from the window and compared with the text
// screen in memory drawn with the same font.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../platform/toolkit_test_support.h"
#include "../support/log_fixture.h"
#include "platform/display/input_events.h"
#include "platform/display/presenter.h"
#include "platform/display/screen_image.h"
#include "platform/display/text_screen.h"
#include "platform/menu/menu_events.h"
#include "platform/menu/menu_toolkit.h"
#include "startup/main_menu.h"

namespace kalmo {
namespace {

class HauptmenueImFenster : public testhilfe::ImTempVerzeichnis {
 protected:
  void SetUp() override {
    ImTempVerzeichnis::SetUp();
    setenv("KALMO_DISPLAY", "sdl", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // No GPU offscreen: the software renderer on a plain framebuffer, without
    // the GL library whose allocations the leak check would report.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    unsetenv("KALMO_SCRIPT");
    MnuAllesEntfernen();
  }
  void TearDown() override {
    MnuEntfernen(0);
    platform::PresenterBeenden();
    platform::SetzeMenueEventLeser(nullptr);
    platform::SetzeSkriptAbbruchHaken(nullptr);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_RENDER_DRIVER");
    unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    unsetenv("KALMO_DISPLAY");
    ImTempVerzeichnis::TearDown();
  }

  // Every pixel of the window against the text screen drawn in memory, the
  // picture enlarged by a whole factor and centred in the window.
  static void GlasWieTextSchirm(const char* wann) {
    platform::EingabeAbfragen(0);
    platform::Presenter* p = platform::AktuellerPresenter();
    ASSERT_NE(p, nullptr);
    platform::RgbBild glas;
    ASSERT_TRUE(p->GlasLesen(&glas)) << wann;
    const platform::MausZustand& m = platform::Maus();
    platform::TextZeiger zeiger;
    zeiger.an = m.vorhanden && m.text_zeiger;
    zeiger.spalte = m.x;
    zeiger.zeile = m.y;
    zeiger.bildmaske = m.bildmaske;
    zeiger.zeigermaske = m.zeigermaske;
    platform::RgbBild text;
    platform::TextSchirmMalen(platform::TextSchirm(), zeiger, &text);
    const int f = std::min(glas.breite / text.breite, glas.hoehe / text.hoehe);
    ASSERT_GE(f, 1) << wann;
    const int ox = (glas.breite - text.breite * f) / 2;
    const int oy = (glas.hoehe - text.hoehe * f) / 2;
    int abweichend = 0;
    for (int y = 0; y < text.hoehe * f; ++y)
      for (int x = 0; x < text.breite * f; ++x)
        if (glas.At(ox + x, oy + y) != text.At(x / f, y / f)) ++abweichend;
    EXPECT_EQ(abweichend, 0) << wann;
  }
};

TEST_F(HauptmenueImFenster, MainScreenAndPullDownAsTheTextScreen) {
  HauptmenueEinrichten("kalmo_fenster_test");
  ASSERT_STREQ(platform::PresenterName(), "sdl");
  EXPECT_EQ(testing::ZeichenBei(0, 12), 177);
  GlasWieTextSchirm("main screen");

  EVENT e = testing::Taste(256 + 30);  // Alt+A opens "#Anzeigen"
  EXPECT_FALSE(MnuEventVerarbeiten(&e));
  EXPECT_EQ(testing::ZeichenBei(0, 1), 0xDA);  // the pull-down's frame
  GlasWieTextSchirm("pull-down open");
}

}  // namespace
}  // namespace kalmo
