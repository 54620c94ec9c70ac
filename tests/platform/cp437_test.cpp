/*
 * Checks the conversions between CP437 bytes, Unicode characters, UTF-8 text and the character set
 * of a console. Single characters are tested in both directions, whole texts also with broken or
 * unsuitable input, which must give question marks instead of failing. Control bytes have two
 * readings: as text 0x0A stays a line feed, while Cp437Glyphe() gives the picture the screen
 * shows.
 */
#include "platform/os/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace kalmo::platform {
namespace {

TEST(Cp437, BytesAndTheirUnicodeCharacters) {
  struct Fall {
    unsigned char byte;
    char32_t unicode;
  };
  const Fall faelle[] = {
      {'A', U'A'},  {0x0A, 0x0A}, {0x81, U'ü'}, {0x84, U'ä'}, {0x94, U'ö'},
      {0x8E, U'Ä'}, {0x99, U'Ö'}, {0x9A, U'Ü'}, {0xE1, U'ß'}, {0xF8, U'°'},
      {0xE6, U'µ'}, {0xB0, U'░'}, {0xC4, U'─'}, {0xDB, U'█'}, {0xFF, 0x00A0},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(Cp437ZuUnicode(f.byte), f.unicode) << int(f.byte);
    EXPECT_EQ(UnicodeZuCp437(f.unicode), f.byte) << int(f.byte);
  }
}

TEST(Cp437, ScreenGlyphsOfControlBytes) {
  struct Fall {
    unsigned char byte;
    char32_t glyphe;
  };
  for (const Fall& f : {Fall{0x00, U' '}, Fall{0x01, U'☺'}, Fall{0x03, U'♥'}, Fall{0x1F, U'▼'},
                        Fall{0x7F, U'⌂'}, Fall{0x81, U'ü'}, Fall{'x', U'x'}}) {
    EXPECT_EQ(Cp437Glyphe(f.byte), f.glyphe) << int(f.byte);
  }
  // A glyph typed back gives its byte (smiley, house).
  EXPECT_EQ(UnicodeZuCp437(0x263A), 0x01);
  EXPECT_EQ(UnicodeZuCp437(0x2302), 0x7F);
  EXPECT_EQ(UnicodeZuCp437(0x20AC), -1);  // the euro sign
}

TEST(Cp437, EveryByteSurvivesTheRoundTripThroughUtf8) {
  std::string alle;
  // Starts at 1, so the zero byte is not covered by this round trip.
  for (int c = 1; c < 256; ++c) alle += static_cast<char>(c);
  std::string utf8 = Cp437ZuUtf8(alle);
  EXPECT_EQ(Utf8ZuCp437(utf8), alle);
}

// Holds only when the compiler stores narrow literals in CP437, while u8 literals stay UTF-8. The
// plain texts with umlauts in the tests below depend on the same setting.
TEST(Cp437, NarrowLiteralsMatchUtf8Text) {
  EXPECT_EQ(Cp437ZuUtf8("Menü Größe"), std::string(reinterpret_cast<const char*>(u8"Menü Größe")));
  EXPECT_EQ(Utf8ZuCp437(reinterpret_cast<const char*>(u8"Parität für °C")), "Parität für °C");
}

TEST(Cp437, BrokenUtf8BecomesQuestionMarks) {
  struct Fall {
    std::string utf8, cp437;
  };
  // A complete character that CP437 lacks becomes one question mark, whatever its length in bytes.
  // A broken sequence must not swallow the valid character after it, so the b and the parenthesis
  // survive.
  for (const Fall& f : {Fall{"a\xC3", "a?"},  // cut short at the end
                        Fall{"\xFF"
                             "b",
                             "?b"},                          // no leading byte
                        Fall{"\xC3(", "?("},                 // continuation byte missing
                        Fall{"\xE2\x82\xAC", "?"},           // the euro sign: not in CP437
                        Fall{"\xF0\x9F\x98\x80z", "?z"}}) {  // outside the basic plane
    EXPECT_EQ(Utf8ZuCp437(f.utf8), f.cp437);
  }
}

TEST(Cp437, ConsoleTextInTheLocalesCharacterSet) {
  struct Fall {
    const char* zeichensatz;
    std::string erwartet;
  };
  const std::string text = "Menü ░";
  // ASCII and an unknown character set name both give UTF-8. ISO-8859-1 is used as named: it has
  // the ü as 0xFC but no shade block, which becomes a question mark.
  for (const Fall& f : {Fall{"UTF-8", reinterpret_cast<const char*>(u8"Menü ░")},
                        Fall{"ANSI_X3.4-1968", reinterpret_cast<const char*>(u8"Menü ░")},
                        Fall{"ISO-8859-1", "Men\xFC ?"},
                        Fall{"KEIN-ZEICHENSATZ", reinterpret_cast<const char*>(u8"Menü ░")}}) {
    EXPECT_EQ(Cp437ZuZeichensatz(text, f.zeichensatz), f.erwartet) << f.zeichensatz;
  }
}

}  // namespace
}  // namespace kalmo::platform
