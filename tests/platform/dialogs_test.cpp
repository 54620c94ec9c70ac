/*
 * Drives the message window, the help window, the colour palette and the table of colour schemes,
 * and checks what they leave on an 80 by 25 text screen. Keys are scripted: a test queues events
 * with Skript::Start, calls the dialog, and the dialog returns once the script has closed it.
 * Skript::schirme holds the screen as it was at each read of an event, so a test can look at a
 * dialog that has already gone. Menus, options and screen are shared by all tests, so the fixture
 * resets them before and after each one. Dumps taken before a dialog opens serve as the reference
 * for what closing must restore.
 */
#include "platform/menu/dialogs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/menu/color_schemes.h"
#include "platform/menu/menu_toolkit.h"
#include "platform/menu/text_cells.h"
#include "platform/menu/toolkit_options.h"
#include "toolkit_test_support.h"

namespace kalmo {
namespace {

using testing::AttributBei;
using testing::AttributDump;
using testing::Skript;
using testing::Taste;
using testing::TextDump;
using testing::ZeichenBei;

// The entry with null texts ends the list. The palette tests expect the first letter of
// "#Anzeigen" at column 1 in the key colour and the next one at column 2 in the bar's own colour.
const MNU_ITEM kMenue[] = {
    {200, "#Anzeigen", "T-Anzeigen"}, {201, "#Kanäle", "I-Kanaele"}, {0, nullptr, nullptr}};

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    MnuEntfernen(0);
    MnuSetSchatten(0, 1);
    DlgOptionen() = DlgStandardOptionen();
    testing::MusterSchirm();
  }
  void TearDown() override {
    // A test may end with its message still open, as the one at the screen's edge does; a null
    // list closes it, so that no window is carried into the next test.
    DlgNachricht(nullptr, 0, 0);
    Skript::Ende();
    MnuEntfernen(0);
    DlgOptionen() = DlgStandardOptionen();
  }
};

TEST_F(Dialogs, MessageWindowShowsItsLinesAndClosesWithANullList) {
  auto text = TextDump();
  auto attr = AttributDump();
  const char* zeilen[] = {"Diese Funktion ist noch nicht implementiert.", "Zweite", nullptr};
  // The text starts two columns inside the frame, so 44 characters at column 10 fill columns 12 to
  // 55 and the right border is at 10 + 44 + 3 = 57. Two lines give rows 10 to 13, and column 58 is
  // the first of the shadow.
  DlgNachricht(zeilen, 10, 10);
  EXPECT_EQ(platform::ZCH_OBEN_LINKS, ZeichenBei(10, 10));
  EXPECT_EQ("Diese Funktion ist noch nicht implementiert.", TextDump()[11].substr(12, 44));
  EXPECT_EQ("Zweite ", TextDump()[12].substr(12, 7));
  EXPECT_EQ(platform::ZCH_UNTEN_RECHTS, ZeichenBei(10 + 44 + 3, 13));
  EXPECT_EQ(platform::ATTR_SCHATTEN, AttributBei(10 + 48, 12));

  DlgNachricht(nullptr, 0, 0);
  EXPECT_EQ(text, TextDump());
  EXPECT_EQ(attr, AttributDump());
}

TEST_F(Dialogs, NewMessageReplacesTheOldOneAndClosingRestoresTheFirstScreen) {
  auto text = TextDump();
  const char* erste[] = {"Eine ziemlich lange erste Meldung", nullptr};
  const char* zweite[] = {"Kurz", nullptr};
  DlgNachricht(erste, 5, 5);
  DlgNachricht(zweite, 5, 5);
  // The short window covers columns 5 to 12 only, while "erste" stood at column 27. It is gone
  // only if the first window was taken off before the second was drawn.
  EXPECT_EQ(std::string::npos, TextDump()[6].find("erste"));
  DlgNachricht(nullptr, 0, 0);
  EXPECT_EQ(text, TextDump());
}

