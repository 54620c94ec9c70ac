// The presenter in an SDL2 window: the text screen drawn with the 8x16
// glyphs, the graphics screen scaled by a whole factor, keyboard and mouse.
// Alt+Enter switches between window and full screen; closing the window or
// Ctrl+C ends the program in order at the next poll.
#include <SDL2/SDL.h>

#include <cstring>

#include "platform/display/input_events.h"
#include "platform/display/key_codes.h"
#include "platform/display/presenter.h"
#include "platform/display/screen_image.h"
#include "platform/display/sdl_keys.h"
#include "platform/display/text_screen.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/os/cp437.h"
#include "platform/os/signals.h"

namespace kalmo::platform {
namespace {

class Sdl : public Presenter {
 public:
  const char* Name() const override { return "sdl"; }

  bool Starten(std::string* fehler) override {
    // The screens are small framebuffers scaled up: the software renderer and
    // a plain window surface show them without loading a GL driver, which
    // costs tens of MB and a thread per core where there is no GPU. The
    // environment (SDL_RENDER_DRIVER, SDL_FRAMEBUFFER_ACCELERATION) still
    // chooses another.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      *fehler = SDL_GetError();
      return false;
    }
    int faktor = 1;
    SDL_Rect desktop;
    if (SDL_GetDisplayUsableBounds(0, &desktop) == 0 && desktop.w >= 1400 && desktop.h >= 900) {
      faktor = 2;
    }
    fenster_ = SDL_CreateWindow("Kalmo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                640 * faktor, 400 * faktor, SDL_WINDOW_RESIZABLE);
    if (fenster_) renderer_ = SDL_CreateRenderer(fenster_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (fenster_ && !renderer_) renderer_ = SDL_CreateRenderer(fenster_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      *fehler = SDL_GetError();
      Beenden();
      return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_StartTextInput();
    neu_zeichnen_ = true;
    return true;
  }

  void Beenden() override {
    if (textur_) SDL_DestroyTexture(textur_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (fenster_) SDL_DestroyWindow(fenster_);
    textur_ = nullptr;
    renderer_ = nullptr;
    fenster_ = nullptr;
    // The presenter is the only user of SDL: SDL_Quit also frees what its
    // helpers (input method, D-Bus) hold.
    SDL_Quit();
  }

  bool HatMaus() const override { return true; }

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
    if (!renderer_) return false;
    int w, h;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return false;
    Kopieren();
    bild->breite = w;
    bild->hoehe = h;
    bild->pixel.assign(static_cast<size_t>(w) * h, 0);
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, bild->pixel.data(),
                                   w * 4) == 0;
    SDL_RenderPresent(renderer_);
    for (uint32_t& p : bild->pixel) p &= 0xFFFFFF;
    return ok;
  }

 private:
  // The screen shown, with the text cursor and the text-mode pointer.
  void Malen() {
    if (GrafikModusAktiv()) {
      GrafikSchirmMalen(GrafikSchirm(), &bild_);
      return;
    }
    const TextBildschirm& s = TextSchirm();
    const TextZeiger z = TextZeigerDerMaus();
    TextSchirmMalen(s, z, &bild_);
    int erste = s.cursor_erste, letzte = s.cursor_letzte;
    // Shapes are given for a 14-line cell; the 8x16 cell scales them.
    if (letzte < 14) {
      erste = erste * GLYPH_HOEHE / 14;
      letzte = letzte * GLYPH_HOEHE / 14 + 1;
    }
    if (s.cursor_sichtbar && erste >= 0 && erste <= letzte && erste < GLYPH_HOEHE) {
      uint32_t farbe = VgaFarbe(s.zellen[s.cursor_zeile][s.cursor_spalte].attribut & 15);
      for (int y = erste; y <= letzte && y < GLYPH_HOEHE; ++y) {
        uint32_t* p =
            &bild_.pixel[static_cast<size_t>(s.cursor_zeile * GLYPH_HOEHE + y) * bild_.breite +
                         s.cursor_spalte * GLYPH_BREITE];
        for (int x = 0; x < GLYPH_BREITE; ++x) p[x] = farbe;
      }
    }
  }

  void Zeigen() {
    bool grafik = GrafikModusAktiv();
    bool geaendert = grafik ? GrafikSchirm().geaendert : TextSchirm().geaendert;
    if (grafik != grafik_gezeigt_) geaendert = true;
    if (!geaendert && !neu_zeichnen_) return;
    if (geaendert) {
      Malen();
      if (!textur_ || textur_breite_ != bild_.breite || textur_hoehe_ != bild_.hoehe) {
        if (textur_) SDL_DestroyTexture(textur_);
        textur_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                    bild_.breite, bild_.hoehe);
        textur_breite_ = bild_.breite;
        textur_hoehe_ = bild_.hoehe;
      }
      if (textur_) SDL_UpdateTexture(textur_, nullptr, bild_.pixel.data(), bild_.breite * 4);
      if (grafik)
        GrafikSchirm().geaendert = false;
      else
        TextSchirm().geaendert = false;
      grafik_gezeigt_ = grafik;
    }
    Kopieren();
    SDL_RenderPresent(renderer_);
    neu_zeichnen_ = false;
    const MausZustand& m = Maus();
    bool system_zeiger = grafik ? m.grafik_zeiger : !m.text_zeiger;
    SDL_ShowCursor(system_zeiger ? SDL_ENABLE : SDL_DISABLE);
  }

