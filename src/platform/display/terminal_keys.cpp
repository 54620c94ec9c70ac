/*
 * Turns the bytes at the front of a terminal's input into at most one key or mouse event per call.
 * TerminalDecodieren clears the result and chooses by the first bytes: plain characters go to
 * ZeichenDecodieren, ESC [ and ESC O to SequenzDecodieren, which collects parameters and looks
 * most final bytes up in TildeTaste or BuchstabenTaste. No state survives between calls, so after
 * a 0 the same bytes must come again with more behind them.
 */
#include "platform/display/terminal_keys.h"

#include <vector>

#include "platform/display/key_codes.h"
#include "platform/os/cp437.h"

namespace kalmo::platform {
namespace {

constexpr char kEsc = 0x1B;

// A negative code leaves *aus untouched, so the event stays Nichts. The callers ignore the result
// and still count the bytes as used, which drops a key without a PC code.
bool AlsTaste(Grundtaste g, int wert, unsigned mods, TerminalEingabe* aus) {
  int code = PcTastenCode(g, wert, mods);
  if (code < 0) return false;
  aus->art = TerminalEingabe::Taste;
  aus->code = code;
  aus->mods = mods;
  return true;
}

// xterm's modifier parameter: 1 + (1 shift, 2 alt, 4 ctrl).
unsigned ModsAusParameter(int p) {
  // 0 stands for a missing parameter and 1 for no modifier. 6 gives m = 5, that is shift and ctrl;
  // higher bits are ignored.
  if (p < 2) return 0;
  int m = p - 1;
  unsigned mods = 0;
  if (m & 1) mods |= MOD_SHIFT;
  if (m & 2) mods |= MOD_ALT;
  if (m & 4) mods |= MOD_CTRL;
  return mods;
}

// A single byte that is not ESC: a control code, ASCII, or the start of UTF-8.
size_t ZeichenDecodieren(std::string_view b, bool ende, unsigned mods, TerminalEingabe* aus) {
  auto c = static_cast<unsigned char>(b[0]);
  // Tested before the control codes below, or 0x08 would come out as Ctrl+H.
  if (c == 0x7F || c == 0x08) {
    AlsTaste(Grundtaste::Backspace, 0, mods, aus);
    return 1;
  }
  if (c == '\r') {
    AlsTaste(Grundtaste::Enter, 0, mods, aus);
    return 1;
  }
  if (c == '\t') {
    AlsTaste(Grundtaste::Tab, 0, mods, aus);
    return 1;
  }
  if (c == ' ') {
    AlsTaste(Grundtaste::Space, 0, mods, aus);
    return 1;
  }
  if (c == 0) return 1;  // Ctrl+Space: no PC key
  if (c < 0x20) {
    // Ctrl+letter arrives as its control code, which is also the PC's code.
    if (mods & MOD_ALT) {
      if (c >= 1 && c <= 26) AlsTaste(Grundtaste::Zeichen, 'a' + c - 1, mods, aus);
    } else {
      aus->art = TerminalEingabe::Taste;
      aus->code = c;
      aus->mods = (c >= 1 && c <= 26 && c != '\n') ? MOD_CTRL : 0;
    }
    return 1;
  }
  if (c < 0x80) {
    AlsTaste(Grundtaste::Zeichen, c, mods, aus);
    return 1;
  }
  size_t laenge = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  if (laenge == 1) return 1;  // a stray continuation byte
  if (b.size() < laenge) return ende ? b.size() : 0;
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. C3 A4 gives 3,
  // then 3 << 6 | 0x24 = 0xE4.
  char32_t u = c & (0x3F >> (laenge - 1));
  for (size_t i = 1; i < laenge; ++i) {
    auto f = static_cast<unsigned char>(b[i]);
    // Only the bytes before the wrong one are used up, so that it starts the next decoding.
    if ((f & 0xC0) != 0x80) return i;
    u = (u << 6) | (f & 0x3F);
  }
  int cp = UnicodeZuCp437(u);
  if (cp > 0) AlsTaste(Grundtaste::Zeichen, cp, mods, aus);
  return laenge;
}

bool TildeTaste(int n, Grundtaste* g, int* wert) {
  *wert = 0;
  switch (n) {
    case 1:
    case 7:
      *g = Grundtaste::Pos1;
      return true;
    case 2:
      *g = Grundtaste::Einfg;
      return true;
    case 3:
      *g = Grundtaste::Entf;
      return true;
    case 4:
    case 8:
      *g = Grundtaste::Ende;
      return true;
    case 5:
      *g = Grundtaste::BildAuf;
      return true;
    case 6:
      *g = Grundtaste::BildAb;
      return true;
    default:
      break;
  }
  // The numbers have gaps at 16 and 22, so a plain subtraction would not do: 15 is F5, but 17 is
  // F6.
  static constexpr int kFunktion[][2] = {{11, 1}, {12, 2}, {13, 3}, {14, 4},  {15, 5},  {17, 6},
                                         {18, 7}, {19, 8}, {20, 9}, {21, 10}, {23, 11}, {24, 12}};
  for (const auto& f : kFunktion) {
    if (f[0] == n) {
      *g = Grundtaste::F;
      *wert = f[1];
      return true;
    }
  }
  return false;
}

bool BuchstabenTaste(char f, Grundtaste* g, int* wert) {
  *wert = 0;
  switch (f) {
    case 'A':
      *g = Grundtaste::Hoch;
      return true;
    case 'B':
      *g = Grundtaste::Runter;
      return true;
    case 'C':
      *g = Grundtaste::Rechts;
      return true;
    case 'D':
      *g = Grundtaste::Links;
      return true;
    case 'H':
      *g = Grundtaste::Pos1;
      return true;
    case 'F':
      *g = Grundtaste::Ende;
      return true;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      *g = Grundtaste::F;
      *wert = f - 'P' + 1;
      return true;
    default:
      return false;
  }
}

// The SGR mouse report ESC [ < b ; x ; y (M|m).
void SgrMaus(const std::vector<int>& p, char ende_zeichen, TerminalEingabe* aus) {
  if (p.size() < 3) return;
  int b = p[0];
  aus->art = TerminalEingabe::Maus;
  aus->spalte = p[1] - 1;
  aus->zeile = p[2] - 1;
  if (b & 64) {
    aus->knopf = -1;  // the wheel: only the position counts
  } else if (b & 32) {
    aus->knopf = -1;  // a movement
  } else {
    // ESC [ < 2 ; 10 ; 5 M gives knopf 2 pressed at column 9, row 4; a final m makes it a release.
    aus->knopf = b & 3;
    aus->gedrueckt = ende_zeichen == 'M';
  }
}

// ESC [ ... or ESC O ...; `b` starts after the ESC.
size_t SequenzDecodieren(std::string_view b, bool ende, TerminalEingabe* aus) {
  char art = b[0];
  size_t i = 1;
  if (art == '[' && i < b.size() && b[i] == '[') {  // Linux console F1..F5
    if (i + 1 >= b.size()) return ende ? b.size() + 1 : 0;
    char f = b[i + 1];
    if (f >= 'A' && f <= 'E') AlsTaste(Grundtaste::F, f - 'A' + 1, 0, aus);
    return i + 3;
  }
  // Has to come before the parameter loop, which would take M as the final byte and leave the
  // three data bytes to be read as typed characters.
  if (art == '[' && i < b.size() && b[i] == 'M') {  // X10 mouse report: three bytes follow
    if (b.size() < i + 4) return ende ? b.size() + 1 : 0;
    int cb = static_cast<unsigned char>(b[i + 1]) - 32;
    aus->art = TerminalEingabe::Maus;
    // Values are sent with 32 added and cells count from 1, so '!' (33) is cell 0.
    aus->spalte = static_cast<unsigned char>(b[i + 2]) - 33;
    aus->zeile = static_cast<unsigned char>(b[i + 3]) - 33;
    if (cb & 96) {
      aus->knopf = -1;
    } else {
      aus->knopf = cb & 3;
      aus->gedrueckt = aus->knopf != 3;
    }
    return i + 5;
  }
  bool sgr = false;
  if (i < b.size() && b[i] == '<') {
    sgr = true;
    ++i;
  }
  std::vector<int> params;
  // -1 means no digit yet: an empty parameter before a ; counts as 0, while an empty last one is
  // not stored.
  int zahl = -1;
  while (i < b.size()) {
    char c = b[i];
    if (c >= '0' && c <= '9') {
      zahl = (zahl < 0 ? 0 : zahl) * 10 + (c - '0');
      // Keeps a long run of digits from overflowing int.
      if (zahl > 100000) zahl = 100000;
    } else if (c == ';') {
      params.push_back(zahl < 0 ? 0 : zahl);
      zahl = -1;
    } else {
      break;
    }
    ++i;
  }
  if (i >= b.size()) return ende ? b.size() + 1 : 0;
  if (zahl >= 0) params.push_back(zahl);
  char f = b[i];
  size_t laenge = i + 2;  // with the ESC
  if (static_cast<unsigned char>(f) < 0x20 || static_cast<unsigned char>(f) > 0x7E) {
    return laenge - 1;  // not a sequence: drop what was read before the odd byte
  }
  if (sgr) {
    if (f == 'M' || f == 'm') SgrMaus(params, f, aus);
    return laenge;
  }
  // ESC [ 1 ; 5 A has params {1, 5}, and 5 means ctrl: Ctrl+Up.
  unsigned mods = params.size() >= 2 ? ModsAusParameter(params[1]) : 0;
  if (art == 'O' && params.size() == 1) mods = ModsAusParameter(params[0]);
  Grundtaste g;
  int wert;
  // rxvt puts the modifier in the final byte: ESC [ 3 ^ is Ctrl with Entf.
  if (f == '~' || f == '^' || f == '$' || f == '@') {
    if (f == '^') mods |= MOD_CTRL;
    if (f == '$') mods |= MOD_SHIFT;
    if (f == '@') mods |= MOD_CTRL | MOD_SHIFT;
    if (!params.empty() && TildeTaste(params[0], &g, &wert)) AlsTaste(g, wert, mods, aus);
    return laenge;
  }
  if (f == 'Z') {
    AlsTaste(Grundtaste::Tab, 0, MOD_SHIFT, aus);
    return laenge;
  }
  if (f >= 'a' && f <= 'd') {  // rxvt: ESC O a is Ctrl+Up, ESC [ a Shift+Up
    mods |= art == 'O' ? MOD_CTRL : MOD_SHIFT;
    f = static_cast<char>(f - 'a' + 'A');
  }
  if (BuchstabenTaste(f, &g, &wert)) AlsTaste(g, wert, mods, aus);
  return laenge;
}

}  // namespace

size_t TerminalDecodieren(std::string_view bytes, bool ende, TerminalEingabe* aus) {
  *aus = TerminalEingabe{};
  if (bytes.empty()) return 0;
  if (bytes[0] != kEsc) return ZeichenDecodieren(bytes, ende, 0, aus);
  if (bytes.size() == 1) {
    if (!ende) return 0;
    AlsTaste(Grundtaste::Esc, 0, 0, aus);
    return 1;
  }
  char n = bytes[1];
  // Only the first ESC is used; the second may begin a sequence of its own and is left for the
  // next call.
  if (n == kEsc) {
    AlsTaste(Grundtaste::Esc, 0, 0, aus);
    return 1;
  }
  if (n == '[' || n == 'O') {
    if (bytes.size() == 2 && !ende) return 0;
    if (bytes.size() == 2) {  // ESC [ or ESC O typed with Alt
      AlsTaste(Grundtaste::Zeichen, n, MOD_ALT, aus);
      return 2;
    }
    size_t n_gelesen = SequenzDecodieren(bytes.substr(1), ende, aus);
    if (n_gelesen == 0) return 0;
    return n_gelesen > bytes.size() ? bytes.size() : n_gelesen;
  }
  // ESC before a key: the key with Alt.
  return 1 + ZeichenDecodieren(bytes.substr(1), ende, MOD_ALT, aus);
}

}  // namespace kalmo::platform
