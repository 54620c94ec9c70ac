// SDL key events to PC key codes.
#pragma once
#include <cstdint>

namespace kalmo::platform {

// The modifiers of an SDL key event (its SDL_Keymod bits) as MOD_ values.
// The right Alt key is AltGr on many layouts and types characters, so it
// counts as Alt only for keys without a character of their own.
unsigned SdlMods(uint16_t sdl_mod, bool zeichentaste);

// The PC code of an SDL key press, or -1 when the key is left to SDL's text
// input (a character typed without Ctrl or Alt) or has no PC code.
int SdlTastenCode(int32_t sym, uint16_t sdl_mod);

}  // namespace kalmo::platform
