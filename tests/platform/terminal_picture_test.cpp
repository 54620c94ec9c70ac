// The graphics screen in a terminal: the picture rendered with chafa, the
// texts as cells over it, and what goes to the glass when something changes.
#include "platform/display/terminal_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/terminal_query.h"

namespace kalmo::platform {
namespace {

// Cursor moves in a piece of output: one per run of changed cells.
int Bewegungen(const std::string& aus) {
  int n = 0;
  for (size_t i = 0; (i = aus.find("\x1b[", i)) != std::string::npos; ++i) {
    size_t j = i + 2;
    while (j < aus.size() && (std::isdigit(static_cast<unsigned char>(aus[j])) || aus[j] == ';'))
      ++j;
    if (j < aus.size() && aus[j] == 'H') ++n;
  }
  return n;
}

// A 640x480 picture of coloured bands and value texts drawn on it as the kit
// draws them: whole cells, glyph pixels in the text's colour on colour 0.
class TerminalPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int y = 0; y < schirm_.hoehe; ++y)
      for (int x = 0; x < schirm_.breite; ++x) schirm_.At(x, y) = static_cast<uint8_t>(1 + y / 60);
    for (int i = 0; i < 5; ++i) Wert(60 + 100 * i, 100 + 60 * i, "12.5");
  }
  void Wert(int x, int y, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
      GezeichnetesZeichen z;
      z.zeichen = static_cast<uint8_t>(text[i]);
      z.farbe = 14;
      z.x = x + 8 * static_cast<int>(i);
      z.y = y;
      z.breite = 8;
      z.hoehe = 16;
      z.zeilen_x = x;
      z.stelle = static_cast<int>(i);
      texte_.push_back(z);
      for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 8; ++c) schirm_.At(z.x + c, y + r) = (r + c + z.zeichen) % 3 ? 0 : 14;
    }
  }
  GlasZelle ZelleBei(const TerminalBild& b, int spalte, int zeile) const {
    return b.Zellen()[static_cast<size_t>(zeile) * b.Lage().spalten + spalte];
  }
  GrafikBildschirm schirm_;
  std::vector<GezeichnetesZeichen> texte_;
};

TEST_F(TerminalPicture, TextsStandInTheirCellsInTheirColoursOverThePicture) {
  for (FarbTiefe tiefe : {FarbTiefe::Index256, FarbTiefe::Echt, FarbTiefe::Sechzehn}) {
    TerminalBild b({GrafikArt::Symbole, tiefe, true});
    b.Groesse(100, 30);
    std::string aus;
    b.Zeigen(schirm_, texte_, &aus);
    ASSERT_FALSE(aus.empty());
    // "12.5" at (60, 100): column 10 + 8 (60/8 rounded), row of pixel 108.
    const char32_t erwartet[] = {U'1', U'2', U'.', U'5'};
    for (int i = 0; i < 4; ++i) {
      GlasZelle z = ZelleBei(b, 18 + i, 6);
      EXPECT_EQ(erwartet[i], z.zeichen) << i;
      EXPECT_EQ(GlasFarbe(schirm_.palette[14], tiefe), z.vorne);
      EXPECT_EQ(GlasFarbe(schirm_.palette[0], tiefe), z.hinten);
    }
    // Beside the picture the terminal stays blank; on it are chafa's symbols.
    EXPECT_EQ(GlasZelle{}, ZelleBei(b, 3, 15));
    EXPECT_NE(kStandardFarbe, ZelleBei(b, 50, 15).hinten);
    // A cell of one colour has that colour in the terminal's numbers.
    EXPECT_EQ(GlasFarbe(schirm_.palette[1], tiefe), ZelleBei(b, 50, 1).hinten);
    EXPECT_EQ(GlasFarbe(schirm_.palette[3], tiefe), ZelleBei(b, 70, 10).hinten);
  }
}

