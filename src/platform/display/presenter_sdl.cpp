// The presenter in an SDL2 window: the text screen drawn with the 8x16
// glyphs, the graphics screen scaled by a whole factor, keyboard and mouse.
// The window takes the size of the screen shown times the largest whole
// factor the desktop holds, and follows a mode switch until the user sizes
// it. Only what changed on the screen is converted, scaled and sent to the
// glass, once per poll. Alt+Enter switches between window and the desktop's
// full screen; closing the window or Ctrl+C ends the program in order at the
// next poll.
#include <SDL2/SDL.h>

#include <cstring>
#include <vector>

#include "platform/display/input_events.h"
#include "platform/display/key_codes.h"
#include "platform/display/presenter.h"
#include "platform/display/screen_changes.h"
#include "platform/display/screen_image.h"
#include "platform/display/sdl_beep.h"
#include "platform/display/sdl_keys.h"
#include "platform/display/sdl_x11_geometry.h"
#include "platform/display/text_screen.h"
#include "platform/display/window_fit.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/os/cp437.h"
#include "platform/os/signals.h"

namespace kalmo::platform {
namespace {

// More changed rectangles than this are sent as one.
constexpr size_t kHoechstensRechtecke = 200;

class Sdl : public Presenter {
 public:
  const char* Name() const override { return "sdl"; }

  bool Starten(std::string* fehler) override {
    // The screens are small framebuffers scaled up: a plain window surface
    // shows them without loading a GL driver, which costs tens of MB and a
    // thread per core where there is no GPU. The environment
    // (SDL_FRAMEBUFFER_ACCELERATION) may still choose another way.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      *fehler = SDL_GetError();
      return false;
    }
    int w, h;
    ModusGroesse(&w, &h);
    const int f = FaktorFuerDesktop(0, w, h, 0, 0);
    fenster_ = SDL_CreateWindow("Kalmo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w * f,
                                h * f, SDL_WINDOW_RESIZABLE);
    if (!fenster_) {
      *fehler = SDL_GetError();
      Beenden();
      return false;
    }
    Verlangt(w * f, h * f);
    modus_w_ = w;
    modus_h_ = h;
    // A window manager's frame takes part of the desktop: the factor is
    // chosen again with it once it is known.
    FensterAnpassen(w, h);
    if (!Flaeche()) {
      *fehler = SDL_GetError();
      Beenden();
      return false;
    }
    SDL_StartTextInput();
    neu_zeichnen_ = true;
    return true;
  }

  void Beenden() override {
    if (fenster_) SDL_DestroyWindow(fenster_);
    fenster_ = nullptr;
    flaeche_ = nullptr;
    // The presenter is the only user of SDL: SDL_Quit also frees what its
    // helpers (input method, D-Bus) hold.
    SdlTonBeenden();
    SDL_Quit();
  }

  bool HatMaus() const override { return true; }
  void Piepen(int frequenz_hz, int dauer_ms) override { SdlPiepen(frequenz_hz, dauer_ms); }

  void Abfragen(int warte_ms) override {
    Zeigen();
    SDL_Event e;
    bool da = warte_ms > 0 ? SDL_WaitEventTimeout(&e, warte_ms) : SDL_PollEvent(&e);
    while (da) {
      Verarbeiten(e);
      da = SDL_PollEvent(&e);
    }
  }

  bool GlasLesen(RgbBild* bild) override {
    Zeigen();
    SDL_Surface* f = Flaeche();
    if (!f) return false;
    bild->breite = f->w;
    bild->hoehe = f->h;
    bild->pixel.assign(static_cast<size_t>(f->w) * f->h, 0);
    if (SDL_LockSurface(f) != 0) return false;
    const bool ok = SDL_ConvertPixels(f->w, f->h, f->format->format, f->pixels, f->pitch,
                                      SDL_PIXELFORMAT_RGB888, bild->pixel.data(), f->w * 4) == 0;
    SDL_UnlockSurface(f);
    for (uint32_t& p : bild->pixel) p &= 0xFFFFFF;
    return ok;
  }

 private:
  // The size of the screen shown, in pixels.
  static void ModusGroesse(int* w, int* h) {
    if (GrafikModusAktiv()) {
      *w = GrafikSchirm().breite;
      *h = GrafikSchirm().hoehe;
    } else {
      *w = TEXT_SPALTEN * GLYPH_BREITE;
      *h = TEXT_ZEILEN * GLYPH_HOEHE;
    }
  }

