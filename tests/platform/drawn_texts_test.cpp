// The texts the graphics kit records for the terminal: what a drawing adds,
// what covers it, what toggling and a saved area do with it.
#include "platform/graphics/drawn_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "graphics_test_support.h"
#include "platform/graphics/graphics_kit.h"

namespace kalmo {
namespace {

using platform::GezeichneteZeichen;
using testing::ArbeitsOrdner;
using testing::TreiberInstallieren;

class DrawnTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::TexteAufzeichnen(true);
    TreiberInstallieren(320, 200, 16, 6);
    aktivierezeichensatz("STANDARDSATZ");
    setzekoordinatensystem(1);
    setzezeichendarstellung(1, 0);
  }
  void TearDown() override { platform::TexteAufzeichnen(false); }
  // The recorded characters as one string, in drawing order.
  static std::string Zeichen() {
    std::string s;
    for (const auto& z : GezeichneteZeichen()) s.push_back(static_cast<char>(z.zeichen));
    return s;
  }
  ArbeitsOrdner ordner_;
};

TEST_F(DrawnTexts, RecordsEachCharacterWithItsCellColourAndLine) {
  setzefarbe(12);
  setzezeichenparameter(1, 2);
  text(10, 20, "Ab\nc d");
  ASSERT_EQ("Abcd", Zeichen());
  const auto& z = GezeichneteZeichen();
  EXPECT_EQ(10, z[0].x);
  EXPECT_EQ(20, z[0].y);
  EXPECT_EQ(8, z[0].breite);
  EXPECT_EQ(16, z[0].hoehe);
  EXPECT_EQ(12, z[0].farbe);
  EXPECT_EQ(18, z[1].x);
  EXPECT_EQ(1, z[1].stelle);
  // The second line starts under the first; the blank is not recorded but
  // keeps its place.
  EXPECT_EQ(36, z[2].y);
  EXPECT_EQ(0, z[2].stelle);
  EXPECT_EQ(2, z[3].stelle);
  EXPECT_EQ(10, z[3].zeilen_x);
  // In system 0 the anchor is the lower left: the record is in device rows.
  setzekoordinatensystem(0);
  setzezeichenparameter(1, 1);
  text(0, 192, "X");
  EXPECT_EQ(0, GezeichneteZeichen().back().y);
}

TEST_F(DrawnTexts, ATextDrawnOverAnotherReplacesWhatItCovers) {
  text(0, 0, "123.45");
  text(0, 0, "7.5");
  // The old digits beyond the new text are still on the screen.
  EXPECT_EQ(".457.5", Zeichen());
  // Blanks in a whole-cell mode blank the cells under them.
  text(0, 0, "      ");
  EXPECT_EQ("", Zeichen());
  // A text shifted by a few pixels covers the two characters it touches.
  text(0, 0, "abc");
  text(3, 0, "X");
  EXPECT_EQ("cX", Zeichen());
}

TEST_F(DrawnTexts, TogglingTheSameTextTwiceTakesItOffAndUncoversWhatWasUnder) {
  text(0, 0, "Wert");
  setzezeichendarstellung(1, 2);
  text(2, 2, "Info");
  EXPECT_EQ("WertInfo", Zeichen());
  text(2, 2, "Info");
  EXPECT_EQ("Wert", Zeichen());
  // A toggled text of another colour is another drawing.
  text(40, 40, "a");
  setzefarbe(3);
  text(40, 40, "a");
  EXPECT_EQ("Wertaa", Zeichen());
}

TEST_F(DrawnTexts, PicturesRectanglesAndLinesCoverTexts) {
  text(0, 0, "ab");
  text(100, 0, "cd");
  text(0, 100, "ef");
  setzefarbe(4);
  rechteck_voll(100, 0, 104, 4);  // over "c" only
  EXPECT_EQ("abdef", Zeichen());
  linie(0, 104, 30, 104);  // through "e" and "f"
  EXPECT_EQ("abd", Zeichen());
  // A PCX picture covers the rectangle it is drawn in.
  speicherbereichpcx(0, 0, 15, 15, "KLEIN.PCX");
  ASSERT_EQ(0, fehlerrueckgabe());
  ladebereichpcx(100, 0, "KLEIN.PCX");
  EXPECT_EQ("ab", Zeichen());
  // A new driver is a new screen.
  TreiberInstallieren(320, 200, 16, 6);
  EXPECT_EQ("", Zeichen());
  // Without a presenter that needs it nothing is recorded.
  platform::TexteAufzeichnen(false);
  text(0, 0, "ab");
  EXPECT_EQ("", Zeichen());
}

TEST_F(DrawnTexts, ASavedAreaPutBackBringsItsTextsBackAndOtherModesKeepThem) {
  for (int klasse : {6, 9}) {
    TreiberInstallieren(320, 200, klasse == 6 ? 16 : 256, klasse);
    setzekoordinatensystem(1);
    text(20, 20, "Wert");
    GrafikBereich unter;
    // The pointer's way: save what is under it, draw it over in the other
    // modes, put the saved pixels back.
    entnehmebereich(&unter, 24, 22, 39, 37);
    GrafikBereich maske;
    entnehmebereich(&maske, 200, 100, 215, 115);
    for (int modus : {3, 2, 1}) {
      setzedeckungsmodus(modus);
      blendebereichein(&maske, 24, 22);
      EXPECT_EQ("Wert", Zeichen()) << "class " << klasse << " mode " << modus;
    }
    // Replacing the area takes the three characters it touches away ...
    setzedeckungsmodus(0);
    blendebereichein(&maske, 24, 22);
    EXPECT_EQ("t", Zeichen()) << klasse;
    // ... and the saved pixels bring them back.
    blendebereichein(&unter, 24, 22);
    EXPECT_EQ("tWer", Zeichen()) << klasse;
    // The same area put back elsewhere carries its texts there.
    blendebereichein(&unter, 100, 100);
    bool verschoben = false;
    for (const auto& z : GezeichneteZeichen())
      if (z.zeichen == 'e' && z.x == 104 && z.y == 98) verschoben = true;
    EXPECT_TRUE(verschoben) << klasse;
  }
}

}  // namespace
}  // namespace kalmo
