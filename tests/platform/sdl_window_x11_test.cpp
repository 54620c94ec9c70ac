// The SDL window on a real X server (Xvfb, no window manager) at the sizes
// of common desktops: the window's size for each mode, the full screen, a
// size the user chose, and what the X server really shows (its own
// screenshot of the root window). Every run of the window is a child
// process, so that the X libraries' allocations stay out of the test's leak
// check; the child reports through a pipe.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "platform/display/presenter.h"
#include "platform/display/screen_image.h"
#include "platform/graphics/graphics_screen.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the names above.
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on

namespace kalmo::platform {
namespace {

// An Xvfb on a display number of its own choosing, ended with the object.
class XServer {
 public:
  XServer(int breite, int hoehe) {
    int p[2];
    if (pipe(p) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(p[0]);
      const std::string fd = std::to_string(p[1]);
      const std::string schirm = std::to_string(breite) + "x" + std::to_string(hoehe) + "x24";
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", schirm.c_str(), "-nolisten",
             "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(p[1]);
    char puffer[32] = {};
    size_t n = 0;
    // The display number comes as a line once the server takes connections.
    while (n < sizeof puffer - 1) {
      ssize_t r = read(p[0], puffer + n, 1);
      if (r <= 0 || puffer[n] == '\n') break;
      ++n;
    }
    close(p[0]);
    if (n > 0) display_ = std::string(":") + std::string(puffer, n);
  }
  ~XServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& Name() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// What the X server shows of Kalmo's top-level window.
struct XFenster {
  int x = 0, y = 0, w = 0, h = 0;
  bool gefunden = false;
};

// The child's view of the X server, through a connection of its own.
class XBlick {
 public:
  XBlick() : d_(XOpenDisplay(nullptr)) {}
  ~XBlick() {
    if (d_) XCloseDisplay(d_);
  }
  bool Da() const { return d_ != nullptr; }

  // The one mapped top-level window (there is no window manager).
  XFenster Fenster() {
    XFenster f;
    XSync(d_, False);
    Window wurzel = DefaultRootWindow(d_), r, eltern, *kinder = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d_, wurzel, &r, &eltern, &kinder, &n)) return f;
    for (unsigned i = 0; i < n; ++i) {
      XWindowAttributes a;
      if (XGetWindowAttributes(d_, kinder[i], &a) && a.map_state == IsViewable) {
        f = {a.x, a.y, a.width, a.height, true};
        fenster_ = kinder[i];
      }
    }
    if (kinder) XFree(kinder);
    return f;
  }

  // The screen as the X server has it, 0xRRGGBB.
  RgbBild Bildschirm() {
    RgbBild b;
    Window wurzel = DefaultRootWindow(d_);
    XWindowAttributes a;
    XGetWindowAttributes(d_, wurzel, &a);
    XImage* bild = XGetImage(d_, wurzel, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!bild) return b;
    b.breite = a.width;
    b.hoehe = a.height;
    b.pixel.resize(static_cast<size_t>(a.width) * a.height);
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x)
        b.pixel[static_cast<size_t>(y) * a.width + x] = XGetPixel(bild, x, y) & 0xFFFFFF;
    XDestroyImage(bild);
    return b;
  }

