// The X window under an SDL window, moved and sized directly. SDL's desktop
// full screen asks the window manager to resize the window; without one
// nobody does, and the window would show a crop of the picture.
#pragma once

struct SDL_Window;

namespace kalmo::platform {

// Moves and sizes the window's X window; false on another video driver.
bool X11GeometrieSetzen(SDL_Window* fenster, int x, int y, int w, int h);

}  // namespace kalmo::platform
