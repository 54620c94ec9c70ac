/*
 * Checks by table how PcTastenCode turns a base key, its value and the modifiers into a PC key
 * code, and how KbFlags translates modifier bits into keyboard flags.
 */
#include "platform/display/key_codes.h"

#include <gtest/gtest.h>

namespace kalmo::platform {
namespace {

// wert is the number of an F key or the CP437 character of a Zeichen; the cases for other keys
// pass 0. A code of -1 means that the combination has none.
struct Fall {
  Grundtaste taste;
  int wert;
  unsigned mods;
  int code;
};

TEST(KeyCodes, PcCodesOfNamedKeysAndCombinations) {
  // Alt ignores the case of a letter: x and X both give 256 + 45 = 301. Ctrl makes a letter its
  // place in the alphabet, so Z is 26. Shift moves F1 from 315 to 340 but leaves Hoch at 328.
  const Fall faelle[] = {
      {Grundtaste::F, 1, 0, 315},
      {Grundtaste::F, 10, 0, 324},
      {Grundtaste::F, 11, 0, 389},
      {Grundtaste::F, 12, 0, 390},
      {Grundtaste::F, 1, MOD_SHIFT, 340},
      {Grundtaste::F, 10, MOD_SHIFT, 349},
      {Grundtaste::F, 1, MOD_CTRL, 350},
      {Grundtaste::F, 1, MOD_ALT, 360},
      {Grundtaste::F, 10, MOD_ALT, 369},
      {Grundtaste::F, 12, MOD_ALT, 396},
      {Grundtaste::F, 1, MOD_ALT | MOD_CTRL, 360},  // Alt wins
      {Grundtaste::Pos1, 0, 0, 327},
      {Grundtaste::Hoch, 0, 0, 328},
      {Grundtaste::BildAuf, 0, 0, 329},
      {Grundtaste::Links, 0, 0, 331},
      {Grundtaste::Rechts, 0, 0, 333},
      {Grundtaste::Ende, 0, 0, 335},
      {Grundtaste::Runter, 0, 0, 336},
      {Grundtaste::BildAb, 0, 0, 337},
      {Grundtaste::Einfg, 0, 0, 338},
      {Grundtaste::Entf, 0, 0, 339},
      {Grundtaste::BildAuf, 0, MOD_CTRL, 388},
      {Grundtaste::BildAb, 0, MOD_CTRL, 374},
      {Grundtaste::Links, 0, MOD_CTRL, 371},
      {Grundtaste::Pos1, 0, MOD_CTRL, 375},
      {Grundtaste::Hoch, 0, MOD_SHIFT, 328},
      {Grundtaste::Zeichen, 'x', MOD_ALT, 301},
      {Grundtaste::Zeichen, 'X', MOD_ALT, 301},
      {Grundtaste::Zeichen, 'q', MOD_ALT, 272},
      {Grundtaste::Zeichen, 'm', MOD_ALT, 306},
      {Grundtaste::Zeichen, '1', MOD_ALT, 376},
      {Grundtaste::Zeichen, '0', MOD_ALT, 385},
      {Grundtaste::Zeichen, 'a', MOD_CTRL, 1},
      {Grundtaste::Zeichen, 'Z', MOD_CTRL, 26},
      {Grundtaste::Zeichen, 'a', MOD_SHIFT, 'A'},
      {Grundtaste::Zeichen, 0x84, 0, 0x84},  // ä
      {Grundtaste::Zeichen, 0x84, MOD_ALT, -1},
      {Grundtaste::Zeichen, '.', MOD_CTRL, -1},
      {Grundtaste::Esc, 0, 0, 27},
      {Grundtaste::Enter, 0, 0, 13},
      {Grundtaste::Enter, 0, MOD_CTRL, 10},
      {Grundtaste::Tab, 0, 0, 9},
      {Grundtaste::Tab, 0, MOD_SHIFT, 271},
      {Grundtaste::Backspace, 0, 0, 8},
      {Grundtaste::Space, 0, 0, 32},
      {Grundtaste::F, 13, 0, -1},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(f.code, PcTastenCode(f.taste, f.wert, f.mods))
        << "key " << static_cast<int>(f.taste) << " value " << f.wert << " mods " << f.mods;
  }
}

TEST(KeyCodes, KeyboardFlagsOfTheModifiers) {
  EXPECT_EQ(0, KbFlags(0));
  // Several modifiers give the union of their flags, unlike the key codes, where Alt displaces
  // Ctrl.
  EXPECT_EQ(KB_SHIFT | KB_ALT, KbFlags(MOD_SHIFT | MOD_ALT));
  EXPECT_EQ(KB_CTRL, KbFlags(MOD_CTRL));
}

}  // namespace
}  // namespace kalmo::platform