TEST_F(Dialogs, MessageAtTheEdgeMovesIntoTheScreen) {
  const char* zeilen[] = {"Rand", nullptr};
  // An 8 by 3 window at column 78 would run past column 79. Moved in, it leaves columns 78 and 79
  // and row 24 for the shadow.
  DlgNachricht(zeilen, 78, 24);
  // Frame of 8 columns and 3 rows plus the shadow: columns 70 to 77, rows 21 to 23.
  EXPECT_EQ(platform::ZCH_OBEN_LINKS, ZeichenBei(70, 21));
  EXPECT_EQ("Rand", TextDump()[22].substr(72, 4));
  EXPECT_EQ(platform::ZCH_UNTEN_RECHTS, ZeichenBei(77, 23));
}

std::vector<std::string> ZeilenListe(int n) {
  std::vector<std::string> z;
  for (int i = 0; i < n; ++i) {
    char b[32];
    std::snprintf(b, sizeof b, "Zeile %02d", i);
    z.push_back(b);
  }
  return z;
}

// The number of the line shown first in the help window on a screen.
int ErsteZeile(const std::vector<std::string>& schirm) {
  int n = -1;
  // The window's first text line is row 3 from column 4. %d reads decimal even with a leading
  // zero, so "Zeile 08" gives 8; n stays -1 when the row holds no such line.
  std::sscanf(schirm[3].c_str() + 4, "Zeile %d", &n);
  return n;
}

// The keys pressed before the closing Escape, and the number of the line that must then be on top.
struct RollFall {
  const char* name;
  std::vector<uint16_t> tasten;
  int erste;
};

TEST_F(Dialogs, HelpWindowScrollsByLineAndPage) {
  // 50 lines, 19 to a page: the last page starts at line 31.
  auto texte = ZeilenListe(50);
  std::vector<const char*> zeilen;
  // The pointers refer to the strings in texte, which must stay unchanged and alive until the last
  // DlgHilfe call.
  for (auto& t : texte) zeilen.push_back(t.c_str());
  zeilen.push_back(nullptr);
  // The top line stays within 0 to 50 - 19 = 31. Two pages down would be 38 and stop at 31; a page
  // up from the end gives 31 - 19 = 12.
  const RollFall faelle[] = {
      {"at the start", {}, 0},
      {"down", {T_RUNTER, T_RUNTER}, 2},
      {"not above the first line", {T_RUNTER, T_HOCH, T_HOCH}, 0},
      {"page down", {T_BILD_AB}, 19},
      {"page down stops at the last page", {T_BILD_AB, T_BILD_AB}, 31},
      {"end", {T_ENDE}, 31},
      {"not below the last page", {T_ENDE, T_RUNTER}, 31},
      {"page up from the end", {T_ENDE, T_BILD_AUF}, 12},
      {"page up stops at the first line", {T_RUNTER, T_BILD_AUF}, 0},
      {"home", {T_RUNTER, T_RUNTER, T_POS1}, 0},
      {"other keys do nothing", {T_RUNTER, 'x', T_ENTER}, 1},
  };
  for (const RollFall& f : faelle) {
    SCOPED_TRACE(f.name);
    testing::MusterSchirm();
    auto text = TextDump();
    auto attr = AttributDump();
    std::vector<EVENT> events;
    for (uint16_t k : f.tasten) events.push_back(Taste(k));
    events.push_back(testing::Art(EVT_MAUS_BEWEGT));  // not a key: ignored
    events.push_back(Taste(T_ESC));
    Skript::Start(events);
    DlgHilfe("Hinweise zur Benutzung", zeilen.data());
    // One screen is kept for each event read, so the last one shows the window after all the keys
    // but before Escape takes effect.
    ASSERT_EQ(events.size(), Skript::schirme.size());
    const auto& letzter = Skript::schirme.back();
    EXPECT_EQ(f.erste, ErsteZeile(letzter));
    EXPECT_NE(std::string::npos, letzter[2].find(" Hinweise zur Benutzung "));
    // The arrows on the frame say whether there is more above and below.
    EXPECT_EQ(f.erste > 0, static_cast<uint8_t>(letzter[3][77]) == 0x18);
    EXPECT_EQ(f.erste < 31, static_cast<uint8_t>(letzter[21][77]) == 0x19);
    // Escape leaves it and brings back the screen under it.
    EXPECT_EQ(text, TextDump());
    EXPECT_EQ(attr, AttributDump());
  }
}