TEST_F(TerminalPicture, OnlyWhatChangedIsSent) {
  TerminalBild b({GrafikArt::Symbole, FarbTiefe::Index256, true});
  b.Groesse(100, 30);
  std::string voll;
  b.Zeigen(schirm_, texte_, &voll);
  EXPECT_GE(Bewegungen(voll), 30);

  std::string nichts;
  b.Zeigen(schirm_, texte_, &nichts);
  EXPECT_EQ("", nichts);

  // Three values change: three texts, each one cursor move and its digits.
  texte_.clear();
  const char* neu[] = {"13.5", "12.5", "12.7", "12.5", "99.5"};
  for (int i = 0; i < 5; ++i) Wert(60 + 100 * i, 100 + 60 * i, neu[i]);
  std::string drei;
  b.Zeigen(schirm_, texte_, &drei);
  EXPECT_EQ(3, Bewegungen(drei)) << drei;
  EXPECT_NE(std::string::npos, drei.find('3'));
  EXPECT_NE(std::string::npos, drei.find('7'));
  EXPECT_NE(std::string::npos, drei.find("99"));
  EXPECT_LT(drei.size(), 200u);

  // A change of the picture itself sends the cells it touches only.
  for (int y = 300; y < 316; ++y)
    for (int x = 600; x < 608; ++x) schirm_.At(x, y) = 15;
  std::string stueck;
  b.Zeigen(schirm_, texte_, &stueck);
  EXPECT_GE(Bewegungen(stueck), 1);
  EXPECT_LE(Bewegungen(stueck), 3);
  // Rendering only that part gives the cells a whole new rendering gives.
  TerminalBild frisch({GrafikArt::Symbole, FarbTiefe::Index256, true});
  frisch.Groesse(100, 30);
  std::string alles;
  frisch.Zeigen(schirm_, texte_, &alles);
  EXPECT_TRUE(frisch.Zellen() == b.Zellen());

  // A new size, and a glass someone else drew on, get everything again.
  b.Groesse(200, 60);
  std::string gross;
  b.Zeigen(schirm_, texte_, &gross);
  EXPECT_GE(Bewegungen(gross), 60);
  EXPECT_EQ(U'1', ZelleBei(b, 35, 13).zeichen);
  b.Vergessen();
  std::string wieder;
  b.Zeigen(schirm_, texte_, &wieder);
  EXPECT_EQ(gross.size(), wieder.size());
}

TEST(TerminalPictureSmall, AScreenWithFewerPixelsThanCellsIsRenderedAndChangedInParts) {
  GrafikBildschirm klein;
  klein.Einrichten(40, 20);
  TerminalBild b({GrafikArt::Symbole, FarbTiefe::Echt, true});
  b.Groesse(200, 60);
  std::string aus;
  b.Zeigen(klein, {}, &aus);
  EXPECT_FALSE(aus.empty());
  klein.At(20, 10) = 12;
  std::string teil;
  b.Zeigen(klein, {}, &teil);
  EXPECT_GE(Bewegungen(teil), 1);
  EXPECT_EQ(GlasFarbe(klein.palette[12], FarbTiefe::Echt),
            b.Zellen()[static_cast<size_t>(30) * 200 + 100].hinten);
}

TEST_F(TerminalPicture, ImagesAreSentOnceAndAgainOnlyWhereATextLeftThem) {
  struct Fall {
    GrafikArt art;
    const char* anfang;
  } faelle[] = {{GrafikArt::Sixel, "\x1bP"}, {GrafikArt::Kitty, "\x1b_G"}};
  for (const Fall& f : faelle) {
    TerminalBild b({f.art, FarbTiefe::Echt, true, 10, 20});
    b.Groesse(100, 30, 10, 20);
    std::string erst;
    b.Zeigen(schirm_, texte_, &erst);
    EXPECT_NE(std::string::npos, erst.find(f.anfang)) << f.anfang;
    if (f.art == GrafikArt::Kitty) {
      EXPECT_NE(std::string::npos, erst.find(",z=-1073741825"));
    }
    EXPECT_NE(std::string::npos, erst.find("12.5"));

    // A changed value is a text over the image: the image is not sent again.
    std::vector<GezeichnetesZeichen> anders = texte_;
    anders[0].zeichen = '7';
    std::string text;
    b.Zeigen(schirm_, anders, &text);
    EXPECT_EQ(std::string::npos, text.find(f.anfang));
    EXPECT_NE(std::string::npos, text.find('7'));

    // A text that is gone leaves a hole only the image can fill; its cell is
    // blanked before the image comes.
    anders.pop_back();
    std::string weg;
    b.Zeigen(schirm_, anders, &weg);
    const size_t bild = weg.find(f.anfang);
    EXPECT_NE(std::string::npos, bild);
    EXPECT_LT(weg.find("\x1b[22;72H "), bild) << f.anfang;
  }
}

