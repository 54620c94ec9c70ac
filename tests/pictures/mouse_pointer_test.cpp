// The pointer over the pictures by pixels, and the value field under it.
#include "pictures/mouse_pointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/graphics_test_support.h"
#include "cycle/value_output.h"
#include "model/options.h"
#include "model/tables.h"
#include "platform/display/input_events.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/graphics/graphics_mode.h"
#include "platform/graphics/graphics_mouse.h"
#include "platform/graphics/graphics_screen.h"
#include "startup/table_allocation.h"

namespace kalmo {
namespace {

using testing::ArbeitsOrdner;

// The arrow over a screen: '.' the screen is kept, 'o' the rim (colour 0),
// '#' the arrow in the highest colour bits.
const char* const kPfeil[16] = {
    ".oo.............", ".o#o............", ".o##o...........", ".o###o..........",
    ".o####o.........", ".o#####o........", ".o######o.......", ".o#######o......",
    ".o########o.....", ".o#####ooooo....", ".o##o##o........", ".o#o.o##o.......",
    ".oo..o##........", ".....oo##.......", "......o##.......", ".......oo.......",
};

struct Treiber {
  const char* name;
  int farben;
  int klasse;
  uint8_t voll;  // the colour the cursor mask sets
};
void PrintTo(const Treiber& t, std::ostream* os) {
  *os << t.name;
}

class MausZeiger : public ::testing::TestWithParam<Treiber> {
 protected:
  void SetUp() override {
    kalmo::Test = TEST_MAUS;
    platform::EingabeZuruecksetzen();
    testing::TreiberInstallieren(64, 48, GetParam().farben, GetParam().klasse);
    grafikan();
    MusterMalen(0);
  }
  void TearDown() override {
    MausZeigerAbmelden();
    grafikaus();
    platform::EingabeZuruecksetzen();
    kalmo::Test = 0;
  }

  // A screen where every pixel differs from its neighbours and none is 0.
  static void MusterMalen(int versatz) {
    auto& s = platform::GrafikSchirm();
    for (int y = 0; y < s.hoehe; ++y)
      for (int x = 0; x < s.breite; ++x)
        s.At(x, y) = static_cast<uint8_t>((x * 7 + y * 3 + versatz) % 15 + 1);
  }
  static std::vector<uint8_t> Schirm() { return platform::GrafikSchirm().pixel; }

