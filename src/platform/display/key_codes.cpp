/*
 * Maps a key and its modifier bits to a single integer without keeping any state. PcTastenCode
 * hands characters and function keys to two helpers, settles keys with irregular codes in its
 * switch, and finds the cursor block in a table. Where several modifiers matter, the first match
 * in the order Alt, Ctrl, Shift decides.
 */
#include "platform/display/key_codes.h"

namespace kalmo::platform {
namespace {

constexpr int kErweitert = 256;

// Scan codes of the letter keys a..z on the PC keyboard.
constexpr int kBuchstabenScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

struct CursorScan {
  Grundtaste taste;
  int normal, ctrl, alt;
};

// There is no Shift column, so Shift+Links gives the plain 256 + 75 = 331.
constexpr CursorScan kCursorScan[] = {
    {Grundtaste::Pos1, 71, 119, 151},    {Grundtaste::Hoch, 72, 141, 152},
    {Grundtaste::BildAuf, 73, 132, 153}, {Grundtaste::Links, 75, 115, 155},
    {Grundtaste::Rechts, 77, 116, 157},  {Grundtaste::Ende, 79, 117, 159},
    {Grundtaste::Runter, 80, 145, 160},  {Grundtaste::BildAb, 81, 118, 161},
    {Grundtaste::Einfg, 82, 146, 162},   {Grundtaste::Entf, 83, 147, 163},
};

int ZeichenCode(int c, unsigned mods) {
  if (c <= 0 || c > 255) return -1;
  bool buchstabe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  // Folding case makes Ctrl+A and Ctrl+a both give 1, and keeps the table index within 0..25.
  int klein = (c >= 'A' && c <= 'Z') ? c + 32 : c;
  if (mods & MOD_ALT) {
    if (buchstabe) return kErweitert + kBuchstabenScan[klein - 'a'];
    // Alt+1 gives 256 + 120 = 376 and Alt+9 gives 384; zero follows nine, as on the key row.
    if (c >= '1' && c <= '9') return kErweitert + 120 + (c - '1');
    if (c == '0') return kErweitert + 129;
    if (c == '-') return kErweitert + 130;
    if (c == '=') return kErweitert + 131;
    return -1;
  }
  if (mods & MOD_CTRL) {
    if (buchstabe) return klein - 'a' + 1;
    return -1;
  }
  // Shift changes a..z alone; other characters must arrive already shifted.
  if ((mods & MOD_SHIFT) && c >= 'a' && c <= 'z') return c - 32;
  return c;
}

int FunktionsCode(int n, unsigned mods) {
  if (n < 1 || n > 12) return -1;
  if (n <= 10) {
    if (mods & MOD_ALT) return kErweitert + 103 + n;
    if (mods & MOD_CTRL) return kErweitert + 93 + n;
    if (mods & MOD_SHIFT) return kErweitert + 83 + n;
    return kErweitert + 58 + n;
  }
  // F11 and F12 lie outside the run of F1..F10, so k is 0 or 1: Ctrl+F12 gives 256 + 137 + 1 =
  // 394.
  int k = n - 11;
  if (mods & MOD_ALT) return kErweitert + 139 + k;
  if (mods & MOD_CTRL) return kErweitert + 137 + k;
  if (mods & MOD_SHIFT) return kErweitert + 135 + k;
  return kErweitert + 133 + k;
}

}  // namespace

int PcTastenCode(Grundtaste taste, int wert, unsigned mods) {
  bool alt = mods & MOD_ALT, ctrl = mods & MOD_CTRL, shift = mods & MOD_SHIFT;
  switch (taste) {
    case Grundtaste::Zeichen:
      return ZeichenCode(wert, mods);
    case Grundtaste::F:
      return FunktionsCode(wert, mods);
    case Grundtaste::Esc:
      return alt ? kErweitert + 1 : 27;
    case Grundtaste::Enter:
      return alt ? kErweitert + 28 : ctrl ? 10 : 13;
    case Grundtaste::Tab:
      return alt ? kErweitert + 165 : ctrl ? kErweitert + 148 : shift ? kErweitert + 15 : 9;
    case Grundtaste::Backspace:
      return alt ? kErweitert + 14 : ctrl ? 127 : 8;
    case Grundtaste::Space:
      return alt ? kErweitert + 57 : 32;
    default:
      break;
  }
  for (const CursorScan& c : kCursorScan) {
    if (c.taste == taste) return kErweitert + (alt ? c.alt : ctrl ? c.ctrl : c.normal);
  }
  return -1;
}

// Unlike the key code, the flags keep every held modifier: Ctrl+Alt, 6 in MOD bits, becomes 0x0C.
uint16_t KbFlags(unsigned mods) {
  uint16_t f = 0;
  if (mods & MOD_SHIFT) f |= KB_SHIFT;
  if (mods & MOD_CTRL) f |= KB_CTRL;
  if (mods & MOD_ALT) f |= KB_ALT;
  return f;
}

}  // namespace kalmo::platform