TEST(TerminalCells, ColoursAreWrittenInTheTerminalsDepth) {
  struct Fall {
    FarbTiefe tiefe;
    Farbe farbe;
    const char* vorne;
  } faelle[] = {
      {FarbTiefe::Echt, {255, 128, 1}, "38;2;255;128;1"},
      {FarbTiefe::Index256, {255, 0, 0}, "38;5;196"},
      {FarbTiefe::Index256, {128, 128, 128}, "38;5;244"},
      {FarbTiefe::Sechzehn, {255, 255, 85}, ";93"},
      {FarbTiefe::Sechzehn, {0, 0, 170}, ";34"},
      {FarbTiefe::Acht, {255, 255, 255}, ";37"},
      {FarbTiefe::Keine, {255, 0, 0}, ";39"},
  };
  for (const Fall& f : faelle) {
    GlasAbgleich g;
    g.Groesse(2, 1);
    std::vector<GlasZelle> soll = {{U'A', GlasFarbe(f.farbe, f.tiefe), kStandardFarbe},
                                   {U'\u00e4', GlasFarbe(f.farbe, f.tiefe), kStandardFarbe}};
    std::string aus;
    g.Abgleichen(soll, f.tiefe, &aus);
    EXPECT_NE(std::string::npos, aus.find(f.vorne)) << f.vorne << " in " << aus;
    // One move, one colour, both characters (the second in UTF-8).
    EXPECT_EQ(1, Bewegungen(aus));
    EXPECT_NE(std::string::npos, aus.find("A\xc3\xa4"));
    std::string nochmal;
    g.Abgleichen(soll, f.tiefe, &nochmal);
    EXPECT_EQ("", nochmal);
  }
}

TEST(TerminalQuery, TheTerminalsAnswersChooseTheImagesAndKeepTheKeys) {
  struct Fall {
    const char* eingang;
    bool vollstaendig;
    GrafikArt art;
    const char* rest;
  } faelle[] = {
      {"\x1b[?1;2c", true, GrafikArt::Symbole, ""},
      {"\x1b[?62;4;22c", true, GrafikArt::Sixel, ""},
      {"\x1b[?64;14;4c", true, GrafikArt::Sixel, ""},
      {"\x1b[?64;44c", true, GrafikArt::Symbole, ""},
      {"\x1b_Gi=31;OK\x1b\\\x1b[?62;c", true, GrafikArt::Kitty, ""},
      {"\x1b_Gi=31;ENOTSUPPORTED\x1b\\\x1b[?62c", true, GrafikArt::Symbole, ""},
      {"a\x1b[?1;2cb", true, GrafikArt::Symbole, "ab"},
      {"\x1b[?62;4", false, GrafikArt::Symbole, "\x1b[?62;4"},
      {"x", false, GrafikArt::Symbole, "x"},
  };
  for (const Fall& f : faelle) {
    GrafikAntwort a = GrafikAntwortLesen(f.eingang);
    EXPECT_EQ(f.vollstaendig, a.vollstaendig) << f.eingang + 1;
    if (f.vollstaendig) {
      EXPECT_EQ(f.art, a.art) << f.eingang + 1;
    }
    EXPECT_EQ(f.rest, a.rest) << f.eingang + 1;
  }
  GrafikArt art = GrafikArt::Sixel;
  EXPECT_TRUE(GrafikWahlLesen("symbole", &art));
  EXPECT_EQ(GrafikArt::Symbole, art);
  EXPECT_TRUE(GrafikWahlLesen("kitty", &art));
  EXPECT_EQ(GrafikArt::Kitty, art);
  EXPECT_FALSE(GrafikWahlLesen("Sixel", &art));
  EXPECT_EQ(FarbTiefe::Echt, FarbTiefeFuer("truecolor", 8));
  EXPECT_EQ(FarbTiefe::Index256, FarbTiefeFuer(nullptr, 256));
  EXPECT_EQ(FarbTiefe::Sechzehn, FarbTiefeFuer("", 16));
  EXPECT_EQ(FarbTiefe::Keine, FarbTiefeFuer(nullptr, -1));
  EXPECT_FALSE(FeineSymboleFuer("linux"));
  EXPECT_TRUE(FeineSymboleFuer("tmux-256color"));
}

}  // namespace
}  // namespace kalmo::platform
