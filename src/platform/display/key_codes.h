// The PC's key codes: the character code, or 256 + the scan code for
// function, cursor and Alt keys. One table for every input path (window,
// terminal, script) so that a key means the same wherever it comes from.
#pragma once
#include <cstdint>

namespace kalmo::platform {

// The keys without a character of their own, and Zeichen for a character key.
enum class Grundtaste : uint8_t {
  Zeichen,
  F,  // with its number 1..12
  Esc,
  Enter,
  Tab,
  Backspace,
  Space,
  Hoch,
  Runter,
  Links,
  Rechts,
  Pos1,
  Ende,
  BildAuf,
  BildAb,
  Einfg,
  Entf,
};

// Modifier keys held with a key.
inline constexpr unsigned MOD_SHIFT = 1;
inline constexpr unsigned MOD_CTRL = 2;
inline constexpr unsigned MOD_ALT = 4;

// The BIOS keyboard flags of the event record.
inline constexpr uint16_t KB_SHIFT = 0x02;
inline constexpr uint16_t KB_CTRL = 0x04;
inline constexpr uint16_t KB_ALT = 0x08;

// The PC code of a key with modifiers, or -1 when the PC keyboard has no
// code for the combination. For Zeichen, `wert` is the CP437 byte; for F the
// key's number. Alt wins over Ctrl, Ctrl over Shift, as on the PC.
int PcTastenCode(Grundtaste taste, int wert, unsigned mods);

uint16_t KbFlags(unsigned mods);

}  // namespace kalmo::platform
