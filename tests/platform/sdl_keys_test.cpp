/*
 * Checks the translation of SDL key events, given as key symbol plus modifier mask, into the PC
 * key codes the program works with. One table drives a single loop, and each row is independent of
 * the others.
 */
#include "platform/display/sdl_keys.h"

#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>

namespace kalmo::platform {
namespace {

struct Fall {
  SDL_Keycode sym;
  uint16_t mod;
  // The expected result; -1 means the key event yields no code because the character arrives as
  // text input.
  int code;
};

TEST(SdlKeys, KeyEventsToPcCodes) {
  // Extended keys are 256 plus the PC scan code: F1 is 256 + 59 = 315. Ctrl with a letter gives
  // its place in the alphabet, so z is 26. Right Alt counts as Alt for F1 but not for q.
  const Fall faelle[] = {
      {SDLK_F1, KMOD_NONE, 315},
      {SDLK_F10, KMOD_NONE, 324},
      {SDLK_F11, KMOD_NONE, 389},
      {SDLK_F12, KMOD_NONE, 390},
      {SDLK_F1, KMOD_LSHIFT, 340},
      {SDLK_F1, KMOD_RCTRL, 350},
      {SDLK_F1, KMOD_LALT, 360},
      {SDLK_F1, KMOD_RALT, 360},
      {SDLK_HOME, KMOD_NONE, 327},
      {SDLK_UP, KMOD_NONE, 328},
      {SDLK_PAGEUP, KMOD_NONE, 329},
      {SDLK_LEFT, KMOD_NONE, 331},
      {SDLK_RIGHT, KMOD_NONE, 333},
      {SDLK_END, KMOD_NONE, 335},
      {SDLK_DOWN, KMOD_NONE, 336},
      {SDLK_PAGEDOWN, KMOD_NONE, 337},
      {SDLK_INSERT, KMOD_NONE, 338},
      {SDLK_DELETE, KMOD_NONE, 339},
      {SDLK_PAGEUP, KMOD_LCTRL, 388},
      {SDLK_PAGEDOWN, KMOD_LCTRL, 374},
      {SDLK_ESCAPE, KMOD_NONE, 27},
      {SDLK_RETURN, KMOD_NONE, 13},
      {SDLK_KP_ENTER, KMOD_NONE, 13},
      {SDLK_TAB, KMOD_NONE, 9},
      {SDLK_TAB, KMOD_LSHIFT, 271},
      {SDLK_BACKSPACE, KMOD_NONE, 8},
      {SDLK_x, KMOD_LALT, 301},
      {SDLK_a, KMOD_LCTRL, 1},
      {SDLK_z, KMOD_RCTRL, 26},
      {SDLK_SPACE, KMOD_LALT, 313},
      // Characters without Ctrl or Alt, and AltGr characters, come as text input.
      {SDLK_a, KMOD_NONE, -1},
      {SDLK_a, KMOD_LSHIFT, -1},
      {SDLK_q, KMOD_RALT, -1},
      {SDLK_SPACE, KMOD_NONE, -1},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(f.code, SdlTastenCode(f.sym, f.mod)) << SDL_GetKeyName(f.sym) << " mod " << f.mod;
  }
}

}  // namespace
}  // namespace kalmo::platform
