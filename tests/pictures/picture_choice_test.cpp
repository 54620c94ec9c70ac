#include "pictures/picture_choice.h"

#include <gtest/gtest.h>

#include "model/tables.h"
#include "startup/table_allocation.h"

namespace kalmo {
namespace {

class PictureChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    SpeicherAlloc();
    SpeicherInit();
  }
  void TearDown() override { SpeicherFree(); }
  static void Definieren(int p, int16_t taste) {
    File[p]->Taste = taste;
    File[p]->BildNr = static_cast<int16_t>(p);
  }
};

TEST_F(PictureChoice, PageKeysSkipTheHoles) {
  Definieren(0, '1');
  Definieren(1, '2');
  Definieren(5, '6');
  struct Fall {
    int a;
    uint16_t bild;
  } faelle[] = {
      {5, 5},  {4, 0},  // Bild AB from 5: 4 is a hole, the lowest defined follows
      {2, 0},           // Bild AUF from 1
      {-1, 5},          // Bild AB from 0, or ENDE: the highest defined
      {50, 0},          // Bild AUF from 49
      {49, 0},          // POS1 without picture 49
      {1, 1},
  };
  for (const Fall& f : faelle) EXPECT_EQ(f.bild, ifBild(f.a)) << f.a;
  Definieren(49, 'z');
  EXPECT_EQ(49, ifBild(49));
}

TEST_F(PictureChoice, NoPictureGives100) {
  EXPECT_EQ(100, ifBild(0));
  EXPECT_EQ(100, ifBild(-1));
  EXPECT_EQ(51, ifBildTaste('1'));
}

TEST_F(PictureChoice, KeyFindsTheFirstPictureWithIt) {
  Definieren(3, '4');
  Definieren(7, '4');
  Definieren(9, 'q');
  EXPECT_EQ(3, ifBildTaste('4'));
  EXPECT_EQ(9, ifBildTaste('q'));
  EXPECT_EQ(51, ifBildTaste(329));    // a page key calls no picture
  EXPECT_EQ(51, ifBildTaste(65535));  // the code of an undefined picture's key is no key
}

}  // namespace
}  // namespace kalmo
