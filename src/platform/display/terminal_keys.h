// Decoding what a terminal sends (characters in UTF-8, escape sequences of
// xterm, rxvt and the Linux console, mouse reports) into PC key codes and
// mouse reports.
#pragma once
#include <cstddef>
#include <string_view>

namespace kalmo::platform {

struct TerminalEingabe {
  enum Art { Nichts, Taste, Maus };
  Art art = Nichts;
  int code = 0;       // PC key code (Taste)
  unsigned mods = 0;  // MOD_SHIFT | MOD_CTRL | MOD_ALT
  // Maus: cell from 0, the button concerned (0 left, 1 middle, 2 right,
  // 3 all released, -1 none: a movement or the wheel) and press or release.
  int spalte = 0;
  int zeile = 0;
  int knopf = -1;
  bool gedrueckt = false;
};

// Decodes the input at the start of `bytes` and gives the number of bytes it
// used; 0 when the bytes may be the beginning of a longer sequence and more
// are expected. With `ende` (nothing more is coming soon) an unfinished
// sequence is taken as it stands: a lone ESC is the Escape key.
size_t TerminalDecodieren(std::string_view bytes, bool ende, TerminalEingabe* aus);

}  // namespace kalmo::platform
