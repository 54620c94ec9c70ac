/*
 * Checks the pull-down menu tables that MenueTabellenEinrichten sets up: their order in the bar,
 * item ids, CP437 texts and the marks at start. SetUp clears the menu toolkit's state and fills it
 * again, so a test does not depend on marks or tables left by the one before, and TearDown clears
 * it afterwards.
 */
#include "startup/menu_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "installation/picture_menu.h"
#include "platform/menu/menu_toolkit.h"
#include "platform/os/cp437.h"

namespace kalmo {
namespace {

// UTF-8 text as read from elsewhere, in code page 437.
std::string Cp437(const char8_t* utf8) {
  return platform::Utf8ZuCp437(reinterpret_cast<const char*>(utf8));
}

class MenuTables : public ::testing::Test {
 protected:
  void SetUp() override {
    MnuAllesEntfernen();
    MenueTabellenEinrichten();
  }
  void TearDown() override { MnuAllesEntfernen(); }
  // The table has no length; the entry with a null text ends it. Entry 0 is the pull-down's title,
  // so the first id belongs to the title.
  static std::vector<uint16_t> Ids(const MNU_ITEM* t) {
    std::vector<uint16_t> ids;
    for (int i = 0; t[i].text; ++i) ids.push_back(t[i].id);
    return ids;
  }
};

TEST_F(MenuTables, FivePullDownsInBarOrder) {
  ASSERT_EQ(5, MnuAnzahl());
  const char* titel[] = {"#Anzeigen   ", "#Ausgaben   ", "#Bilder", "#Daten von   ", "F1=#Hilfen"};
  for (int n = 0; n < 5; ++n) EXPECT_STREQ(titel[n], MnuTabelle(n)->text) << n;
  // Compares addresses: the third place must hold the table itself, not a copy.
  EXPECT_EQ(BilderMenue, MnuTabelle(2));
}

TEST_F(MenuTables, ItemIdsInTheirOrder) {
  // The 0 at index 8 is the separator, checked by its text below.
  EXPECT_EQ((std::vector<uint16_t>{200, 201, 202, 203, 206, 207, 208, 209, 0, 210}),
            Ids(AnzeigenMenue));
  EXPECT_EQ((std::vector<uint16_t>{300, 301, 302, 303}), Ids(AusgabenMenue));
  EXPECT_EQ((std::vector<uint16_t>{400, 401, 402, 403, 404, 405, 406, 407}), Ids(DatenVonMenue));
  EXPECT_EQ((std::vector<uint16_t>{31000, 31001, 31004, 31002, 31003, 31006, 31007, 31010}),
            Ids(HilfenMenue));
  EXPECT_STREQ("TRENNER", AnzeigenMenue[8].text);
  EXPECT_EQ(nullptr, AnzeigenMenue[8].hilfe);
}

TEST_F(MenuTables, TextsAreCodePage437) {
  EXPECT_EQ(Cp437(u8"#Kanäle"), AnzeigenMenue[1].text);
  EXPECT_EQ(Cp437(u8"Die Meßwerte werden simuliert [gezählt, in Abhängikeit des Kanals]."),
            DatenVonMenue[1].hilfe);
  EXPECT_EQ(Cp437(u8"Ändern der Koordinaten von Meßstellen der einzelnen Bilder."),
            HilfenMenue[3].hilfe);
  EXPECT_STREQ("P#rogramm [Sim.exe]", DatenVonMenue[5].text);
}

TEST_F(MenuTables, OnlyTheSimulationIsMarkedAtStart) {
  for (const MNU_ITEM* t : {AnzeigenMenue, AusgabenMenue, DatenVonMenue, HilfenMenue}) {
    // Starts at 1 to pass over the title entry.
    for (int i = 1; t[i].text; ++i) {
      EXPECT_EQ(t[i].id == MARKE_SIMULATION ? 1 : 0, MnuMarker(t[i].id, MNU_LESEN)) << t[i].id;
    }
  }
}

}  // namespace
}  // namespace kalmo
