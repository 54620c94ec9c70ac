// The event record of the toolkit's event reading (UtlEvent, MnuEingabe).
#pragma once
#include <cstdint>

namespace kalmo {

// Event kinds.
inline constexpr uint16_t EVT_KEIN = 0;
inline constexpr uint16_t EVT_MAUS_BEWEGT = 1;
inline constexpr uint16_t EVT_LINKS_GEDRUECKT = 2;
inline constexpr uint16_t EVT_RECHTS_GEDRUECKT = 3;
inline constexpr uint16_t EVT_BEIDE_GEDRUECKT = 4;
inline constexpr uint16_t EVT_LINKS_LOSGELASSEN = 5;
inline constexpr uint16_t EVT_RECHTS_LOSGELASSEN = 6;
inline constexpr uint16_t EVT_BEIDE_LOSGELASSEN = 7;
inline constexpr uint16_t EVT_TASTE = 8;
inline constexpr uint16_t EVT_ALT_GEDRUECKT = 9;
inline constexpr uint16_t EVT_ALT_LOSGELASSEN = 10;

struct EVENT {
  uint16_t wArt;     // kind, above
  uint16_t wTaste;   // character code, or 256 + scan code
  uint16_t wKbflag;  // keyboard flags (shift, ctrl, alt)
  uint16_t wButton;  // bit 0 left, bit 1 right
  uint16_t wSpalte;  // pointer column (text mode) or pixel column
  uint16_t wZeile;   // pointer row (text mode) or pixel row from the top
  uint16_t wOption;  // chosen menu item id, 0 for none
  uint32_t lTicks;   // BIOS ticks (18.2 a second)
};

// Key codes of the PC that the system names.
inline constexpr uint16_t T_ESC = 27;
inline constexpr uint16_t T_ENTER = 13;
inline constexpr uint16_t T_BACKSPACE = 8;
inline constexpr uint16_t T_F1 = 315;
inline constexpr uint16_t T_F2 = 316;
inline constexpr uint16_t T_F3 = 317;
inline constexpr uint16_t T_F4 = 318;
inline constexpr uint16_t T_F5 = 319;
inline constexpr uint16_t T_F6 = 320;
inline constexpr uint16_t T_F7 = 321;
inline constexpr uint16_t T_F10 = 324;
inline constexpr uint16_t T_ALT_X = 301;
inline constexpr uint16_t T_POS1 = 327;
inline constexpr uint16_t T_HOCH = 328;
inline constexpr uint16_t T_BILD_AUF = 329;
inline constexpr uint16_t T_LINKS = 331;
inline constexpr uint16_t T_RECHTS = 333;
inline constexpr uint16_t T_ENDE = 335;
inline constexpr uint16_t T_RUNTER = 336;
inline constexpr uint16_t T_BILD_AB = 337;
inline constexpr uint16_t T_EINFG = 338;
inline constexpr uint16_t T_ENTF = 339;
inline constexpr uint16_t T_CTRL_BILD_AB = 374;
inline constexpr uint16_t T_CTRL_BILD_AUF = 388;

}  // namespace kalmo