  // The largest whole factor for a w x h screen in the usable area of the
  // display, less the window's frame.
  static int FaktorFuerDesktop(int anzeige, int w, int h, int rand_w, int rand_h) {
    SDL_Rect frei;
    if (SDL_GetDisplayUsableBounds(anzeige, &frei) != 0) return 1;
    return GanzerFaktor(w, h, frei.w - rand_w, frei.h - rand_h);
  }

  // The window for a screen of w x h: the largest whole factor that fits the
  // desktop, kept on the desktop.
  void FensterAnpassen(int w, int h) {
    int oben = 0, links = 0, unten = 0, rechts = 0;
    if (SDL_GetWindowBordersSize(fenster_, &oben, &links, &unten, &rechts) != 0) {
      oben = links = unten = rechts = 0;
    }
    const int anzeige =
        SDL_GetWindowDisplayIndex(fenster_) < 0 ? 0 : SDL_GetWindowDisplayIndex(fenster_);
    const int f = FaktorFuerDesktop(anzeige, w, h, links + rechts, oben + unten);
    modus_w_ = w;
    modus_h_ = h;
    int jetzt_w, jetzt_h;
    SDL_GetWindowSize(fenster_, &jetzt_w, &jetzt_h);
    const int neu_w = w * f, neu_h = h * f;
    if (jetzt_w == neu_w && jetzt_h == neu_h) return;
    Verlangt(neu_w, neu_h);
    SDL_SetWindowSize(fenster_, neu_w, neu_h);
    SDL_Rect frei;
    int x, y;
    SDL_GetWindowPosition(fenster_, &x, &y);
    if (SDL_GetDisplayUsableBounds(anzeige, &frei) == 0 &&
        (x - links < frei.x || y - oben < frei.y || x + neu_w + rechts > frei.x + frei.w ||
         y + neu_h + unten > frei.y + frei.h)) {
      SDL_SetWindowPosition(fenster_, SDL_WINDOWPOS_CENTERED_DISPLAY(anzeige),
                            SDL_WINDOWPOS_CENTERED_DISPLAY(anzeige));
    }
    flaeche_ = nullptr;
    neu_zeichnen_ = true;
  }

  // The sizes the program asked for lately: their answers may come after
  // the next request when modes switch quickly.
  void Verlangt(int w, int h) {
    verlangt_[verlangt_naechster_] = {0, 0, w, h};
    verlangt_naechster_ = (verlangt_naechster_ + 1) % kVerlangtMerken;
  }
  bool VonUnsVerlangt(int w, int h) const {
    for (const Rechteck& r : verlangt_) {
      if (r.w == w && r.h == h) return true;
    }
    return false;
  }

  // The window's surface; a new one after every change of the window's size.
  SDL_Surface* Flaeche() {
    if (!flaeche_) {
      flaeche_ = SDL_GetWindowSurface(fenster_);
      neu_zeichnen_ = true;
    }
    return flaeche_;
  }

