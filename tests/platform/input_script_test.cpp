/*
 * Checks scripted keyboard and mouse input: reading key names, turning script text into commands,
 * and playing those commands. SkriptLesen makes a list of SkriptBefehl from UTF-8 text, the
 * fixture hands that list to a SkriptAbspieler, and its steps put events into the shared input
 * queue, where the tests pick them up. The clock is a number passed to each step, so no test
 * really waits. Queue, text screen and abort text are shared by the tests, which is why the
 * fixture resets them before each one.
 */
#include "platform/display/input_script.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/display/input_events.h"
#include "platform/display/key_codes.h"
#include "platform/display/text_screen.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/menu/text_video.h"

namespace kalmo::platform {
namespace {

// Script files are UTF-8; narrow literals are CP437.
const char* U8(const char8_t* s) {
  // From C++20 on a u8 literal consists of char8_t and does not convert to const char*; the cast
  // changes the type and leaves the bytes alone.
  return reinterpret_cast<const char*>(s);
}

struct NamensFall {
  const char* name;
  int code;
  unsigned mods;
};

TEST(InputScript, KeyNames) {
  // Keys without a character have 256 plus the PC scan code: F1 is 256 + 59 = 315, Alt+x is 256 +
  // 45 = 301. Ctrl with a letter gives its place in the alphabet, so Ctrl+c is 3.
  const NamensFall faelle[] = {
      {"a", 'a', 0},
      {"1", '1', 0},
      {"#", '#', 0},
      {U8(u8"ä"), 0x84, 0},
      {"F1", 315, 0},
      {"f12", 390, 0},
      {"Esc", 27, 0},
      {"Enter", 13, 0},
      {"Tab", 9, 0},
      {"Backspace", 8, 0},
      {"Space", 32, 0},
      {"Up", 328, 0},
      {"Down", 336, 0},
      {"Left", 331, 0},
      {"Right", 333, 0},
      {"Home", 327, 0},
      {"End", 335, 0},
      {"PgUp", 329, 0},
      {"PgDn", 337, 0},
      {"Ins", 338, 0},
      {"Del", 339, 0},
      {"Shift+F1", 340, MOD_SHIFT},
      {"Ctrl+F1", 350, MOD_CTRL},
      {"Alt+F1", 360, MOD_ALT},
      {"Ctrl+PgUp", 388, MOD_CTRL},
      {"Ctrl+PgDn", 374, MOD_CTRL},
      {"Alt+x", 301, MOD_ALT},
      {"Ctrl+c", 3, MOD_CTRL},
      {"Shift+Tab", 271, MOD_SHIFT},
      {"Ctrl+Alt+Del", 419, MOD_CTRL | MOD_ALT},
  };
  for (const NamensFall& f : faelle) {
    SkriptTaste t;
    ASSERT_TRUE(TastenNameLesen(f.name, &t)) << f.name;
    EXPECT_EQ(f.code, t.code) << f.name;
    EXPECT_EQ(f.mods, t.mods) << f.name;
  }
  // Refused are unknown, out-of-range and unfinished names, a character CP437 lacks, and
  // combinations without a code such as Ctrl+. and Alt+ä.
  for (const char* falsch :
       {"", "F13", "F0", "Escape", "ab", "Ctrl+", "Hyper+a", U8(u8"Alt+ä"), U8(u8"中"), "Ctrl+."}) {
    SkriptTaste t;
    EXPECT_FALSE(TastenNameLesen(falsch, &t)) << falsch;
  }
}

TEST(InputScript, ReadsEveryCommand) {
  const char* text =
      U8(u8"# a comment\n"
         "key Alt+x\r\n"
         "text Grüße 1\n"
         "\n"
         "wait 250\n"
         "waittext Mit [Alt] oder [F10] 3000\n"
         "waittext Menü\n"
         "mouse 10 24\n"
         "press both\n"
         "release\n"
         "screenshot bild.png\n"
         "textshot text.txt\n");
  std::vector<SkriptBefehl> b;
  std::string fehler;
  ASSERT_TRUE(SkriptLesen(text, &b, &fehler)) << fehler;
  ASSERT_EQ(10u, b.size());
  EXPECT_EQ(SkriptBefehl::Taste, b[0].art);
  EXPECT_EQ(2, b[0].zeile);
  EXPECT_EQ(301, b[0].tasten.at(0).code);
  EXPECT_EQ(SkriptBefehl::Text, b[1].art);
  std::string getippt;
  for (const SkriptTaste& t : b[1].tasten) getippt += static_cast<char>(t.code);
  EXPECT_EQ("Grüße 1", getippt);  // CP437
  EXPECT_EQ(SkriptBefehl::Warten, b[2].art);
  EXPECT_EQ(250u, b[2].ms);
  EXPECT_EQ(SkriptBefehl::WarteText, b[3].art);
  // A number at the end of waittext is the time limit, and the words before it, inner blanks
  // included, are the text. Without a number the default limit applies.
  EXPECT_EQ("Mit [Alt] oder [F10]", b[3].text);
  EXPECT_EQ(3000u, b[3].ms);
  EXPECT_EQ("Menü", b[4].text);
  EXPECT_EQ(SKRIPT_WARTETEXT_GRENZE_MS, b[4].ms);
  EXPECT_EQ(SkriptBefehl::Maus, b[5].art);
  EXPECT_EQ(10, b[5].x);
  EXPECT_EQ(24, b[5].y);
  EXPECT_EQ(3, b[6].knoepfe);
  EXPECT_EQ(SkriptBefehl::Loslassen, b[7].art);
  EXPECT_EQ(SkriptBefehl::Bildschirmfoto, b[8].art);
  EXPECT_EQ("bild.png", b[8].text);
  EXPECT_EQ(SkriptBefehl::Textfoto, b[9].art);
  EXPECT_EQ(12, b[9].zeile);
}

struct FehlerFall {
  const char* zeile;
  const char* erwartet;
};

TEST(InputScript, BadLineIsAnErrorNamingTheLineAndNothingIsUsed) {
  const FehlerFall faelle[] = {
      {"klick 1 2", "unbekannter Befehl >klick<"},
      {"Key a", "unbekannter Befehl >Key<"},
      {"key Strg+a", "unbekannte Taste >Strg+a<"},
      {"key", "unbekannte Taste"},
      {"wait", "Wartezeit"},
      {"wait -5", "Wartezeit"},
      {"wait 1s", "Wartezeit"},
      {"waittext", "Text erwartet"},
      {"mouse 10", "Position"},
      {"mouse a b", "Position"},
      {"press middle", "left, right oder both"},
      {"release left", "release steht allein"},
      {"screenshot", "Dateiname"},
      {"text", "Text ohne Tasten"},
  };
  for (const FehlerFall& f : faelle) {
    // The bad line comes third, after a good command and a comment. So the message must count
    // comment lines, and the command already read must not be handed out.
    std::string text = std::string("key a\n# fine so far\n") + f.zeile + "\nkey b\n";
    std::vector<SkriptBefehl> b;
    std::string fehler;
    EXPECT_FALSE(SkriptLesen(text, &b, &fehler)) << f.zeile;
    EXPECT_TRUE(b.empty()) << f.zeile;
    EXPECT_NE(std::string::npos, fehler.find("Skript Zeile 3: ")) << fehler;
    EXPECT_NE(std::string::npos, fehler.find(f.erwartet)) << fehler;
  }
}

class ScriptPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    EingabeZuruecksetzen();
    SetzeGrafikModus(false);
    // waittext searches the text screen, so text left there by an earlier test could end a wait
    // too soon.
    VioSpza(' ', 7);
    abbruch_text.clear();
  }
  void TearDown() override { EingabeZuruecksetzen(); }

