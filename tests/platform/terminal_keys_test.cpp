/*
 * Feeds raw terminal bytes to TerminalDecodieren and checks how many bytes it takes and what it
 * leaves in a TerminalEingabe: a key, a mouse event or nothing. A result of 0 means the bytes may
 * still grow into a longer sequence, so the caller has to keep them. The second argument says that
 * no more bytes will come, which forces a decision. Rows are independent, as each gets a fresh
 * TerminalEingabe.
 */
#include "platform/display/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/display/key_codes.h"

namespace kalmo::platform {
namespace {

struct TastenFall {
  std::string bytes;
  // Less than the length of bytes when a second key follows: "\x1b[Ax" takes 3 and leaves the x.
  size_t gelesen;
  // A character has its PC code page value, so ä is 0x84. A key without a character has 256 plus
  // its scan code: F1 is 256 + 59 = 315.
  int code;
  unsigned mods;
};

TEST(TerminalKeys, SequencesOfCommonTerminalsToPcCodes) {
  // The modifier parameter picks a different code as well as the flag: F1 gives 340 with 2
  // (Shift), 360 with 3 (Alt) and 350 with 5 (Ctrl). Return, Tab and Backspace are control bytes
  // too, but carry no MOD_CTRL.
  const TastenFall faelle[] = {
      {"a", 1, 'a', 0},
      {"\r", 1, 13, 0},
      {"\x7f", 1, 8, 0},
      {"\x08", 1, 8, 0},
      {"\t", 1, 9, 0},
      {"\x01", 1, 1, MOD_CTRL},
      {"\x1a", 1, 26, MOD_CTRL},
      {"\xc3\xa4", 2, 0x84, 0},     // ä in UTF-8
      {"\xe2\x96\x92", 3, 177, 0},  // ▒
      {"\x1bOP", 3, 315, 0},        // xterm F1..F4
      {"\x1bOS", 3, 318, 0},
      {"\x1b[11~", 5, 315, 0},  // rxvt F1
      {"\x1b[15~", 5, 319, 0},
      {"\x1b[21~", 5, 324, 0},
      {"\x1b[23~", 5, 389, 0},
      {"\x1b[24~", 5, 390, 0},
      {"\x1b[[A", 4, 315, 0},  // Linux console F1
      {"\x1b[[E", 4, 319, 0},
      {"\x1b[1;2P", 6, 340, MOD_SHIFT},
      {"\x1b[1;5P", 6, 350, MOD_CTRL},
      {"\x1b[1;3P", 6, 360, MOD_ALT},
      {"\x1b[21;3~", 7, 369, MOD_ALT},
      {"\x1b[A", 3, 328, 0},
      {"\x1bOB", 3, 336, 0},
      {"\x1b[C", 3, 333, 0},
      {"\x1b[D", 3, 331, 0},
      {"\x1b[H", 3, 327, 0},
      {"\x1b[F", 3, 335, 0},
      {"\x1b[1~", 4, 327, 0},
      {"\x1b[4~", 4, 335, 0},
      {"\x1b[2~", 4, 338, 0},
      {"\x1b[3~", 4, 339, 0},
      {"\x1b[5~", 4, 329, 0},
      {"\x1b[6~", 4, 337, 0},
      {"\x1b[5;5~", 6, 388, MOD_CTRL},
      {"\x1b[6;5~", 6, 374, MOD_CTRL},
      {"\x1b[5^", 4, 388, MOD_CTRL},  // rxvt Ctrl+PgUp
      {"\x1b[1;5A", 6, 397, MOD_CTRL},
      {"\x1bOa", 3, 397, MOD_CTRL},  // rxvt Ctrl+Up
      {"\x1b[Z", 3, 271, MOD_SHIFT},
      {"\x1bx", 2, 301, MOD_ALT},
      {"\x1bX", 2, 301, MOD_ALT},
      {"\x1b\x7f", 2, 270, MOD_ALT},
      {"\x1b\x1b[A", 1, 27, 0},  // Esc, then Up
      {"\x1b[Ax", 3, 328, 0},    // only the first key is taken
  };
  for (const TastenFall& f : faelle) {
    TerminalEingabe e;
    EXPECT_EQ(f.gelesen, TerminalDecodieren(f.bytes, false, &e)) << f.bytes.substr(1);
    EXPECT_EQ(TerminalEingabe::Taste, e.art) << f.bytes.substr(1);
    EXPECT_EQ(f.code, e.code) << f.bytes.substr(1);
    EXPECT_EQ(f.mods, e.mods) << f.bytes.substr(1);
  }
}

TEST(TerminalKeys, UnfinishedSequenceWaitsUnlessNothingMoreComes) {
  const std::string anfaenge[] = {"\x1b",   "\x1b[", "\x1b[1;5",  "\x1bO",
                                  "\x1b[[", "\xc3",  "\x1b[<0;10"};
  for (const std::string& a : anfaenge) {
    TerminalEingabe e;
    EXPECT_EQ(0u, TerminalDecodieren(a, false, &e)) << a.substr(1);
    EXPECT_EQ(a.size(), TerminalDecodieren(a, true, &e)) << a.substr(1);
  }
  // A lone escape byte is either the Escape key or the start of a sequence; only the end of the
  // wait settles it as 27.
  TerminalEingabe e;
  TerminalDecodieren("\x1b", true, &e);
  EXPECT_EQ(TerminalEingabe::Taste, e.art);
  EXPECT_EQ(27, e.code);
}

TEST(TerminalKeys, BytesWithoutAPcKeyGiveNothingAndAreUsedUp) {
  // The zero byte needs the counting constructor, since a literal "\0" would become an empty
  // string.
  const std::string faelle[] = {"\x1b[99~", "\x1b[E", "\xe4\xb8\xad" /* a CJK character */,
                                std::string(1, '\0'), "\x80"};
  for (const std::string& f : faelle) {
    TerminalEingabe e;
    // Unknown input must still be counted in full, because 0 would make the caller wait for more.
    EXPECT_EQ(f.size(), TerminalDecodieren(f, false, &e)) << f;
    EXPECT_EQ(TerminalEingabe::Nichts, e.art) << f;
  }
}

struct MausFall {
  std::string bytes;
  // Cells count from 0 while reports count from 1, so 10;5 becomes 9, 4. Movement and wheel give
  // button -1.
  int spalte, zeile, knopf;
  bool gedrueckt;
};

TEST(TerminalKeys, MouseReports) {
  // The X10 form adds 32 to each value: '!' is 33, thus position 1 and cell 0, and '#' is 35, thus
  // button 3, its code for a release.
  const MausFall faelle[] = {
      {"\x1b[<0;10;5M", 9, 4, 0, true},
      {"\x1b[<0;10;5m", 9, 4, 0, false},
      {"\x1b[<2;1;1M", 0, 0, 2, true},
      {"\x1b[<32;80;25M", 79, 24, -1, false},  // movement with the left button held
      {"\x1b[<64;3;3M", 2, 2, -1, false},      // wheel
      {"\x1b[M !!", 0, 0, 0, true},            // X10: left pressed at 1,1
      {"\x1b[M#!!", 0, 0, 3, false},           // X10: released
  };
  for (const MausFall& f : faelle) {
    TerminalEingabe e;
    EXPECT_EQ(f.bytes.size(), TerminalDecodieren(f.bytes, false, &e)) << f.bytes.substr(1);
    EXPECT_EQ(TerminalEingabe::Maus, e.art) << f.bytes.substr(1);
    EXPECT_EQ(f.spalte, e.spalte) << f.bytes.substr(1);
    EXPECT_EQ(f.zeile, e.zeile) << f.bytes.substr(1);
    EXPECT_EQ(f.knopf, e.knopf) << f.bytes.substr(1);
    EXPECT_EQ(f.gedrueckt, e.gedrueckt) << f.bytes.substr(1);
  }
}

}  // namespace
}  // namespace kalmo::platform