  void Zeigen() {
    if (!fenster_) return;
    const bool grafik = GrafikModusAktiv();
    int w, h;
    ModusGroesse(&w, &h);
    if (w != modus_w_ || h != modus_h_) {
      if (!benutzer_groesse_ && !vollbild_) {
        FensterAnpassen(w, h);
      } else {
        modus_w_ = w;
        modus_h_ = h;
      }
      neu_zeichnen_ = true;
    }
    if (grafik != grafik_gezeigt_) neu_zeichnen_ = true;
    const bool geaendert = grafik ? GrafikSchirm().geaendert : TextSchirm().geaendert;
    if (!geaendert && !neu_zeichnen_) return;
    SDL_Surface* f = Flaeche();
    if (!f) return;
    if (neu_zeichnen_) aenderungen_.Vergessen();
    if (grafik) {
      aenderungen_.Grafik(GrafikSchirm(), &rechtecke_);
      GrafikSchirm().geaendert = false;
    } else {
      aenderungen_.Text(TextSchirm(), TextZeigerDerMaus(), &rechtecke_);
      TextSchirm().geaendert = false;
      for (Rechteck& r : rechtecke_) {
        r = {r.x * GLYPH_BREITE, r.y * GLYPH_HOEHE, r.w * GLYPH_BREITE, r.h * GLYPH_HOEHE};
      }
    }
    grafik_gezeigt_ = grafik;
    bild_.breite = w;
    bild_.hoehe = h;
    bild_.pixel.resize(static_cast<size_t>(w) * h);

    ziel_ = Einpassen(w, h, f->w, f->h);
    const bool ganz = ziel_.w % w == 0 && ziel_.h % h == 0 && f->format->BytesPerPixel == 4;
    const bool alles = neu_zeichnen_;
    // The margin around the screen is black.
    if (alles) SDL_FillRect(f, nullptr, SDL_MapRGB(f->format, 0, 0, 0));
    glas_rechtecke_.clear();
    if (!ganz) {
      // Shrunk into a small window: SDL scales the whole screen.
      Malen({0, 0, w, h});
      Ganz(f);
    } else if (SDL_LockSurface(f) == 0) {
      if (grafik) FarbenFuer(f->format);
      for (const Rechteck& r : rechtecke_) {
        if (grafik) {
          GrafikVergroessern(f, r);
        } else {
          Malen(r);
          Vergroessern(f, r);
        }
      }
      SDL_UnlockSurface(f);
    }
    if (alles || !ganz || glas_rechtecke_.size() > kHoechstensRechtecke) {
      SDL_UpdateWindowSurface(fenster_);
    } else if (!glas_rechtecke_.empty()) {
      SDL_UpdateWindowSurfaceRects(fenster_, glas_rechtecke_.data(),
                                   static_cast<int>(glas_rechtecke_.size()));
    }
    neu_zeichnen_ = false;
    const MausZustand& m = Maus();
    const bool system_zeiger = grafik ? m.grafik_zeiger : !m.text_zeiger;
    if (system_zeiger != system_zeiger_) {
      SDL_ShowCursor(system_zeiger ? SDL_ENABLE : SDL_DISABLE);
      system_zeiger_ = system_zeiger;
    }
  }

  // The text screen's rectangle r into bild_, with the text cursor; the
  // graphics screen only ever whole.
  void Malen(const Rechteck& r) {
    if (GrafikModusAktiv()) {
      GrafikSchirmMalen(GrafikSchirm(), &bild_);
      return;
    }
    const TextBildschirm& s = TextSchirm();
    const TextZeiger z = TextZeigerDerMaus();
    for (int zeile = r.y / GLYPH_HOEHE; zeile < (r.y + r.h) / GLYPH_HOEHE; ++zeile) {
      for (int spalte = r.x / GLYPH_BREITE; spalte < (r.x + r.w) / GLYPH_BREITE; ++spalte) {
        const TextZelle c = ZelleMitZeiger(s, spalte, zeile, z);
        TextZelleMalen(c, spalte, zeile, &bild_);
        if (s.cursor_sichtbar && zeile == s.cursor_zeile && spalte == s.cursor_spalte) {
          CursorMalen(s, c);
        }
      }
    }
  }

  void CursorMalen(const TextBildschirm& s, const TextZelle& c) {
    int erste = s.cursor_erste, letzte = s.cursor_letzte;
    // Shapes are given for a 14-line cell; the 8x16 cell scales them.
    if (letzte < 14) {
      erste = erste * GLYPH_HOEHE / 14;
      letzte = letzte * GLYPH_HOEHE / 14 + 1;
    }
    if (erste < 0 || erste > letzte || erste >= GLYPH_HOEHE) return;
    const uint32_t farbe = VgaFarbe(c.attribut & 15);
    for (int y = erste; y <= letzte && y < GLYPH_HOEHE; ++y) {
      uint32_t* p =
          &bild_.pixel[static_cast<size_t>(s.cursor_zeile * GLYPH_HOEHE + y) * bild_.breite +
                       s.cursor_spalte * GLYPH_BREITE];
      for (int x = 0; x < GLYPH_BREITE; ++x) p[x] = farbe;
    }
  }

  // All of bild_ into the window at ziel_, by SDL's scaling (any factor).
  void Ganz(SDL_Surface* f) {
    SDL_Surface* quelle =
        SDL_CreateRGBSurfaceWithFormatFrom(bild_.pixel.data(), bild_.breite, bild_.hoehe, 32,
                                           bild_.breite * 4, SDL_PIXELFORMAT_RGB888);
    if (!quelle) return;
    SDL_Rect ziel{ziel_.x, ziel_.y, ziel_.w, ziel_.h};
    if (ziel_.w == bild_.breite && ziel_.h == bild_.hoehe) {
      SDL_BlitSurface(quelle, nullptr, f, &ziel);
    } else {
      SDL_BlitScaled(quelle, nullptr, f, &ziel);
    }
    SDL_FreeSurface(quelle);
  }