  // Starts the player at time 1000, so times in the tests are absolute: "wait 300" ends at 1300. A
  // failed ASSERT here leaves only Laden, not the calling test.
  void Laden(const char* text) {
    std::vector<SkriptBefehl> b;
    std::string fehler;
    ASSERT_TRUE(SkriptLesen(text, &b, &fehler)) << fehler;
    spieler.Starten(std::move(b), 1000);
  }

  // A static function has no fixture object to write to, hence the static abbruch_text.
  static void Abbruch(const char* text) { abbruch_text = text; }

  std::vector<EVENT> Holen() {
    std::vector<EVENT> v;
    EVENT e;
    while (EreignisHolen(&e)) v.push_back(e);
    return v;
  }

  SkriptAbspieler spieler;
  static std::string abbruch_text;
};
std::string ScriptPlayer::abbruch_text;

TEST_F(ScriptPlayer, NextLineWaitsUntilTheKeysAreTaken) {
  Laden("text ab\nkey F1\n");
  // Both keys go out in one step. The result is the time until the next step is due; 0 means that
  // lines remain and F1 only waits for the queue to be emptied.
  EXPECT_EQ(0, spieler.Schritt(1000, Abbruch));
  auto v = Holen();
  ASSERT_EQ(2u, v.size());
  EXPECT_EQ('a', v[0].wTaste);
  EXPECT_EQ('b', v[1].wTaste);
  // -1 says the script has ended, although its last key is still in the queue.
  EXPECT_EQ(-1, spieler.Schritt(1000, Abbruch));
  v = Holen();
  ASSERT_EQ(1u, v.size());
  EXPECT_EQ(EVT_TASTE, v[0].wArt);
  EXPECT_EQ(315, v[0].wTaste);
  EXPECT_FALSE(spieler.Laeuft());
}

