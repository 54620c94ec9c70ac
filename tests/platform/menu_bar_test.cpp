/*
 * Drives the menu bar and its pull-downs with made-up events and compares screen, attributes and
 * the answer to the caller. Events take one of two ways: Folge hands them straight to
 * MnuEventVerarbeiten, or Skript supplies them to MnuEingabe, which keeps reading while the menu
 * runs. Row 24 explains the current entry, and the prefix T- for titles or I- for items tells the
 * tests where the selection stands. Menus, marks and screen are global, so SetUp rebuilds them,
 * and tests that run several cases may call it again in between.
 */
#include <gtest/gtest.h>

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
using testing::Maus;
using testing::Skript;
using testing::Taste;
using testing::TextDump;
using testing::ZeichenBei;
using testing::Zeile;

// Alt with a letter arrives as 256 plus the PC scan code of its key, so ALT_A is 286.
constexpr uint16_t ALT_A = 256 + 30;
constexpr uint16_t ALT_D = 256 + 32;
constexpr uint16_t ALT_H = 256 + 35;

// The first entry is the title, a TRENNER with id 0 is a separator line, and a null text ends the
// table. The # stands before the hot key letter and is not drawn.
const MNU_ITEM kAnzeigen[] = {{200, "#Anzeigen   ", "T-Anzeigen"},
                              {201, "#Kanäle", "I-Kanaele"},
                              {202, "#Zeit", "I-Zeit"},
                              {0, "TRENNER", nullptr},
                              {210, "#Ende <F3>", "I-Ende"},
                              {0, nullptr, nullptr}};
// The title shares its hot key A with kAnzeigen; the case that presses Alt+A twice depends on
// this.
const MNU_ITEM kAusgaben[] = {{300, "#Ausgaben   ", "T-Ausgaben"},
                              {301, "#Archiv", "I-Archiv"},
                              {302, "#Protokoll", "I-Protokoll"},
                              {0, nullptr, nullptr}};
// Piezograph already uses P, so Programm is reached by its second letter, r.
const MNU_ITEM kDaten[] = {{400, "#Daten von   ", "T-Daten"},
                           {401, "#Simulation", "I-Simulation"},
                           {402, "#Piezograph", "I-Piezograph"},
                           {405, "P#rogramm [Sim.exe]", "I-Programm"},
                           {0, nullptr, nullptr}};
const MNU_ITEM kHilfen[] = {{31000, "F1=#Hilfen", "T-Hilfen"},
                            {31001, "#Hilfe", "I-Hilfe"},
                            {31004, "#Farbpalette", "I-Farbpalette"},
                            {0, nullptr, nullptr}};

// Columns of the bar: a title's text starts one after its highlight.
constexpr int kSpalteAusgaben = 12;
// A title takes one blank plus its text with the trailing blanks: "Anzeigen   " has 11 characters,
// so the next title begins at 12, and "Ausgaben   " leads on to 24.
constexpr int kSpalteDaten = 24;

class MenuBar : public ::testing::Test {
 protected:
  void SetUp() override {
    // This call leaves no pull-down at all, so neither menus nor a running selection carry over
    // from an earlier test.
    MnuEntfernen(0);
    MnuSetSchatten(0, 0);
    DlgOptionen() = DlgStandardOptionen();
    // The screen is cleared before the bar is shown, because hiding the bar brings back what lay
    // under it: blanks in attribute 7.
    platform::RechteckFuellen(0, 0, 80, 25, ' ', 7);
    MnuEinrichten(0, kAnzeigen);
    MnuEinrichten(1, kAusgaben);
    MnuEinrichten(2, kDaten);
    MnuEinrichten(3, kHilfen);
    MnuAktivieren(0);
  }
  void TearDown() override {
    Skript::Ende();
    MnuEntfernen(0);
  }

  // Runs the events through the menu; the answer to the last one.
  static EVENT Folge(const std::vector<EVENT>& events, bool* fertig) {
    EVENT e{};
    *fertig = false;
    for (EVENT ev : events) {
      // The call may rewrite the event, so it works on a copy and the last copy is returned. An
      // Alt release, for example, can come back as EVT_KEIN.
      e = ev;
      *fertig = MnuEventVerarbeiten(&e);
    }
    return e;
  }

