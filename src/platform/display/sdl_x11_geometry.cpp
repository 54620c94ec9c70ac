/*
 * Reaches through SDL to the X11 window and sends it a new position and size, or returns false
 * where there is none.
 */
#include "platform/display/sdl_x11_geometry.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace kalmo::platform {

bool X11GeometrieSetzen(SDL_Window* fenster, int x, int y, int w, int h) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL checks this version and refuses the query if it is not filled in.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(fenster, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  XMoveResizeWindow(info.info.x11.display, info.info.x11.window, x, y, static_cast<unsigned>(w),
                    static_cast<unsigned>(h));
  // Xlib buffers requests; the flush sends this one now.
  XFlush(info.info.x11.display);
  return true;
#else
  (void)fenster, (void)x, (void)y, (void)w, (void)h;
  return false;
#endif
}

}  // namespace kalmo::platform
