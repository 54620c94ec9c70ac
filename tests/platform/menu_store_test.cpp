/*
 * Checks the store behind the menu bar, which holds the tables by position and a check mark for
 * each item id. MnuEinrichten puts a table in place, MnuMarker finds an item by id in whichever
 * table holds it, and marks are meant to live only as long as their item is installed. The store
 * is global, so the fixture empties it before and after each test.
 */
#include <gtest/gtest.h>

#include "platform/menu/menu_toolkit.h"

namespace kalmo {
namespace {

// Item 12 shows that a separator does not end the table; 13 stands behind the null text and must
// not be found.
const MNU_ITEM kSchalter[] = {
    {10, "#Schalter", "Titel"}, {11, "#Eins", "erster"}, {0, "TRENNER", nullptr},
    {12, "#Zwei", "zweiter"},   {0, nullptr, nullptr},   {13, "#Hinter dem Ende", "nicht im Menue"},
};

const MNU_ITEM kQuellen[] = {
    {20, "#Quellen", "Titel"},
    {21, "#Drei", "dritter"},
    {0, nullptr, nullptr},
};

class MenuStore : public ::testing::Test {
 protected:
  void SetUp() override {
    MnuAllesEntfernen();
    MnuEinrichten(0, kSchalter);
    MnuEinrichten(1, kQuellen);
  }
  void TearDown() override { MnuAllesEntfernen(); }
};

struct MarkenFall {
  const char* name;
  bool vorher;
  int modus;
  int ergebnis;
};

const MarkenFall kMarkenFaelle[] = {
    {"LoeschenGesetzt", true, MNU_LOESCHEN, 0},     {"LoeschenLeer", false, MNU_LOESCHEN, 0},
    {"SetzenGesetzt", true, MNU_SETZEN, 1},         {"SetzenLeer", false, MNU_SETZEN, 1},
    {"UmschaltenGesetzt", true, MNU_UMSCHALTEN, 0}, {"UmschaltenLeer", false, MNU_UMSCHALTEN, 1},
    {"LesenGesetzt", true, MNU_LESEN, 1},           {"LesenLeer", false, MNU_LESEN, 0},
};

class Modi : public MenuStore, public ::testing::WithParamInterface<MarkenFall> {};

TEST_P(Modi, ModeGivesTheMarkAfterwards) {
  const MarkenFall& f = GetParam();
  // The other items get the same state as item 12 beforehand, so a change that reaches them too
  // shows up in the later reads.
  for (uint16_t id : {11, 12, 21}) MnuMarker(id, f.vorher ? MNU_SETZEN : MNU_LOESCHEN);
  EXPECT_EQ(f.ergebnis, MnuMarker(12, f.modus));
  EXPECT_EQ(f.ergebnis, MnuMarker(12, MNU_LESEN)) << "the mark is kept";
  EXPECT_EQ(f.vorher ? 1 : 0, MnuMarker(11, MNU_LESEN)) << "other marks stay";
  EXPECT_EQ(f.vorher ? 1 : 0, MnuMarker(21, MNU_LESEN));
}

// GoogleTest accepts only letters, digits and underscores in these names, and each must be unique.
INSTANTIATE_TEST_SUITE_P(Marken, Modi, ::testing::ValuesIn(kMarkenFaelle),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuStore, IdsNoMenuHoldsHaveNoMark) {
  // 0 belongs to separators, 10 to a title, 13 lies behind the end of its table, and 99 is in no
  // table.
  for (uint16_t id : {0, 10, 13, 99}) {
    EXPECT_EQ(0, MnuMarker(id, MNU_SETZEN)) << id;
    EXPECT_EQ(0, MnuMarker(id, MNU_UMSCHALTEN)) << id;
    EXPECT_EQ(0, MnuMarker(id, MNU_LESEN)) << id;
  }
  EXPECT_EQ(1, MnuMarker(21, MNU_SETZEN)) << "items of every pull-down count";
}

TEST_F(MenuStore, TablesInBarOrder) {
  ASSERT_EQ(2, MnuAnzahl());
  EXPECT_EQ(kSchalter, MnuTabelle(0));
  EXPECT_EQ(kQuellen, MnuTabelle(1));
  EXPECT_EQ(nullptr, MnuTabelle(2));
  EXPECT_EQ(nullptr, MnuTabelle(-1));
  // Positions run from 0 to MNU_MAX_MENUES - 1, so this call must change nothing.
  MnuEinrichten(MNU_MAX_MENUES, kQuellen);
  EXPECT_EQ(2, MnuAnzahl());
}

TEST_F(MenuStore, ReplacedPullDownTakesItsItemsAlong) {
  MnuMarker(12, MNU_SETZEN);
  MnuEinrichten(0, kQuellen);
  EXPECT_EQ(0, MnuMarker(12, MNU_LESEN));
  EXPECT_EQ(0, MnuMarker(11, MNU_SETZEN));
}

TEST_F(MenuStore, RemovingEverythingClearsTheMarks) {
  MnuMarker(11, MNU_SETZEN);
  MnuAllesEntfernen();
  EXPECT_EQ(0, MnuAnzahl());
  EXPECT_EQ(0, MnuMarker(11, MNU_LESEN));
  // Installing the same table again must not bring the old mark back.
  MnuEinrichten(0, kSchalter);
  EXPECT_EQ(0, MnuMarker(11, MNU_LESEN));
}

}  // namespace
}  // namespace kalmo