  // The explanation row without its margin and trailing blanks.
  static std::string Erklaerung() {
    std::string s = Zeile(24).substr(2);
    // In a blank row find_last_not_of gives npos, and npos + 1 is 0, so the result is an empty
    // string.
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
};

TEST_F(MenuBar, BarShowsTitlesWithHighlightedHotKeysAndHidesAgain) {
  std::string zeile = Zeile(0);
  EXPECT_EQ(" Anzeigen    Ausgaben    Daten von    F1=Hilfen", zeile.substr(0, 47));
  const platform::FarbSchema& f = platform::AktuellesFarbSchema();
  EXPECT_EQ(f.leiste_taste, AttributBei(1, 0));  // A of Anzeigen
  EXPECT_EQ(f.leiste, AttributBei(2, 0));
  EXPECT_EQ(f.leiste_taste, AttributBei(41, 0));  // H of F1=Hilfen
  EXPECT_EQ(f.leiste, AttributBei(38, 0));

  MnuDeaktivieren();
  EXPECT_FALSE(MnuLeisteSichtbar());
  EXPECT_EQ(std::string(80, ' '), Zeile(0));
  EXPECT_EQ(7, AttributBei(1, 0));
}

TEST_F(MenuBar, HidingBringsBackRowZeroAsItWas) {
  // The bar has to be hidden while the pattern is painted; otherwise the bar would lie over row 0
  // and hiding it would replace the pattern there.
  MnuDeaktivieren();
  testing::MusterSchirm();
  auto text = TextDump();
  auto attr = AttributDump();
  MnuAktivieren(0);
  MnuDeaktivieren();
  EXPECT_EQ(text, TextDump());
  EXPECT_EQ(attr, AttributDump());
}

struct OeffnenFall {
  const char* name;
  std::vector<EVENT> events;
  const char* erklaerung;  // what row 24 explains afterwards
  bool klappe_offen;
};

TEST_F(MenuBar, OpensByF10AltHotKeyAndMouse) {
  // F10 and Alt alone only select a title, while a hot key, a click or Enter opens its pull-down
  // on the first item. The second Alt+A moves on from Anzeigen to the next title with that letter.
  const OeffnenFall faelle[] = {
      {"F10", {Taste(T_F10)}, "T-Anzeigen", false},
      {"Alt alone",
       {testing::Art(EVT_ALT_GEDRUECKT), testing::Art(EVT_ALT_LOSGELASSEN)},
       "T-Anzeigen",
       false},
      {"Alt+D", {Taste(ALT_D)}, "I-Simulation", true},
      {"Alt+A twice reaches the second A title", {Taste(ALT_A), Taste(ALT_A)}, "I-Archiv", true},
      {"Alt+H", {Taste(ALT_H)}, "I-Hilfe", true},
      {"click on a title", {Maus(EVT_LINKS_GEDRUECKT, kSpalteDaten + 3, 0)}, "I-Simulation", true},
      {"F10 then Enter", {Taste(T_F10), Taste(T_ENTER)}, "I-Kanaele", true},
      {"F10 then hot key", {Taste(T_F10), Taste('d')}, "I-Simulation", true},
  };
  for (const OeffnenFall& f : faelle) {
    SCOPED_TRACE(f.name);
    // Each case ends by removing the menus, so the next one needs the tables and the bar set up
    // again.
    SetUp();
    bool fertig;
    Folge(f.events, &fertig);
    EXPECT_FALSE(fertig);
    EXPECT_TRUE(MnuLaeuft());
    EXPECT_EQ(f.erklaerung, Erklaerung());
    // An open pull-down has its top frame on row 1.
    EXPECT_EQ(f.klappe_offen,
              Zeile(1).find(static_cast<char>(platform::ZCH_OBEN_LINKS)) != std::string::npos);
    MnuEntfernen(0);
  }
}

// Releasing Alt opens the menu only if no key came since it was pressed. The x goes on to the
// caller unchanged, while the release is used up and comes back as EVT_KEIN.
TEST_F(MenuBar, AltWithAKeyInBetweenDoesNotOpen) {
  bool fertig;
  EVENT e = Folge({testing::Art(EVT_ALT_GEDRUECKT), Taste('x')}, &fertig);
  EXPECT_TRUE(fertig);
  EXPECT_EQ(EVT_TASTE, e.wArt);
  EXPECT_EQ('x', e.wTaste);
  e = Folge({testing::Art(EVT_ALT_LOSGELASSEN)}, &fertig);
  EXPECT_TRUE(fertig);
  EXPECT_EQ(EVT_KEIN, e.wArt);
  EXPECT_FALSE(MnuLaeuft());
}

TEST_F(MenuBar, CursorKeysMoveOverItemsAndTitles) {
  struct Schritt {
    uint16_t taste;
    const char* erklaerung;
  };
  // Each step starts where the last one ended. On the bar, Left from the first title wraps to the
  // last; with a pull-down open, Left and Right open the neighbour on its first item, so Right
  // from I-Ende leads to I-Archiv.
  const Schritt schritte[] = {
      {T_F10, "T-Anzeigen"},   {T_RECHTS, "T-Ausgaben"}, {T_LINKS, "T-Anzeigen"},
      {T_LINKS, "T-Hilfen"},   {T_RECHTS, "T-Anzeigen"}, {T_RUNTER, "I-Kanaele"},
      {T_RUNTER, "I-Zeit"},    {T_RUNTER, "I-Ende"},  // the separator is skipped
      {T_RUNTER, "I-Kanaele"},                        // and the end wraps
      {T_HOCH, "I-Ende"},      {T_POS1, "I-Kanaele"},    {T_ENDE, "I-Ende"},
      {T_RECHTS, "I-Archiv"},  {T_LINKS, "I-Kanaele"},   {T_LINKS, "I-Hilfe"},
  };
  for (const Schritt& s : schritte) {
    EVENT e = Taste(s.taste);
    EXPECT_FALSE(MnuEventVerarbeiten(&e)) << s.taste;
    EXPECT_EQ(s.erklaerung, Erklaerung()) << s.taste;
  }
}

TEST_F(MenuBar, SelectedItemIsDrawnInTheSelectionColour) {
  EVENT e = Taste(ALT_A);
  MnuEventVerarbeiten(&e);
  const platform::FarbSchema& f = platform::AktuellesFarbSchema();
  // The frame takes row 1 and column 0, so the first item is on row 2 with its text from column 4.
  // CP437 has one byte for each character, so six bytes are the six columns of "Kanäle".
  EXPECT_EQ("Kanäle", Zeile(2).substr(4, 6));
  EXPECT_EQ(f.menue_wahl_taste, AttributBei(4, 2));
  EXPECT_EQ(f.menue_wahl, AttributBei(5, 2));
  EXPECT_EQ(f.menue_taste, AttributBei(4, 3));
  EXPECT_EQ(f.menue, AttributBei(5, 3));
  // The separator row joins the frame.
  EXPECT_EQ(platform::ZCH_T_LINKS, ZeichenBei(0, 4));
  EXPECT_EQ(platform::ZCH_WAAGRECHT, ZeichenBei(5, 4));
}

// A chosen item comes back as EVT_TASTE with wTaste 0 and its id in wOption. Leaving the menu
// gives EVT_KEIN, and a key the menu does not want keeps its code with wOption 0.
struct WahlFall {
  const char* name;
  std::vector<EVENT> events;
  uint16_t art;
  uint16_t taste;
  uint16_t option;
};

TEST_F(MenuBar, ChoosingAndLeavingAnswerTheCaller) {
  // In the click case row 3 holds the second item, 302, as row 2 holds 301. The button release at
  // 0, 0 before it must not close the pull-down, but in the drag case a release over an item
  // chooses it.
  const WahlFall faelle[] = {
      {"Enter on the first item",
       {Taste(T_F10), Taste(T_RUNTER), Taste(T_ENTER)},
       EVT_TASTE,
       0,
       201},
      {"Enter after moving", {Taste(ALT_A), Taste(T_RUNTER), Taste(T_ENTER)}, EVT_TASTE, 0, 202},
      {"hot key of an item", {Taste(ALT_D), Taste('r')}, EVT_TASTE, 0, 405},
      {"hot key in capitals", {Taste(ALT_D), Taste('P')}, EVT_TASTE, 0, 402},
      {"click on an item",
       {Maus(EVT_LINKS_GEDRUECKT, kSpalteAusgaben + 3, 0), Maus(EVT_LINKS_LOSGELASSEN, 0, 0),
        Maus(EVT_LINKS_GEDRUECKT, kSpalteAusgaben + 5, 3),
        Maus(EVT_LINKS_LOSGELASSEN, kSpalteAusgaben + 5, 3)},
       EVT_TASTE,
       0,
       302},
      {"drag from the title to an item",
       {Maus(EVT_LINKS_GEDRUECKT, kSpalteAusgaben + 3, 0),
        Maus(EVT_MAUS_BEWEGT, kSpalteAusgaben + 4, 2),
        Maus(EVT_LINKS_LOSGELASSEN, kSpalteAusgaben + 4, 2)},
       EVT_TASTE,
       0,
       301},
      {"Escape in a pull-down", {Taste(ALT_D), Taste(T_RUNTER), Taste(T_ESC)}, EVT_KEIN, 0, 0},
      {"Escape on the bar", {Taste(T_F10), Taste(T_ESC)}, EVT_KEIN, 0, 0},
      {"F10 again", {Taste(T_F10), Taste(T_F10)}, EVT_KEIN, 0, 0},
      {"Alt alone again",
       {Taste(ALT_D), testing::Art(EVT_ALT_GEDRUECKT), testing::Art(EVT_ALT_LOSGELASSEN)},
       EVT_KEIN,
       0,
       0},
      {"click outside", {Taste(ALT_D), Maus(EVT_LINKS_GEDRUECKT, 70, 15)}, EVT_KEIN, 0, 0},
      {"a key outside the menu", {Taste('q')}, EVT_TASTE, 'q', 0},
      {"Alt+X is no title", {Taste(T_ALT_X)}, EVT_TASTE, T_ALT_X, 0},
  };
  for (const WahlFall& f : faelle) {
    SCOPED_TRACE(f.name);
    // The first event goes in by the reader, the rest follow while the menu runs.
    Skript::Start(f.events);
    EVENT e{};
    // No item has this id, so a wOption that MnuEingabe fails to set shows up, also where 0 is
    // expected.
    e.wOption = 999;
    MnuEingabe(&e);
    EXPECT_EQ(f.art, e.wArt);
    EXPECT_EQ(f.taste, e.wTaste);
    EXPECT_EQ(f.option, e.wOption);
    EXPECT_FALSE(MnuLaeuft());
    // All events must have been read, and no more: a menu that answered too early would leave some
    // over.
    EXPECT_EQ(f.events.size(), static_cast<size_t>(Skript::lesungen));
  }
}

// Lies outside the test because the idle function is a lambda without captures.
int leerlaeufe = 0;

// The caller's idle work (the clock) goes on while a pull-down is open.
TEST_F(MenuBar, IdleWorkRunsWhileAPullDownIsOpen) {
  leerlaeufe = 0;
  MnuLeerlaufSetzen([] { ++leerlaeufe; });
  // Three empty polls while the pull-down is open must give three idle calls.
  Skript::Start({Taste(ALT_D), testing::Art(EVT_KEIN), testing::Art(EVT_KEIN),
                 testing::Art(EVT_KEIN), Taste(T_ESC), Taste(T_ESC)});
  EVENT e{};
  MnuEingabe(&e);
  // The idle function is global and would otherwise go on running in later tests.
  MnuLeerlaufSetzen(nullptr);
  EXPECT_FALSE(MnuLaeuft());
  EXPECT_EQ(3, leerlaeufe);
}

// With no menu running MnuEingabe does not wait for a key: one empty read is enough for it to
// return.
TEST_F(MenuBar, EmptyPollComesBackAsNothing) {
  Skript::Start({testing::Art(EVT_KEIN)});
  EVENT e{};
  MnuEingabe(&e);
  EXPECT_EQ(EVT_KEIN, e.wArt);
  EXPECT_EQ(0, e.wOption);
  EXPECT_EQ(1, Skript::lesungen);
}

struct F1Fall {
  const char* name;
  std::vector<EVENT> events;
  bool laeuft;  // the menu still runs with the help pull-down open
};

// F1 opens the help pull-down only from the help title or inside that pull-down. Anywhere else it
// closes a running menu and reaches the caller as a plain key.
TEST_F(MenuBar, F1OpensTheHelpPullDownOnlyWhileItIsCurrent) {
  const F1Fall faelle[] = {
      {"menu closed", {Taste(T_F1)}, false},
      {"another title current", {Taste(T_F10), Taste(T_F1)}, false},
      {"another pull-down open", {Taste(ALT_D), Taste(T_F1)}, false},
      {"help title current", {Taste(T_F10), Taste(T_LINKS), Taste(T_F1)}, true},
      {"help pull-down open", {Taste(ALT_H), Taste(T_RUNTER), Taste(T_F1)}, true},
  };
  for (const F1Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    bool fertig;
    EVENT e = Folge(f.events, &fertig);
    EXPECT_EQ(f.laeuft, MnuLaeuft());
    if (f.laeuft) {
      EXPECT_FALSE(fertig);
      // rfind with start 0 can match only at the beginning, so this asks whether an item, not a
      // title, is being explained.
      EXPECT_EQ(0, Erklaerung().rfind("I-", 0));
      EXPECT_EQ(std::string::npos, Erklaerung().find("T-"));
    } else {
      EXPECT_TRUE(fertig);
      EXPECT_EQ(EVT_TASTE, e.wArt);
      EXPECT_EQ(T_F1, e.wTaste);
      EXPECT_EQ(0, e.wOption);
    }
    MnuEntfernen(0);
    SetUp();
  }
}

TEST_F(MenuBar, CheckMarksAreDrawnAsTheStoreHoldsThem) {
  MnuMarker(202, MNU_SETZEN);
  EVENT e = Taste(ALT_A);
  MnuEventVerarbeiten(&e);
  EXPECT_EQ(' ', ZeichenBei(2, 2));                  // 201
  EXPECT_EQ(platform::ZCH_HAKEN, ZeichenBei(2, 3));  // 202
  EXPECT_EQ(' ', ZeichenBei(2, 5));                  // 210
  e = Taste(T_ESC);
  MnuEventVerarbeiten(&e);

  // Toggling clears 202, which was set, and sets 201, which was not. The pull-down is closed
  // meanwhile, so opening it again must draw the new marks.
  MnuMarker(202, MNU_UMSCHALTEN);
  MnuMarker(201, MNU_UMSCHALTEN);
  e = Taste(ALT_A);
  MnuEventVerarbeiten(&e);
  EXPECT_EQ(platform::ZCH_HAKEN, ZeichenBei(2, 2));
  EXPECT_EQ(' ', ZeichenBei(2, 3));
}

TEST_F(MenuBar, ScreenUnderTheMenuComesBackWhenItCloses) {
  MnuDeaktivieren();
  testing::MusterSchirm();
  MnuAktivieren(0);
  // With the shadow on, the cells darkened beside and below a pull-down have to be restored as
  // well, not only those under its frame.
  MnuSetSchatten(0, 1);
  platform::TextSchirm().cursor_sichtbar = true;
  auto text = TextDump();
  auto attr = AttributDump();
  // The four ways end the menu by Escape, by choosing an item, by F1 and by a click outside. They
  // share one screen, so leftovers of one way would also fail the next.
  const std::vector<EVENT> wege[] = {
      {Taste(ALT_A), Taste(T_RECHTS), Taste(T_RECHTS), Taste(T_ESC)},
      {Taste(ALT_D), Taste(T_RUNTER), Taste(T_ENTER)},
      {Taste(T_F10), Taste(T_RUNTER), Taste(T_RECHTS), Taste(T_F1)},
      {Maus(EVT_LINKS_GEDRUECKT, kSpalteDaten + 2, 0), Maus(EVT_LINKS_GEDRUECKT, 79, 23)},
  };
  for (const auto& weg : wege) {
    bool fertig;
    Folge(weg, &fertig);
    EXPECT_TRUE(fertig);
    EXPECT_EQ(text, TextDump());
    EXPECT_EQ(attr, AttributDump());
    EXPECT_TRUE(platform::TextSchirm().cursor_sichtbar);
  }
}

TEST_F(MenuBar, ShadowDarkensTheCellsBesideAndBelowThePullDown) {
  MnuSetSchatten(0, 1);
  EVENT e = Taste(ALT_A);
  MnuEventVerarbeiten(&e);
  // The pull-down of "#Anzeigen": columns 0 to 14, rows 1 to 6.
  EXPECT_EQ(platform::ZCH_OBEN_RECHTS, ZeichenBei(14, 1));
  EXPECT_EQ(7, AttributBei(15, 1));
  // The shadow is two columns wide and begins one row below the top frame: columns 15 and 16, rows
  // 2 to 7. The row under the frame is dark from column 2 on, so column 1 keeps attribute 7.
  for (int zeile = 2; zeile <= 7; ++zeile) {
    EXPECT_EQ(platform::ATTR_SCHATTEN, AttributBei(15, zeile)) << zeile;
    EXPECT_EQ(platform::ATTR_SCHATTEN, AttributBei(16, zeile)) << zeile;
  }
  EXPECT_EQ(platform::ATTR_SCHATTEN, AttributBei(2, 7));
  EXPECT_EQ(7, AttributBei(1, 7));
  EXPECT_EQ(' ', ZeichenBei(15, 3));  // the character stays
}

TEST_F(MenuBar, HiddenOrRemovedBarPassesEveryEventOn) {
  MnuDeaktivieren();
  bool fertig;
  EVENT e = Folge({Taste(T_F10)}, &fertig);
  EXPECT_TRUE(fertig);
  EXPECT_EQ(T_F10, e.wTaste);
  EXPECT_FALSE(MnuLaeuft());

  MnuAktivieren(0);
  // Unlike the hidden bar, a removed one has no tables left, so even the hot key of a former title
  // goes to the caller.
  MnuEntfernen(0);
  EXPECT_EQ(0, MnuAnzahl());
  e = Folge({Taste(ALT_A)}, &fertig);
  EXPECT_TRUE(fertig);
  EXPECT_EQ(ALT_A, e.wTaste);
}

TEST_F(MenuBar, HidingWhileTheMenuRunsClosesItFirst) {
  auto text = TextDump();
  EVENT e = Taste(ALT_D);
  MnuEventVerarbeiten(&e);
  MnuDeaktivieren();
  EXPECT_FALSE(MnuLaeuft());
  // The dump was taken with the bar visible; hiding it blanks row 0, and the pull-down must leave
  // nothing behind in the other rows.
  text[0] = std::string(80, ' ');
  EXPECT_EQ(text, TextDump());
}

TEST_F(MenuBar, PullDownNearTheRightEdgeMovesLeft) {
  // The store hands back the address of the table it was given, and TearDown removes the menus
  // after this body has ended, so the table must outlive it.
  static const MNU_ITEM kLang[] = {{500, "#Weit rechts", "T-Lang"},
                                   {501, "#Ein ziemlich langer Eintrag der Liste", "I-Lang"},
                                   {0, nullptr, nullptr}};
  // The extra titles push kLang to column 77: the first help title begins at 37, and four titles
  // of 10 columns follow each other. Its pull-down is far wider than the rest of the row and must
  // end at column 79.
  for (int n = 4; n < 7; ++n) MnuEinrichten(n, kHilfen);
  MnuEinrichten(7, kLang);
  MnuAktivieren(0);
  EVENT e = Taste(256 + 17);  // Alt+W
  MnuEventVerarbeiten(&e);
  EXPECT_EQ("I-Lang", Erklaerung());
  std::string zeile1 = Zeile(1);
  EXPECT_EQ(static_cast<char>(platform::ZCH_OBEN_RECHTS), zeile1[79]);
  EXPECT_NE(std::string::npos, Zeile(2).find("Ein ziemlich langer Eintrag der Liste"));
}

}  // namespace
}  // namespace kalmo