  // The graphics palette in the window's pixel format.
  void FarbenFuer(const SDL_PixelFormat* fmt) {
    const GrafikBildschirm& g = GrafikSchirm();
    for (int i = 0; i < 256; ++i) {
      fenster_farben_[i] = SDL_MapRGB(fmt, g.palette[i].r, g.palette[i].g, g.palette[i].b);
    }
  }

  // Rows r.y .. r.y + r.h of a source into the window from column r.x on,
  // each pixel a square of the whole factor; zeile_von(y) gives the source row
  // and farbe(q[x]) one pixel in the window's 32-bit format.
  template <class Quelle, class Farbe>
  void Vergroessern(SDL_Surface* f, const Rechteck& r, int faktor, Quelle zeile_von, Farbe farbe) {
    const int breite = r.w * faktor;
    for (int y = r.y; y < r.y + r.h; ++y) {
      const auto* q = zeile_von(y) + r.x;
      auto* zeile =
          reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(f->pixels) +
                                      static_cast<size_t>(ziel_.y + y * faktor) * f->pitch) +
          ziel_.x + r.x * faktor;
      if (faktor == 1) {
        for (int x = 0; x < r.w; ++x) zeile[x] = farbe(q[x]);
      } else {
        for (int x = 0; x < r.w; ++x) {
          const uint32_t p = farbe(q[x]);
          for (int i = 0; i < faktor; ++i) zeile[x * faktor + i] = p;
        }
      }
      for (int i = 1; i < faktor; ++i) {
        std::memcpy(reinterpret_cast<uint8_t*>(zeile) + static_cast<size_t>(i) * f->pitch, zeile,
                    static_cast<size_t>(breite) * 4);
      }
    }
    glas_rechtecke_.push_back(
        {ziel_.x + r.x * faktor, ziel_.y + r.y * faktor, breite, r.h * faktor});
  }

  // The rectangle r of the graphics screen straight into the window.
  void GrafikVergroessern(SDL_Surface* f, const Rechteck& r) {
    const GrafikBildschirm& g = GrafikSchirm();
    Vergroessern(
        f, r, ziel_.w / g.breite,
        [&g](int y) { return g.pixel.data() + static_cast<size_t>(y) * g.breite; },
        [this](uint8_t i) { return fenster_farben_[i]; });
  }