TEST_F(Dialogs, HelpWindowWithFewLinesDoesNotScroll) {
  const char* zeilen[] = {"Kalmo Tastaturbelegung", "", "-Bei der Datenerfassung", nullptr};
  // Three lines fit on one page, so neither key may move the text.
  Skript::Start({Taste(T_BILD_AB), Taste(T_RUNTER), Taste(T_ESC)});
  DlgHilfe("Titel", zeilen);
  const auto& letzter = Skript::schirme.back();
  EXPECT_EQ("Kalmo Tastaturbelegung", letzter[3].substr(4, 22));
  EXPECT_EQ("-Bei der Datenerfassung", letzter[5].substr(4, 23));
  EXPECT_EQ(std::string(72, ' '), letzter[6].substr(4, 72));
}

TEST_F(Dialogs, ThereAreAtLeastFourDistinctColourSchemes) {
  ASSERT_GE(platform::FarbSchemaAnzahl(), 4);
  for (int i = 0; i < platform::FarbSchemaAnzahl(); ++i)
    for (int j = i + 1; j < platform::FarbSchemaAnzahl(); ++j) {
      const auto& a = platform::FarbSchemaNr(i);
      const auto& b = platform::FarbSchemaNr(j);
      // Two schemes count as distinct when at least one of these three attributes differs.
      EXPECT_TRUE(a.leiste != b.leiste || a.menue != b.menue || a.info != b.info) << i << j;
      EXPECT_STRNE(a.name, b.name);
    }
}

struct PaletteFall {
  const char* name;
  std::vector<uint16_t> tasten;
  int schema;
};

TEST_F(Dialogs, PaletteChoosesTheSchemeAndRedrawsTheBarInIt) {
  const int n = platform::FarbSchemaAnzahl();
  const PaletteFall faelle[] = {
      {"down and Enter", {T_RUNTER, T_ENTER}, 1},
      {"up wraps to the last", {T_HOCH, T_ENTER}, n - 1},
      {"end and Enter", {T_ENDE, T_ENTER}, n - 1},
      {"Escape keeps the scheme", {T_RUNTER, T_RUNTER, T_ESC}, 0},
  };
  for (const PaletteFall& f : faelle) {
    SCOPED_TRACE(f.name);
    // Each case starts from scheme 0. Otherwise the scheme chosen by the case before would be the
    // starting point, and one step down would no longer give 1.
    DlgOptionen() = DlgStandardOptionen();
    MnuEntfernen(0);
    testing::MusterSchirm();
    MnuEinrichten(0, kMenue);
    MnuAktivieren(0);
    auto text = TextDump();
    std::vector<EVENT> events;
    for (uint16_t k : f.tasten) events.push_back(Taste(k));
    // No Escape is added here, because every key list already ends with Enter or Escape, which
    // closes the palette.
    Skript::Start(events);
    DlgFarbPalette();
    EXPECT_EQ(f.schema, DlgOptionen().farbschema);
    const platform::FarbSchema& s = platform::FarbSchemaNr(f.schema);
    EXPECT_EQ(s.leiste, AttributBei(2, 0));
    EXPECT_EQ(s.leiste_taste, AttributBei(1, 0));
    EXPECT_EQ(s.info, MnuInfoAttribut());
    // Everything but the bar is as it was.
    auto nachher = TextDump();
    for (int r = 1; r < 25; ++r) EXPECT_EQ(text[r], nachher[r]) << r;
  }
}

TEST_F(Dialogs, PaletteShowsTheBarInTheSchemeUnderTheCursor) {
  MnuEinrichten(0, kMenue);
  MnuAktivieren(0);
  Skript::Start({Taste(T_RUNTER), Taste(T_RUNTER), Taste(T_ESC)});
  DlgFarbPalette();
  ASSERT_EQ(3u, Skript::schirme.size());
  // The screen kept at the third read shows the state after two moves.
  EXPECT_EQ(0, DlgOptionen().farbschema);
  const auto& schirm = Skript::schirme[2];
  EXPECT_NE(std::string::npos, schirm[6].find(" Farbpalette "));
  // A window 18 columns wide is centred from column (80 - 18) / 2 = 31, and the pointer stands one
  // column further in. The title is in row 6 and the schemes follow from row 7, so the third is in
  // row 9.
  EXPECT_EQ(static_cast<char>(0x10), schirm[9][(80 - 18) / 2 + 1]);  // pointer at the third scheme
}

}  // namespace
}  // namespace kalmo
