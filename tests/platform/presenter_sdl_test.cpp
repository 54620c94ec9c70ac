// The SDL presenter under SDL's offscreen video driver: what the window
// shows, read back, against the screens in memory.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/display/input_events.h"
#include "platform/display/presenter.h"
#include "platform/display/screen_image.h"
#include "platform/display/text_screen.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/menu/text_video.h"
#include "platform/menu/toolkit_input.h"
#include "platform/os/signals.h"

namespace kalmo::platform {
namespace {

class SdlPresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The software renderer on a plain framebuffer: offscreen has no GPU, and
    // the GL library SDL would load for it otherwise leaves allocations behind
    // that the leak check reports.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    SetzeGrafikModus(false);
    p_ = SdlPresenter();
    std::string fehler;
    ASSERT_TRUE(p_->Starten(&fehler)) << fehler;
  }
  void TearDown() override {
    if (p_) p_->Beenden();
    SetzeGrafikModus(false);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_RENDER_DRIVER");
    unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
  }

  // The glass as a picture of the given size: the whole-factor enlargement
  // sampled back, the picture being centred in the window.
  RgbBild Verkleinert(const RgbBild& glas, int breite, int hoehe) {
    int f = std::min(glas.breite / breite, glas.hoehe / hoehe);
    EXPECT_GE(f, 1);
    int ox = (glas.breite - breite * f) / 2, oy = (glas.hoehe - hoehe * f) / 2;
    RgbBild b;
    b.breite = breite;
    b.hoehe = hoehe;
    for (int y = 0; y < hoehe; ++y)
      for (int x = 0; x < breite; ++x) b.pixel.push_back(glas.At(ox + x * f, oy + y * f));
    return b;
  }

  std::unique_ptr<Presenter> p_;
};

TEST_F(SdlPresenterTest, WindowShowsTheTextScreenAsItsScreenshot) {
  WinCursor(0);
  VioSpza(' ', 0x17);
  VioSwza(0, 0, 1, 1, 219, 0x0E);
  VioSs(2, 1, "Kalmo √ ▒ äöü");
  VioSwza(0, 24, 80, 1, 177, 0x4F);
  p_->Abfragen(0);
  RgbBild glas;
  ASSERT_TRUE(p_->GlasLesen(&glas));
  RgbBild gezeigt = Verkleinert(glas, 640, 400);
  // A full block in yellow and a blank on blue, whatever the font.
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(0xFFFF55u, gezeigt.At(x, y));
      EXPECT_EQ(0x0000AAu, gezeigt.At(8 + x, y));
    }
  }
  RgbBild erwartet;
  TextSchirmMalen(TextSchirm(), TextZeiger{}, &erwartet);
  ASSERT_EQ(erwartet.pixel.size(), gezeigt.pixel.size());
  EXPECT_TRUE(erwartet.pixel == gezeigt.pixel);
}

TEST_F(SdlPresenterTest, TextPointerInvertsItsCell) {
  WinCursor(0);
  VioSpza(' ', 0x07);
  Maus().vorhanden = true;
  MeldeMausPosition(5, 5);
  MsmCursorOn();
  p_->Abfragen(0);
  RgbBild glas;
  ASSERT_TRUE(p_->GlasLesen(&glas));
  RgbBild gezeigt = Verkleinert(glas, 640, 400);
  // (0x0720 & 0x77FF) ^ 0x7700: blank on light grey.
  EXPECT_EQ(0xAAAAAAu, gezeigt.At(5 * 8 + 3, 5 * 16 + 8));
  EXPECT_EQ(0x000000u, gezeigt.At(4 * 8 + 3, 5 * 16 + 8));
  MsmCursorOff();
  Maus().vorhanden = false;
}

TEST_F(SdlPresenterTest, WindowShowsTheGraphicsScreenEnlargedByAWholeFactor) {
  GrafikBildschirm& g = GrafikSchirm();
  g.Einrichten(320, 200);
  for (int y = 0; y < g.hoehe; ++y)
    for (int x = 0; x < g.breite; ++x) g.At(x, y) = static_cast<uint8_t>((x / 20 + y / 25) % 16);
  SetzeGrafikModus(true);
  p_->Abfragen(0);
  RgbBild glas;
  ASSERT_TRUE(p_->GlasLesen(&glas));
  RgbBild erwartet;
  GrafikSchirmMalen(g, &erwartet);
  RgbBild gezeigt = Verkleinert(glas, 320, 200);
  EXPECT_TRUE(erwartet.pixel == gezeigt.pixel);
  int f = std::min(glas.breite / 320, glas.hoehe / 200);
  EXPECT_GE(f, 2);  // the 640x400 window holds it twice
  g.Einrichten(640, 480);
}