  // The rectangle r of bild_ (RGB) into the window.
  void Vergroessern(SDL_Surface* f, const Rechteck& r) {
    const SDL_PixelFormat* fmt = f->format;
    const bool gleich =
        fmt->format == SDL_PIXELFORMAT_RGB888 || fmt->format == SDL_PIXELFORMAT_ARGB8888;
    Vergroessern(
        f, r, ziel_.w / bild_.breite,
        [this](int y) { return bild_.pixel.data() + static_cast<size_t>(y) * bild_.breite; },
        [fmt, gleich](uint32_t p) {
          return gleich ? p | 0xFF000000u
                        : SDL_MapRGB(fmt, static_cast<uint8_t>(p >> 16),
                                     static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p));
        });
  }

  // A window position to the screen's units: cells in text mode, pixels in
  // graphics mode.
  void MausNach(int fx, int fy) {
    if (ziel_.w <= 0 || ziel_.h <= 0) return;
    int px = (fx - ziel_.x) * modus_w_ / ziel_.w, py = (fy - ziel_.y) * modus_h_ / ziel_.h;
    if (!GrafikModusAktiv()) {
      px /= GLYPH_BREITE;
      py /= GLYPH_HOEHE;
    }
    MeldeMausPosition(px, py);
  }

  void Fensterereignis(const SDL_WindowEvent& e) {
    switch (e.event) {
      case SDL_WINDOWEVENT_RESIZED: {
        // A size the program did not ask for is the user's (or the window
        // manager's): from then on a mode switch keeps it.
        const bool vollbild = SDL_GetWindowFlags(fenster_) & SDL_WINDOW_FULLSCREEN;
        if (!vollbild && !vollbild_ && !VonUnsVerlangt(e.data1, e.data2)) {
          SDL_Rect anzeige;
          const int i = SDL_GetWindowDisplayIndex(fenster_);
          const bool wie_vollbild = SDL_GetDisplayBounds(i < 0 ? 0 : i, &anzeige) == 0 &&
                                    e.data1 == anzeige.w && e.data2 == anzeige.h;
          if (!wie_vollbild) benutzer_groesse_ = true;
        }
        flaeche_ = nullptr;
        break;
      }
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        flaeche_ = nullptr;
        break;
      default:
        break;
    }
    neu_zeichnen_ = true;
  }

  void Vollbild() {
    vollbild_ = !vollbild_;
    SDL_SetWindowFullscreen(fenster_, vollbild_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Without a window manager the X window keeps its size unless it is told
    // so; with one, it has taken the same size already.
    SDL_Rect r;
    if (vollbild_) {
      const int i = SDL_GetWindowDisplayIndex(fenster_);
      if (SDL_GetDisplayBounds(i < 0 ? 0 : i, &r) != 0) r = {0, 0, 0, 0};
    } else {
      SDL_GetWindowPosition(fenster_, &r.x, &r.y);
      SDL_GetWindowSize(fenster_, &r.w, &r.h);
    }
    if (r.w > 0 && r.h > 0) X11GeometrieSetzen(fenster_, r.x, r.y, r.w, r.h);
    flaeche_ = nullptr;
    neu_zeichnen_ = true;
    // Back in the window: a mode switched meanwhile resizes it now.
    if (!vollbild_ && !benutzer_groesse_) FensterAnpassen(modus_w_, modus_h_);
  }

  void Verarbeiten(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        EndeAnfordern();
        break;
      case SDL_WINDOWEVENT:
        Fensterereignis(e.window);
        break;
      case SDL_KEYDOWN: {
        SDL_Keycode sym = e.key.keysym.sym;
        uint16_t mod = e.key.keysym.mod;
        if (sym == SDLK_LALT || sym == SDLK_RALT) {
          if (!e.key.repeat) MeldeAlt(true);
          break;
        }
        if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT)) {
          Vollbild();
          break;
        }
        // Ctrl+C ends the program in order, as SIGINT does in a terminal.
        if (sym == SDLK_c && (mod & KMOD_CTRL) && !(mod & (KMOD_ALT | KMOD_SHIFT))) {
          EndeAnfordern();
          break;
        }
        int code = SdlTastenCode(sym, mod);
        bool zeichen = sym > 32 && sym < 127;
        if (code > 0) MeldeTaste(code, SdlMods(mod, zeichen));
        break;
      }
      case SDL_KEYUP:
        if (e.key.keysym.sym == SDLK_LALT || e.key.keysym.sym == SDLK_RALT) MeldeAlt(false);
        break;
      case SDL_TEXTINPUT: {
        // With Ctrl or Alt the key press has given the key already.
        if (SDL_GetModState() & (KMOD_CTRL | KMOD_LALT)) break;
        std::string cp437 = Utf8ZuCp437(e.text.text);
        for (char c : cp437) {
          if (c != '?' || std::strchr(e.text.text, '?')) {
            MeldeTaste(static_cast<unsigned char>(c), 0);
          }
        }
        break;
      }
      case SDL_MOUSEMOTION:
        MausNach(e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        MausNach(e.button.x, e.button.y);
        int bit = e.button.button == SDL_BUTTON_LEFT    ? 1
                  : e.button.button == SDL_BUTTON_RIGHT ? 2
                                                        : 0;
        int k = Maus().knoepfe;
        MeldeMausKnoepfe(e.type == SDL_MOUSEBUTTONDOWN ? (k | bit) : (k & ~bit));
        break;
      }
      default:
        break;
    }
  }

  SDL_Window* fenster_ = nullptr;
  SDL_Surface* flaeche_ = nullptr;
  int modus_w_ = 0, modus_h_ = 0;  // the screen the window was sized for
  static constexpr int kVerlangtMerken = 4;
  Rechteck verlangt_[kVerlangtMerken];  // the window sizes last asked for
  int verlangt_naechster_ = 0;
  bool benutzer_groesse_ = false;  // the user has sized the window
  Rechteck ziel_;                  // where the screen stands in the window
  RgbBild bild_;                   // the screen as shown, in RGB
  SchirmAenderungen aenderungen_;
  std::vector<Rechteck> rechtecke_;
  std::vector<SDL_Rect> glas_rechtecke_;
  uint32_t fenster_farben_[256] = {};
  bool neu_zeichnen_ = true;
  bool grafik_gezeigt_ = false;
  bool vollbild_ = false;
  bool system_zeiger_ = true;
};

}  // namespace

std::unique_ptr<Presenter> SdlPresenter() {
  return std::make_unique<Sdl>();
}

}  // namespace kalmo::platform