  // Every pixel as in `vorher`, except the arrow at device (x, y).
  static void PfeilDort(const std::vector<uint8_t>& vorher, int px, int py, uint8_t voll) {
    auto& s = platform::GrafikSchirm();
    for (int y = 0; y < s.hoehe; ++y) {
      for (int x = 0; x < s.breite; ++x) {
        const size_t i = static_cast<size_t>(y) * s.breite + x;
        uint8_t soll = vorher[i];
        if (x >= px && x < px + 16 && y >= py && y < py + 16) {
          const char c = kPfeil[y - py][x - px];
          soll = c == '.' ? vorher[i] : c == 'o' ? 0 : voll;
        }
        ASSERT_EQ(soll, s.pixel[i]) << "pixel " << x << "," << y;
      }
    }
  }
  ArbeitsOrdner ordner_;
};

TEST_P(MausZeiger, ShownArrowSitsAtThePointerAndHidingRestoresEveryPixel) {
  const auto vorher = Schirm();
  installieremaus_ext();
  EXPECT_EQ(vorher, Schirm()) << "installing draws nothing";
  EXPECT_EQ(31, maus_altx);
  EXPECT_EQ(23, maus_alty);
  zeigemaus_ext();
  EXPECT_EQ(1, maus_sichtbar);
  PfeilDort(vorher, 31, 23, GetParam().voll);
  zeigemaus_ext();  // already drawn: nothing changes
  PfeilDort(vorher, 31, 23, GetParam().voll);
  versteckemaus_ext();
  EXPECT_EQ(0, maus_sichtbar);
  EXPECT_EQ(vorher, Schirm());
}

TEST_P(MausZeiger, MovementMovesTheArrowAndLeavesTheOldPlaceAsItWas) {
  const auto vorher = Schirm();
  installieremaus_ext();
  zeigemaus_ext();
  platform::MeldeMausPosition(5, 7);
  PfeilDort(vorher, 5, 7, GetParam().voll);
  platform::MeldeMausPosition(40, 30);  // the arrow reaches past the edges
  PfeilDort(vorher, 40, 30, GetParam().voll);
  platform::MeldeMausPosition(63, 47);
  versteckemaus_ext();
  EXPECT_EQ(vorher, Schirm());
}

TEST_P(MausZeiger, HiddenPointerFollowsTheMouseAndShowsWhereItWasLastMoved) {
  const auto vorher = Schirm();
  installieremaus_ext();
  zeigemaus_ext();
  // F4: hidden, then the mouse is off; F5: on, then shown.
  versteckemaus_ext();
  kalmo::Test &= ~TEST_MAUS;
  platform::MeldeMausPosition(10, 12);
  zeigemaus_ext();
  EXPECT_EQ(vorher, Schirm()) << "the mouse is off";
  kalmo::Test |= TEST_MAUS;
  zeigemaus_ext();
  PfeilDort(vorher, 10, 12, GetParam().voll);
}

TEST_P(MausZeiger, MovementWhileTheHandlerIsAtWorkIsDropped) {
  installieremaus_ext();
  zeigemaus_ext();
  const auto mit_pfeil = Schirm();
  maus_eventon = 1;
  event1handle(3, 4);
  maus_eventon = 0;
  EXPECT_EQ(31, maus_altx);
  EXPECT_EQ(23, maus_alty);
  EXPECT_EQ(mit_pfeil, Schirm());
}

TEST_P(MausZeiger, NewPictureGetsThePointerAndKeepsItsOwnPixels) {
  installieremaus_ext();
  zeigemaus_ext();
  // The next picture is loaded over the screen with the pointer on it.
  MusterMalen(5);
  const auto neues_bild = Schirm();
  installieremaus_ext();
  zeigemaus_ext();
  PfeilDort(neues_bild, 31, 23, GetParam().voll);
  versteckemaus_ext();
  EXPECT_EQ(neues_bild, Schirm());
}

TEST_P(MausZeiger, NothingIsDrawnBeforeTheInstallationOrAfterThePhase) {
  const auto vorher = Schirm();
  zeigemaus_ext();
  EXPECT_EQ(vorher, Schirm());
  installieremaus_ext();
  MausZeigerAbmelden();
  zeigemaus_ext();
  platform::MeldeMausPosition(3, 3);
  EXPECT_EQ(vorher, Schirm());
  EXPECT_EQ(0, maus_sichtbar);
}

// Texts are drawn in field coordinates with the pointer out of the way, so a
// text drawn under the pointer and a pointer moved over a text and away leave
// exactly the text, at the place it has without any pointer.
TEST_P(MausZeiger, TextUnderThePointerLandsAsWithoutPointer) {
  struct Fall {
    const char* name;
    bool text_zuerst;
  };
  for (const Fall& f :
       {Fall{"text, then pointer over it", true}, Fall{"pointer, then text under it", false}}) {
    SCOPED_TRACE(f.name);
    MusterMalen(0);
    setzezeichenparameter(1, 2);
    setzezeichendarstellung(1, 0);
    gprintf(20, 20, "12.5");
    const auto nur_text = Schirm();
    MusterMalen(0);

    installieremaus_ext();
    zeigemaus_ext();
    if (f.text_zuerst) gprintf(20, 20, "12.5");
    platform::MeldeMausPosition(22, 22);
    if (!f.text_zuerst) gprintf(20, 20, "12.5");
    platform::MeldeMausPosition(0, 0);
    versteckemaus_ext();
    EXPECT_EQ(nur_text, Schirm());
    MausZeigerAbmelden();
  }
}

// A drawing pass takes the pointer off once: the texts of the pass land
// with the pointer away, and at the pass's end the arrow is back over them.
TEST_P(MausZeiger, DrawingPassTakesThePointerOffOnceAndPutsItBack) {
  setzezeichenparameter(1, 2);
  setzezeichendarstellung(1, 0);
  const auto muster = Schirm();
  gprintf(20, 20, "12.5");
  gprintf(20, 30, "7.0");
  const auto nur_text = Schirm();
  MusterMalen(0);

  installieremaus_ext();
  zeigemaus_ext();
  platform::MeldeMausPosition(22, 22);
  {
    ZeigerAusserSicht pass;
    EXPECT_EQ(muster, Schirm());
    gprintf(20, 20, "12.5");
    {
      ZeigerAusserSicht innen;
      gprintf(20, 30, "7.0");
    }
    EXPECT_EQ(nur_text, Schirm());  // neither text nor the inner pass showed it
  }
  PfeilDort(nur_text, 22, 22, GetParam().voll);
  versteckemaus_ext();
  EXPECT_EQ(nur_text, Schirm());
}

INSTANTIATE_TEST_SUITE_P(Klassen, MausZeiger,
                         ::testing::Values(Treiber{"vierEbenen", 16, 6, 15},
                                           Treiber{"einByteJePixel", 256, 8, 255}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MausZeigerTreiber, BelowClassSixTheDriverDrawsThePointer) {
  ArbeitsOrdner ordner;
  kalmo::Test = TEST_MAUS;
  testing::TreiberInstallieren(64, 48, 16, 4);
  grafikan();
  testing::SchirmFuellen(3);
  installieremaus_ext();
  zeigemaus_ext();
  EXPECT_TRUE(platform::Maus().grafik_zeiger);
  platform::MeldeMausPosition(10, 10);
  EXPECT_EQ(64 * 48, testing::PixelAnzahl(3)) << "the screen itself is not drawn on";
  versteckemaus_ext();
  EXPECT_FALSE(platform::Maus().grafik_zeiger);
  MausZeigerAbmelden();
  grafikaus();
  platform::EingabeZuruecksetzen();
  kalmo::Test = 0;
}

TEST(VergleicheMausKoo, FieldBoxReachesFiftyFiveRightFourDownThirteenUp) {
  struct Fall {
    int mx, my;
    int treffer;
  };
  // The field at (100, 200).
  const Fall faelle[] = {
      {100, 200, 1}, {155, 200, 1}, {100, 196, 1}, {100, 213, 1}, {155, 213, 1},
      {99, 200, 0},  {156, 200, 0}, {100, 195, 0}, {100, 214, 0}, {156, 214, 0},
  };
  for (const Fall& f : faelle)
    EXPECT_EQ(f.treffer, VergleicheMausKoo(f.mx, f.my, 100, 200)) << f.mx << "," << f.my;
}

class MausKanalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kalmo::Test = TEST_MAUS;
    platform::EingabeZuruecksetzen();
    testing::TreiberInstallieren(640, 480, 16, 6);
    grafikan();
    SpeicherAlloc();
    SpeicherInit();
    Feld(3, 100, 200, 33);
    Feld(7, 120, 205, 77);  // overlaps entry 3
  }
  void TearDown() override {
    SpeicherFree();
    grafikaus();
    platform::EingabeZuruecksetzen();
    kalmo::Test = 0;
  }
  static void Feld(int j, int x, int y, int kanal) {
    Koo[2]->x[j] = static_cast<int16_t>(x);
    Koo[2]->y[j] = static_cast<int16_t>(y);
    Koo[2]->Kanal[j] = static_cast<int16_t>(kanal);
  }
  // The pointer over the field point (x, y) with the buttons.
  static void Zeiger(int x, int y, int knoepfe) {
    platform::MeldeMausPosition(x, 479 - y);
    platform::MeldeMausKnoepfe(knoepfe);
  }
  ArbeitsOrdner ordner_;
};

TEST_F(MausKanalTest, ChannelOfTheFieldUnderThePointerWhileTheLeftButtonIsHeld) {
  struct Fall {
    const char* name;
    int x, y, knoepfe, bild;
    int kanal;
  };
  const Fall faelle[] = {
      {"only entry 3", 101, 197, 1, 2, 33},
      {"only entry 7", 175, 210, 1, 2, 77},
      {"both: the lower entry wins", 125, 205, 1, 2, 33},
      {"both buttons hold the left one", 125, 205, 3, 2, 33},
      {"no button", 125, 205, 0, 2, -1},
      {"right button only", 125, 205, 2, 2, -1},
      {"no field there", 300, 300, 1, 2, -1},
      {"another picture", 125, 205, 1, 1, -1},
      {"no picture of the table", 125, 205, 1, 50, -1},
  };
  for (const Fall& f : faelle) {
    Zeiger(f.x, f.y, f.knoepfe);
    EXPECT_EQ(f.kanal, MausKanal(f.bild)) << f.name;
  }
}

TEST_F(MausKanalTest, MouseNotInUseGivesNoChannel) {
  Zeiger(125, 205, 1);
  kalmo::Test = 0;
  EXPECT_EQ(-1, MausKanal(2));
}

}  // namespace
}  // namespace kalmo