// Pixels of the glass that differ from the screen drawn in memory, enlarged
// by the whole factor and centred; the margin must be black.
long GlasAbweichungen(Presenter* p, const RgbBild& erwartet) {
  RgbBild glas;
  if (!p->GlasLesen(&glas)) return -1;
  const int f = std::min(glas.breite / erwartet.breite, glas.hoehe / erwartet.hoehe);
  if (f < 1) return -1;
  const int ox = (glas.breite - erwartet.breite * f) / 2;
  const int oy = (glas.hoehe - erwartet.hoehe * f) / 2;
  long n = 0;
  for (int y = 0; y < glas.hoehe; ++y)
    for (int x = 0; x < glas.breite; ++x) {
      const int sx = x - ox, sy = y - oy;
      const bool innen = sx >= 0 && sy >= 0 && sx < erwartet.breite * f && sy < erwartet.hoehe * f;
      if (glas.At(x, y) != (innen ? erwartet.At(sx / f, sy / f) : 0u)) ++n;
    }
  return n;
}

// Only the changed rectangles go to the glass: after each of a row of small
// changes the whole window is what a full drawing would show.
TEST_F(SdlPresenterTest, ChangedRectanglesLeaveTheGlassAsAFullDrawing) {
  GrafikBildschirm& g = GrafikSchirm();
  g.Einrichten(320, 200);
  SetzeGrafikModus(true);
  p_->Abfragen(0);
  unsigned z = 7;
  for (int runde = 0; runde < 12; ++runde) {
    SCOPED_TRACE(runde);
    // A few blocks of pixels anywhere, the edges of the screen included.
    for (int k = 0; k < 3; ++k) {
      z = z * 1103515245u + 12345u;
      const int x0 = static_cast<int>(z >> 8) % 320, y0 = static_cast<int>(z >> 20) % 200;
      for (int y = y0; y < std::min(200, y0 + 9); ++y)
        for (int x = x0; x < std::min(320, x0 + 23); ++x)
          g.At(x, y) = static_cast<uint8_t>(runde + k + 1);
    }
    g.geaendert = true;
    p_->Abfragen(0);
    RgbBild erwartet;
    GrafikSchirmMalen(g, &erwartet);
    EXPECT_EQ(0, GlasAbweichungen(p_.get(), erwartet));
  }
  // Back in text mode: cells and the cursor, one change at a time.
  g.Einrichten(640, 480);
  SetzeGrafikModus(false);
  WinCursor(1);
  VioSpza(' ', 0x07);
  for (int runde = 0; runde < 6; ++runde) {
    SCOPED_TRACE(runde);
    VioSwza(runde * 11, runde * 3, 5, 2, 'A' + runde, static_cast<uint8_t>(0x10 + runde));
    VioSetCursorPos(runde * 9, 24 - runde);
    p_->Abfragen(0);
    RgbBild erwartet;
    TextSchirmMalen(TextSchirm(), TextZeiger{}, &erwartet);
    // The cursor's lines in the foreground colour of its cell.
    const TextBildschirm& t = TextSchirm();
    const uint32_t farbe = VgaFarbe(t.zellen[t.cursor_zeile][t.cursor_spalte].attribut & 15);
    for (int y = t.cursor_erste * 16 / 14; y <= t.cursor_letzte * 16 / 14 + 1; ++y)
      for (int x = 0; x < 8; ++x)
        erwartet
            .pixel[static_cast<size_t>(t.cursor_zeile * 16 + y) * 640 + t.cursor_spalte * 8 + x] =
            farbe;
    EXPECT_EQ(0, GlasAbweichungen(p_.get(), erwartet));
  }
  WinCursor(0);
}

// Ctrl+C in the window is an end request, as SIGINT is; Ctrl with another
// letter stays a key. Run in a child, since the request holds for the rest
// of a process.
TEST(SdlPresenterEnde, CtrlCRequestsTheEndAndCtrlDIsAKey) {
  EXPECT_EXIT(
      {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        std::unique_ptr<Presenter> p = SdlPresenter();
        std::string fehler;
        if (!p->Starten(&fehler)) _exit(3);
        EingabeZuruecksetzen();
        auto druecken = [](SDL_Keycode sym) {
          SDL_Event e{};
          e.type = SDL_KEYDOWN;
          e.key.keysym.sym = sym;
          e.key.keysym.mod = KMOD_LCTRL;
          SDL_PushEvent(&e);
        };
        druecken(SDLK_d);
        p->Abfragen(0);
        EVENT ev;
        const bool taste = EreignisHolen(&ev) && ev.wArt == EVT_TASTE && ev.wTaste == 4;
        const bool vorher = EndeAngefordert();
        druecken(SDLK_c);
        p->Abfragen(0);
        const bool ende = EndeAngefordert() && !EreignisWartet();
        _exit(taste && !vorher && ende ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kalmo::platform
