// The text screen through its text dump: the teletype of the console and
// the direct screen writes.
#include "platform/display/text_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/screen_image.h"
#include "platform/display/teletype.h"
#include "platform/menu/text_video.h"

namespace kalmo::platform {
namespace {

// In C++20 a u8 literal consists of char8_t and does not convert to const char*. Reading it
// through a char pointer is allowed, as char may alias other types.
const char* U8(const char8_t* s) {
  return reinterpret_cast<const char*>(s);
}

// The dump as its 25 lines without trailing blanks.
std::vector<std::string> Zeilen() {
  std::string dump = TextSchirmUtf8(TextSchirm());
  std::vector<std::string> z;
  size_t start = 0, ende;
  while ((ende = dump.find('\n', start)) != std::string::npos) {
    std::string zeile = dump.substr(start, ende - start);
    // For an all-blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // line is erased and "" remains.
    zeile.erase(zeile.find_last_not_of(' ') + 1);
    z.push_back(zeile);
    start = ende + 1;
  }
  return z;
}

// The Vio calls and the teletype write to the one screen behind TextSchirm(), so without clearing
// it the text of one test would show up in the next.
class TextScreen : public ::testing::Test {
 protected:
  void SetUp() override { FernschreiberLoeschen(TextSchirm()); }
};

TEST_F(TextScreen, DumpHas25LinesOf80CellsInUtf8) {
  VioSs(0, 0, "Grüße");
  // The arguments are column, row, width, height, character and attribute. Code 251 is √ in the PC
  // code page, placed here in the last cell.
  VioSwza(79, 24, 1, 1, 251, 7);
  std::string dump = TextSchirmUtf8(TextSchirm());
  auto z = Zeilen();
  ASSERT_EQ(25u, z.size());
  EXPECT_EQ(U8(u8"Grüße"), z[0]);
  // Padding counts cells, not bytes: Grüße takes 7 bytes in UTF-8 but 5 cells, so 75 blanks
  // follow.
  EXPECT_EQ(std::string(79, ' ') + U8(u8"√"), z[24]);
  // Every line keeps its 80 cells.
  EXPECT_EQ(0u, dump.find(U8(u8"Grüße") + std::string(75, ' ') + "\n"));
}

TEST_F(TextScreen, TeletypeWritesNewLinesReturnsAndTabs) {
  // After the return, Z overwrites the z and the tab blanks "wei" up to column 8. The x lands
  // there, the backspace steps back onto it and the dash replaces it, leaving the cursor in column
  // 9.
  FernschreiberSchreiben(TextSchirm(), "eins\nzwei\rZ\tx\b-");
  auto z = Zeilen();
  EXPECT_EQ("eins", z[0]);
  // A tab writes blanks up to the next multiple of 8, as the console did.
  EXPECT_EQ("Z       -", z[1]);
  EXPECT_EQ(1, TextSchirm().cursor_zeile);
  EXPECT_EQ(9, TextSchirm().cursor_spalte);
}

TEST_F(TextScreen, TeletypeWrapsAFullLineAndScrollsAtTheBottom) {
  FernschreiberSchreiben(TextSchirm(), std::string(80, 'a') + "b");
  auto z = Zeilen();
  EXPECT_EQ(std::string(80, 'a'), z[0]);
  EXPECT_EQ("b", z[1]);
  FernschreiberLoeschen(TextSchirm());
  // The cursor reaches row 24 after 24 line ends, so the last two of the 26 scroll. Zeile 0 and
  // Zeile 1 are lost, and the final line end leaves the bottom row empty.
  for (int i = 0; i < 26; ++i) {
    FernschreiberSchreiben(TextSchirm(), "Zeile " + std::to_string(i) + "\n");
  }
  z = Zeilen();
  EXPECT_EQ("Zeile 2", z[0]);
  EXPECT_EQ("Zeile 25", z[23]);
  EXPECT_EQ("", z[24]);
  EXPECT_EQ(24, TextSchirm().cursor_zeile);
}

TEST_F(TextScreen, TeletypeKeepsTheAttributeOfTheCellsItWrites) {
  VioSwza(0, 0, 80, 1, ' ', 0x70);
  // Column comes first here, while zellen is indexed by row first.
  VioSetCursorPos(56, 0);
  FernschreiberSchreiben(TextSchirm(), "12:00:00");
  EXPECT_EQ('1', TextSchirm().zellen[0][56].zeichen);
  EXPECT_EQ(0x70, TextSchirm().zellen[0][56].attribut);
  // A scrolled-in line is blank in light grey.
  VioSetCursorPos(0, 24);
  FernschreiberSchreiben(TextSchirm(), "\n");
  EXPECT_EQ(7, TextSchirm().zellen[24][0].attribut);
}

TEST_F(TextScreen, ClearBlanksEverythingAndHomesTheCursor) {
  VioSpza('x', 0x1F);
  // Moves the cursor away from the corner, so that homing it can be seen.
  VioSetCursorPos(10, 10);
  FernschreiberLoeschen(TextSchirm());
  for (const std::string& zeile : Zeilen()) EXPECT_EQ("", zeile);
  EXPECT_EQ(7, TextSchirm().zellen[12][40].attribut);
  EXPECT_EQ(0, TextSchirm().cursor_spalte);
  EXPECT_EQ(0, TextSchirm().cursor_zeile);
}

TEST_F(TextScreen, RectangleFillIsClippedToTheScreen) {
  // Only columns 78 and 79 of rows 23 and 24 lie on the screen, so four of the 25 cells are drawn.
  VioSwza(78, 23, 5, 5, 177, 0x1E);
  // Covers columns -2 to 0 and rows -1 to 0. The rectangle is cut, not shifted, which leaves the
  // single cell at 0, 0.
  VioSwza(-2, -1, 3, 2, '#', 7);
  auto z = Zeilen();
  EXPECT_EQ("#", z[0]);
  EXPECT_EQ(std::string(78, ' ') + U8(u8"▒▒"), z[23]);
  EXPECT_EQ(std::string(78, ' ') + U8(u8"▒▒"), z[24]);
  EXPECT_EQ(0x1E, TextSchirm().zellen[24][79].attribut);
}

TEST_F(TextScreen, StringRunsOnIntoTheNextRowAndStopsAtTheScreenEnd) {
  VioSwza(0, 24, 80, 1, ' ', 0x30);
  VioSs(76, 10, "abcdef");
  // From column 2 the last row holds 78 characters; the other 65 of the 143 are dropped without
  // scrolling, so row 10 stays where it is.
  VioSs(2, 24, std::string(143, 'i').c_str());
  auto z = Zeilen();
  EXPECT_EQ(std::string(76, ' ') + "abcd", z[10]);
  EXPECT_EQ("ef", z[11]);
  EXPECT_EQ("  " + std::string(78, 'i'), z[24]);
  EXPECT_EQ(0x30, TextSchirm().zellen[24][40].attribut);  // attributes stay
}

TEST_F(TextScreen, CursorCallsSetPositionShapeAndVisibility) {
  // Positions outside the screen are clamped to the nearest edge: column 100 becomes 79 and row -3
  // becomes 0.
  VioSetCursorPos(100, -3);
  EXPECT_EQ(79, TextSchirm().cursor_spalte);
  EXPECT_EQ(0, TextSchirm().cursor_zeile);
  VioSetCursorTyp(6, 7);
  EXPECT_EQ(6, TextSchirm().cursor_erste);
  EXPECT_EQ(7, TextSchirm().cursor_letzte);
  WinCursor(0);
  EXPECT_FALSE(TextSchirm().cursor_sichtbar);
  WinCursor(1);
  EXPECT_TRUE(TextSchirm().cursor_sichtbar);
  EXPECT_NE(7, VioGetMode());
}

}  // namespace
}  // namespace kalmo::platform