TEST_F(ScriptPlayer, WaitHoldsTheFollowingLines) {
  Laden("wait 300\nkey x\n");
  EXPECT_EQ(300, spieler.Schritt(1000, Abbruch));
  // 1000 + 300 - 1200 leaves 100 ms; the step at exactly 1300 already goes on.
  EXPECT_EQ(100, spieler.Schritt(1200, Abbruch));
  EXPECT_FALSE(EreignisWartet());
  spieler.Schritt(1300, Abbruch);
  auto v = Holen();
  ASSERT_EQ(1u, v.size());
  EXPECT_EQ('x', v[0].wTaste);
}

TEST_F(ScriptPlayer, WaittextGoesOnOnceTheScreenShowsTheText) {
  Laden(U8(u8"waittext Menü fertig\nkey y\n"));
  EXPECT_GT(spieler.Schritt(1000, Abbruch), 0);
  // The screen holds CP437 while the script is UTF-8, so the ü matches only if the script text was
  // converted.
  VioSs(30, 12, "Menü fertig");
  spieler.Schritt(1500, Abbruch);
  auto v = Holen();
  ASSERT_EQ(1u, v.size());
  EXPECT_EQ('y', v[0].wTaste);
  EXPECT_TRUE(abbruch_text.empty());
}

TEST_F(ScriptPlayer, WaittextTimeOutCallsTheAbortWithTheText) {
  Laden("waittext Nirgends 500\nkey y\n");
  spieler.Schritt(1000, Abbruch);
  // The limit is 1000 + 500 = 1500: one millisecond earlier the player still waits. After the
  // abort function returns, the rest of the script is dropped and y is not sent.
  spieler.Schritt(1499, Abbruch);
  EXPECT_TRUE(abbruch_text.empty());
  EXPECT_EQ(-1, spieler.Schritt(1500, Abbruch));
  EXPECT_EQ("Skript: Text nicht gefunden >Nirgends<", abbruch_text);
  EXPECT_FALSE(EreignisWartet());
  EXPECT_FALSE(spieler.Laeuft());
}

TEST_F(ScriptPlayer, MouseLinesGiveMovementPressAndRelease) {
  Laden("mouse 5 6\npress left\npress right\nrelease\n");
  while (spieler.Laeuft()) spieler.Schritt(1000, Abbruch), Holen();
  Laden("mouse 7 8\npress both\nrelease\n");
  std::vector<uint16_t> arten;
  // The queue is emptied in each round, since the player may hold back the next line until the
  // events are taken.
  while (spieler.Laeuft()) {
    spieler.Schritt(1000, Abbruch);
    for (const EVENT& e : Holen()) arten.push_back(e.wArt);
  }
  // "press both" gives one combined event, not one for each button.
  EXPECT_EQ((std::vector<uint16_t>{EVT_MAUS_BEWEGT, EVT_BEIDE_GEDRUECKT, EVT_BEIDE_LOSGELASSEN}),
            arten);
  EXPECT_EQ(7, Maus().x);
  EXPECT_EQ(8, Maus().y);
}

}  // namespace
}  // namespace kalmo::platform
