/*
 * Maps an SDL key and its modifiers to a PC key code in two stages. Keys from the table get a code
 * with any modifiers; other keys get one only when a modifier keeps them from being plain text,
 * and the rest yield -1. The two stages read the right Alt key differently.
 */
#include "platform/display/sdl_keys.h"

#include <SDL2/SDL_keyboard.h>

#include "platform/display/key_codes.h"

namespace kalmo::platform {
namespace {

struct SdlTaste {
  SDL_Keycode sym;
  Grundtaste taste;
  int wert;
};

// The number is used by the function keys only. Both Enter keys give the same code.
constexpr SdlTaste kTasten[] = {
    {SDLK_F1, Grundtaste::F, 1},
    {SDLK_F2, Grundtaste::F, 2},
    {SDLK_F3, Grundtaste::F, 3},
    {SDLK_F4, Grundtaste::F, 4},
    {SDLK_F5, Grundtaste::F, 5},
    {SDLK_F6, Grundtaste::F, 6},
    {SDLK_F7, Grundtaste::F, 7},
    {SDLK_F8, Grundtaste::F, 8},
    {SDLK_F9, Grundtaste::F, 9},
    {SDLK_F10, Grundtaste::F, 10},
    {SDLK_F11, Grundtaste::F, 11},
    {SDLK_F12, Grundtaste::F, 12},
    {SDLK_ESCAPE, Grundtaste::Esc, 0},
    {SDLK_RETURN, Grundtaste::Enter, 0},
    {SDLK_KP_ENTER, Grundtaste::Enter, 0},
    {SDLK_TAB, Grundtaste::Tab, 0},
    {SDLK_BACKSPACE, Grundtaste::Backspace, 0},
    {SDLK_UP, Grundtaste::Hoch, 0},
    {SDLK_DOWN, Grundtaste::Runter, 0},
    {SDLK_LEFT, Grundtaste::Links, 0},
    {SDLK_RIGHT, Grundtaste::Rechts, 0},
    {SDLK_HOME, Grundtaste::Pos1, 0},
    {SDLK_END, Grundtaste::Ende, 0},
    {SDLK_PAGEUP, Grundtaste::BildAuf, 0},
    {SDLK_PAGEDOWN, Grundtaste::BildAb, 0},
    {SDLK_INSERT, Grundtaste::Einfg, 0},
    {SDLK_DELETE, Grundtaste::Entf, 0},
};

}  // namespace

unsigned SdlMods(uint16_t m, bool zeichentaste) {
  unsigned mods = 0;
  if (m & KMOD_SHIFT) mods |= MOD_SHIFT;
  if (m & KMOD_CTRL) mods |= MOD_CTRL;
  // KMOD_ALT covers both Alt keys, KMOD_LALT the left one alone.
  if (m & (zeichentaste ? KMOD_LALT : KMOD_ALT)) mods |= MOD_ALT;
  return mods;
}

int SdlTastenCode(int32_t sym, uint16_t sdl_mod) {
  for (const SdlTaste& t : kTasten) {
    if (t.sym == sym) return PcTastenCode(t.taste, t.wert, SdlMods(sdl_mod, false));
  }
  unsigned mods = SdlMods(sdl_mod, true);
  // Needs its own line because the range below starts above 32. Ctrl+Space without the left Alt
  // stays with text input.
  if (sym == SDLK_SPACE) return (mods & MOD_ALT) ? PcTastenCode(Grundtaste::Space, 0, mods) : -1;
  // Characters come through text input unless Ctrl or Alt is held; then the
  // key's own (unshifted) character decides.
  if (sym > 32 && sym < 127 && (mods & (MOD_CTRL | MOD_ALT))) {
    // Left Alt with x passes 120. With the right Alt alone mods stays empty, so the key falls
    // through to -1 and its character arrives as text.
    return PcTastenCode(Grundtaste::Zeichen, static_cast<int>(sym), mods);
  }
  return -1;
}

}  // namespace kalmo::platform