  // The user drags the window to a size of their own.
  void GroesseSetzen(int w, int h) {
    XResizeWindow(d_, fenster_, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XSync(d_, False);
  }

 private:
  Display* d_;
  Window fenster_ = 0;
};

// Polls the presenter for a while so that the X server's answers arrive.
void Pumpen(Presenter* p) {
  for (int i = 0; i < 15; ++i) p->Abfragen(20);
}

void AltEnter() {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_RETURN;
  e.key.keysym.mod = KMOD_LALT;
  SDL_PushEvent(&e);
}

// A graphics screen whose every pixel differs from its neighbours' in a
// way a cut or a shift would show.
void GrafikMuster(int w, int h) {
  GrafikBildschirm& g = GrafikSchirm();
  g.Einrichten(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) g.At(x, y) = static_cast<uint8_t>((x * 7 + y * 13) % 16);
  g.geaendert = true;
  SetzeGrafikModus(true);
}

// Whether the X screen shows the graphics screen enlarged by f with its top
// left corner at (ox, oy); the number of pixels that differ.
long Abweichungen(const RgbBild& x, int ox, int oy, int f) {
  RgbBild erwartet;
  GrafikSchirmMalen(GrafikSchirm(), &erwartet);
  long n = 0;
  for (int y = 0; y < erwartet.hoehe * f; ++y)
    for (int xx = 0; xx < erwartet.breite * f; ++xx) {
      const int sx = ox + xx, sy = oy + y;
      if (sx < 0 || sy < 0 || sx >= x.breite || sy >= x.hoehe ||
          x.At(sx, sy) != erwartet.At(xx / f, y / f))
        ++n;
    }
  return n;
}

// Runs schritte in a child with the window on the display; what it writes
// into its report comes back.
std::string ImKind(const std::string& display,
                   const std::function<void(Presenter*, XBlick*, std::string*)>& schritte) {
  int p[2];
  if (pipe(p) != 0) return "no pipe";
  pid_t kind = fork();
  if (kind == 0) {
    close(p[0]);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("SDL_RENDER_DRIVER");
    std::string bericht;
    SetzeGrafikModus(false);
    std::unique_ptr<Presenter> pr = SdlPresenter();
    std::string fehler;
    XBlick blick;
    if (!blick.Da()) {
      bericht = "no X connection";
    } else if (!pr->Starten(&fehler)) {
      bericht = "no window: " + fehler;
    } else {
      Pumpen(pr.get());
      schritte(pr.get(), &blick, &bericht);
    }
    ssize_t geschrieben = write(p[1], bericht.data(), bericht.size());
    (void)geschrieben;
    // No clean-up: the X libraries' leftovers end with the process.
    _exit(0);
  }
  close(p[1]);
  std::string bericht;
  char puffer[4096];
  ssize_t n;
  while ((n = read(p[0], puffer, sizeof puffer)) > 0)
    bericht.append(puffer, static_cast<size_t>(n));
  close(p[0]);
  int status = 0;
  waitpid(kind, &status, 0);
  if (!WIFEXITED(status)) bericht += " (child crashed)";
  return bericht;
}

std::string Groesse(const XFenster& f) {
  return std::to_string(f.w) + "x" + std::to_string(f.h);
}

struct Desktop {
  int breite, hoehe;
  const char* text_fenster;    // the window in text mode
  const char* grafik_fenster;  // with a 640x480 picture
  int faktor;                  // of the picture, in the window and in full screen
};

class SdlFensterAufX : public ::testing::TestWithParam<Desktop> {};

// Text mode, then a 640x480 picture: the window grows by the mode's size,
// and the X server shows every pixel of the picture at the whole factor.
// Full screen takes the whole X screen (no window manager is there to do
// it), with the picture centred; back in the window the size returns.
TEST_P(SdlFensterAufX, WindowFollowsTheModeAndFullScreenFillsTheDesktop) {
  const Desktop d = GetParam();
  XServer x(d.breite, d.hoehe);
  ASSERT_FALSE(x.Name().empty()) << "Xvfb did not start";
  std::string bericht = ImKind(x.Name(), [&](Presenter* p, XBlick* blick, std::string* aus) {
    *aus += "text " + Groesse(blick->Fenster());
    GrafikMuster(640, 480);
    Pumpen(p);
    XFenster f = blick->Fenster();
    *aus += " grafik " + Groesse(f);
    *aus += " abweichend " + std::to_string(Abweichungen(blick->Bildschirm(), f.x, f.y, d.faktor));
    AltEnter();
    Pumpen(p);
    f = blick->Fenster();
    *aus += " vollbild " + Groesse(f) + "+" + std::to_string(f.x) + "+" + std::to_string(f.y);
    const int ox = (d.breite - 640 * d.faktor) / 2, oy = (d.hoehe - 480 * d.faktor) / 2;
    *aus += " abweichend " + std::to_string(Abweichungen(blick->Bildschirm(), ox, oy, d.faktor));
    AltEnter();
    Pumpen(p);
    *aus += " zurueck " + Groesse(blick->Fenster());
  });
  const std::string desktop = std::to_string(d.breite) + "x" + std::to_string(d.hoehe);
  EXPECT_EQ(std::string("text ") + d.text_fenster + " grafik " + d.grafik_fenster +
                " abweichend 0 vollbild " + desktop + "+0+0 abweichend 0 zurueck " +
                d.grafik_fenster,
            bericht);
}

INSTANTIATE_TEST_SUITE_P(Desktops, SdlFensterAufX,
                         ::testing::Values(Desktop{1280, 1024, "1280x800", "1280x960", 2},
                                           Desktop{1920, 1080, "1280x800", "1280x960", 2},
                                           Desktop{1024, 768, "640x400", "640x480", 1}),
                         [](const auto& info) {
                           return std::to_string(info.param.breite) + "x" +
                                  std::to_string(info.param.hoehe);
                         });

// A size the user chose stays through a mode switch, and the screen is
// scaled into it by the largest whole factor that fits, centred; a window
// smaller than the screen shows all of it, shrunk.
TEST(SdlFensterAufXBenutzer, UsersSizeStaysAndTheScreenFitsIntoIt) {
  XServer x(1280, 1024);
  ASSERT_FALSE(x.Name().empty()) << "Xvfb did not start";
  std::string bericht = ImKind(x.Name(), [&](Presenter* p, XBlick* blick, std::string* aus) {
    blick->Fenster();
    blick->GroesseSetzen(1000, 700);
    Pumpen(p);
    GrafikMuster(640, 480);
    Pumpen(p);
    XFenster f = blick->Fenster();
    *aus += "grafik " + Groesse(f);
    // Factor 1 in 1000x700: 180 pixels left and right, 110 above and below.
    *aus +=
        " abweichend " + std::to_string(Abweichungen(blick->Bildschirm(), f.x + 180, f.y + 110, 1));
    blick->GroesseSetzen(320, 240);
    Pumpen(p);
    RgbBild glas;
    const bool gelesen = p->GlasLesen(&glas);
    *aus += " klein " + Groesse(blick->Fenster());
    // Shrunk to half: each shown pixel is one of the screen's.
    long falsch = 0;
    RgbBild erwartet;
    GrafikSchirmMalen(GrafikSchirm(), &erwartet);
    for (int y = 0; gelesen && y < 240; y += 7)
      for (int xx = 0; xx < 320; xx += 5)
        if (glas.At(xx, y) != erwartet.At(xx * 2, y * 2) &&
            glas.At(xx, y) != erwartet.At(xx * 2 + 1, y * 2 + 1))
          ++falsch;
    *aus += " falsch " + std::to_string(gelesen ? falsch : -1);
  });
  EXPECT_EQ("grafik 1000x700 abweichend 0 klein 320x240 falsch 0", bericht);
}

// Modes switched faster than the X server answers: the late answers are
// the program's own sizes, not the user's, so the window still follows.
TEST(SdlFensterAufXBenutzer, QuickModeSwitchesDoNotCountAsTheUsersSize) {
  XServer x(1280, 1024);
  ASSERT_FALSE(x.Name().empty()) << "Xvfb did not start";
  std::string bericht = ImKind(x.Name(), [&](Presenter* p, XBlick* blick, std::string* aus) {
    GrafikMuster(640, 480);
    p->Abfragen(0);
    SetzeGrafikModus(false);
    p->Abfragen(0);
    Pumpen(p);
    *aus += "text " + Groesse(blick->Fenster());
    GrafikMuster(640, 480);
    Pumpen(p);
    *aus += " grafik " + Groesse(blick->Fenster());
  });
  EXPECT_EQ("text 1280x800 grafik 1280x960", bericht);
}

}  // namespace
}  // namespace kalmo::platform