  // The picture into the middle of the window, enlarged by the largest whole
  // factor that fits.
  void Kopieren() {
    int w, h;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    faktor_ = textur_breite_ > 0 ? std::min(w / textur_breite_, h / textur_hoehe_) : 1;
    if (faktor_ < 1) faktor_ = 1;
    ziel_ = {(w - textur_breite_ * faktor_) / 2, (h - textur_hoehe_ * faktor_) / 2,
             textur_breite_ * faktor_, textur_hoehe_ * faktor_};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (textur_) SDL_RenderCopy(renderer_, textur_, nullptr, &ziel_);
  }

  // A window position to the screen's units: cells in text mode, pixels in
  // graphics mode.
  void MausNach(int fx, int fy) {
    int w, h, rw, rh;
    SDL_GetWindowSize(fenster_, &w, &h);
    SDL_GetRendererOutputSize(renderer_, &rw, &rh);
    if (w > 0 && h > 0) {
      fx = fx * rw / w;
      fy = fy * rh / h;
    }
    int px = (fx - ziel_.x) / faktor_, py = (fy - ziel_.y) / faktor_;
    if (!GrafikModusAktiv()) {
      px /= GLYPH_BREITE;
      py /= GLYPH_HOEHE;
    }
    MeldeMausPosition(px, py);
  }

  void Verarbeiten(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        EndeAnfordern();
        break;
      case SDL_WINDOWEVENT:
        neu_zeichnen_ = true;
        break;
      case SDL_KEYDOWN: {
        SDL_Keycode sym = e.key.keysym.sym;
        uint16_t mod = e.key.keysym.mod;
        if (sym == SDLK_LALT || sym == SDLK_RALT) {
          if (!e.key.repeat) MeldeAlt(true);
          break;
        }
        if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT)) {
          vollbild_ = !vollbild_;
          SDL_SetWindowFullscreen(fenster_, vollbild_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
          neu_zeichnen_ = true;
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
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* textur_ = nullptr;
  int textur_breite_ = 0, textur_hoehe_ = 0;
  int faktor_ = 1;
  SDL_Rect ziel_{0, 0, 0, 0};
  RgbBild bild_;
  bool neu_zeichnen_ = true;
  bool grafik_gezeigt_ = false;
  bool vollbild_ = false;
};

}  // namespace

std::unique_ptr<Presenter> SdlPresenter() {
  return std::make_unique<Sdl>();
}

}  // namespace kalmo::platform
