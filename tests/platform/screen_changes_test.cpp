// Where a screen stands in a window, and which rectangles of a screen
// changed since it was last shown.
#include "platform/display/screen_changes.h"

#include <gtest/gtest.h>

#include "platform/display/window_fit.h"

namespace kalmo::platform {
namespace {

TEST(Einpassen, WholeFactorCentredOrShrunkToFit) {
  struct Fall {
    int w, h, fenster_w, fenster_h;
    Rechteck erwartet;
  };
  const Fall faelle[] = {
      {640, 480, 1280, 960, {0, 0, 1280, 960}},
      {640, 480, 1920, 1080, {320, 60, 1280, 960}},  // 1080 holds 480 twice
      {640, 400, 1280, 1024, {0, 112, 1280, 800}},
      {640, 480, 1000, 700, {180, 110, 640, 480}},  // factor 1, centred
      {640, 480, 320, 240, {0, 0, 320, 240}},       // shrunk to half
      {640, 480, 640, 240, {160, 0, 320, 240}},     // the height limits
      {640, 480, 300, 480, {0, 127, 300, 225}},     // the width limits
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(testing::Message()
                 << f.w << "x" << f.h << " in " << f.fenster_w << "x" << f.fenster_h);
    EXPECT_EQ(f.erwartet, Einpassen(f.w, f.h, f.fenster_w, f.fenster_h));
  }
  EXPECT_EQ(2, GanzerFaktor(640, 480, 1920, 1080));
  EXPECT_EQ(1, GanzerFaktor(640, 480, 600, 400));  // never below 1
}

TEST(MarkierteRechtecke, RowRunsBridgeGapsAndJoinWhatTheyTouchAbove) {
  struct Fall {
    const char* name;
    int luecke;
    std::vector<uint8_t> m;  // 6 x 4 cells
    std::vector<Rechteck> erwartet;
  };
  const Fall faelle[] = {
      {"two runs side by side, then a run below touching both",
       0,
       {1, 1, 0, 0, 1, 0,  //
        1, 1, 0, 0, 1, 0,  //
        0, 1, 1, 1, 1, 0,  //
        0, 0, 0, 0, 0, 0},
       {{0, 0, 5, 3}}},
      {"apart, each its own",
       0,
       {1, 0, 0, 0, 0, 1,  //
        0, 0, 0, 0, 0, 1,  //
        0, 0, 0, 0, 0, 0,  //
        1, 1, 0, 0, 0, 0},
       {{0, 0, 1, 1}, {5, 0, 1, 2}, {0, 3, 2, 1}}},
      {"a gap of two bridged",
       2,
       {1, 0, 0, 1, 0, 0,  //
        0, 0, 0, 0, 0, 0,  //
        0, 0, 0, 0, 0, 0,  //
        0, 0, 0, 0, 0, 0},
       {{0, 0, 4, 1}}},
      {"nothing marked", 0, std::vector<uint8_t>(24, 0), {}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    std::vector<Rechteck> r;
    MarkierteRechtecke(f.m, 6, 4, f.luecke, &r);
    EXPECT_EQ(f.erwartet, r);
  }
}

class SchirmAenderungenTest : public ::testing::Test {
 protected:
  void SetUp() override { g_.Einrichten(40, 20); }
  GrafikBildschirm g_;
  TextBildschirm t_;
  SchirmAenderungen a_;
  std::vector<Rechteck> r_;
};

TEST_F(SchirmAenderungenTest, GraphicsGivesTheChangedPiecesOnly) {
  a_.Grafik(g_, &r_);
  EXPECT_EQ(std::vector<Rechteck>({{0, 0, 40, 20}}), r_);  // first look: all of it
  a_.Grafik(g_, &r_);
  EXPECT_TRUE(r_.empty());
  // One pixel in the last piece of a row (cut to the screen's edge), and two
  // in one column, which stay apart; a third in the same piece row as one of
  // them, three pieces on, is bridged to it.
  g_.At(39, 19) = 5;
  g_.At(3, 2) = 1;
  g_.At(3, 17) = 1;
  g_.At(27, 2) = 1;
  a_.Grafik(g_, &r_);
  EXPECT_EQ(std::vector<Rechteck>({{0, 2, 32, 1}, {0, 17, 8, 1}, {32, 19, 8, 1}}), r_);
  a_.Grafik(g_, &r_);
  EXPECT_TRUE(r_.empty());
}

TEST_F(SchirmAenderungenTest, GraphicsPaletteOrSizeOrForgettingGivesTheWholeScreen) {
  a_.Grafik(g_, &r_);
  g_.palette[7] = {1, 2, 3};
  a_.Grafik(g_, &r_);
  EXPECT_EQ(std::vector<Rechteck>({{0, 0, 40, 20}}), r_);
  g_.Einrichten(24, 8);
  a_.Grafik(g_, &r_);
  EXPECT_EQ(std::vector<Rechteck>({{0, 0, 24, 8}}), r_);
  a_.Vergessen();
  a_.Grafik(g_, &r_);
  EXPECT_EQ(std::vector<Rechteck>({{0, 0, 24, 8}}), r_);
}

TEST_F(SchirmAenderungenTest, TextGivesChangedCellsPointerAndCursor) {
  TextZeiger z;
  a_.Text(t_, z, &r_);
  EXPECT_EQ(std::vector<Rechteck>({{0, 0, TEXT_SPALTEN, TEXT_ZEILEN}}), r_);
  a_.Text(t_, z, &r_);
  EXPECT_TRUE(r_.empty());
  t_.zellen[3][7].attribut = 0x1E;
  a_.Text(t_, z, &r_);
  EXPECT_EQ(std::vector<Rechteck>({{7, 3, 1, 1}}), r_);
  // The cursor moves: the cell it left and the one it stands on.
  t_.cursor_spalte = 1;
  a_.Text(t_, z, &r_);
  EXPECT_EQ(std::vector<Rechteck>({{0, 0, 2, 1}}), r_);
  t_.cursor_erste = 0;  // a new shape
  a_.Text(t_, z, &r_);
  EXPECT_EQ(std::vector<Rechteck>({{1, 0, 1, 1}}), r_);
  z.an = true;
  z.bildmaske = 0x77FF;
  z.zeigermaske = 0x7700;
  z.spalte = 50;
  z.zeile = 20;
  a_.Text(t_, z, &r_);
  EXPECT_EQ(std::vector<Rechteck>({{50, 20, 1, 1}}), r_);
}

}  // namespace
}  // namespace kalmo::platform
