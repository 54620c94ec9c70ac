/*
 * Runs picture switching against a 64x48 driver with 16 colours and checks the outcome on the
 * in-memory screen, in the error log and in the flags. The fixture writes a driver file, sets up
 * the tables and starts the picture part; each of its tests then writes the PCX files it needs and
 * switches by picture number. Colours serve as fingerprints: a picture is filled with one colour,
 * so counting pixels of that colour tells what was drawn. The two tests outside the fixture cover
 * a start with an unusable driver and the logging of kit errors.
 */
#include "pictures/picture_display.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../platform/graphics_test_support.h"
#include "logging/graphics_error_check.h"
#include "model/options.h"
#include "model/tables.h"
#include "platform/graphics/graphics_errors.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/graphics/graphics_mode.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/graphics/pcx_codec.h"
#include "startup/table_allocation.h"

namespace kalmo {
namespace {

using testing::ArbeitsOrdner;
using testing::FehlerProtokoll;

// Fills all 256 palette entries with {1, 2, 3}, so a red value of 1 on the screen palette later
// proves that the picture's own palette was loaded.
void PcxSchreiben(const char* name, int w, int h, uint8_t farbe) {
  std::vector<uint8_t> p(static_cast<size_t>(w) * h, farbe);
  std::vector<platform::Farbe> pal(256, platform::Farbe{1, 2, 3});
  auto d = platform::PcxKodieren(p.data(), w, h, pal.data(), true);
  testing::DateiSchreiben(name, std::string(d.begin(), d.end()));
}

class PictureDisplay : public ::testing::Test {
 protected:
  // The order matters: BildStart needs the driver file and its name, and File[0] can be filled
  // only after the tables are allocated and initialised. No PCX file is written here, so entry 0
  // names a picture that does not exist until a test creates it.
  void SetUp() override {
    Flag = 0;
    kalmo::Test = 0;
    testing::DateiSchreiben("VGA.GTR", testing::TreiberText(64, 48, 16, 6));
    std::strcpy(Treiber, "VGA.GTR");
    SpeicherAlloc();
    SpeicherInit();
    std::strcpy(File[0]->Name, "ANLAGE.PCX");
    File[0]->Taste = 'a';
    BildStart();
  }
  void TearDown() override {
    BildEnde();
    SpeicherFree();
  }
  // Members are constructed in this order and destroyed in reverse, so the folder is there before
  // the log object and outlasts it.
  ArbeitsOrdner ordner_;
  FehlerProtokoll log_;
};

TEST_F(PictureDisplay, PictureOfScreenSizeIsLoadedAsItIs) {
  PcxSchreiben("ANLAGE.PCX", 64, 48, 5);
  // Set beforehand so that the check below can see the switch clear it.
  Flag |= FLAG_ALLE_GEZEICHNET;
  EXPECT_EQ(1, BildAufschalten(0));
  EXPECT_TRUE(platform::GrafikModusAktiv());
  EXPECT_EQ(64 * 48, testing::PixelAnzahl(5));
  EXPECT_EQ(0, Flag & FLAG_ALLE_GEZEICHNET);
  EXPECT_EQ(1, GafikAn);
}

TEST_F(PictureDisplay, LargerPictureIsConvertedAndSavedUnderTilde) {
  // One column more than the 64 of the screen is enough to cause the conversion.
  PcxSchreiben("ANLAGE.PCX", 65, 48, 5);
  Flag |= FLAG_B;
  kalmo::Test |= TEST_T8_1;
  EXPECT_EQ(1, BildAufschalten(0));
  EXPECT_EQ(64 * 48, testing::PixelAnzahl(1)) << "two colours: everything not 0 is 1";
  EXPECT_STREQ("~NLAGE.PCX", File[0]->Name);
  std::string log = log_.Text();
  EXPECT_NE(std::string::npos, log.find("Das Bild 0:File: 'ANLAGE.PCX' wurde konvertiert !"));
  EXPECT_NE(std::string::npos,
            log.find("Das Bild 0:File: '~NLAGE.PCX' wurde neu konvertiert gespeichert !"));
  PcxInfo info;
  bildinformationpcx(&info, "~NLAGE.PCX");
  EXPECT_EQ(64, info.breite);
  // Wipes the converted picture, so the 3072 pixels counted next can come only from the second
  // load, which goes by the new name in File[0].
  testing::SchirmFuellen(0);
  EXPECT_EQ(1, BildAufschalten(0));
  EXPECT_EQ(64 * 48, testing::PixelAnzahl(1)) << "the saved picture loads unconverted";
}

// 50 and 51 name no picture at all, 0 has a table entry but no file, and 503 is a help picture,
// reported with the index 503 - 501 = 2.
TEST_F(PictureDisplay, MissingOrUnknownPicturesShowTheMessage) {
  struct Fall {
    uint16_t n;
    const char* zeile;
  } faelle[] = {{50, "Das Bild mit der BildNr: 50 gibt es nicht (Softwarefehler) !!"},
                {51, "Das Bild mit der BildNr: 51 gibt es nicht (Softwarefehler) !!"},
                {0, "Das Bild 0  mit dem Filename 'ANLAGE.PCX' ist nicht vorhanden !!"},
                {503, "Das Bild 2  mit dem Filename 'Help3.pcx' ist nicht vorhanden !!"}};
  for (const auto& f : faelle) {
    // Emptied for each case, so pixels of colour 15 belong to this case's message and not to the
    // one before.
    testing::SchirmFuellen(0);
    EXPECT_EQ(0, BildAufschalten(f.n)) << f.n;
    EXPECT_NE(std::string::npos, log_.Text().find(f.zeile)) << f.zeile;
    EXPECT_GT(testing::PixelAnzahl(15), 0) << "the screen message is drawn";
  }
}

TEST_F(PictureDisplay, NumbersWithoutDrawingAndTestSwitches) {
  // Switched off first, otherwise the check after number 500 would prove nothing.
  grafikaus();
  EXPECT_EQ(1, BildAufschalten(500));
  EXPECT_FALSE(platform::GrafikModusAktiv()) << "500 does not even switch graphics on";
  testing::SchirmFuellen(7);
  EXPECT_EQ(0, SonderBildAufschalten(511));
  EXPECT_EQ(64 * 48, testing::PixelAnzahl(7));
  PcxSchreiben("ANLAGE.PCX", 64, 48, 5);
  kalmo::Test |= TEST_T8;
  EXPECT_EQ(1, BildAufschalten(0));
  EXPECT_EQ(0, testing::PixelAnzahl(5)) << "-t8 draws no picture";
  // Assigned, not added: this drops TEST_T8, so the second switch is tested alone. The result is
  // still 1, although graphics stays off.
  kalmo::Test = TEST_T8_2;
  grafikaus();
  EXPECT_EQ(1, BildAufschalten(0));
  EXPECT_FALSE(platform::GrafikModusAktiv());
}

// The second picture covers only 32 * 24 = 768 of the 3072 pixels, so leftovers of the first would
// show around it as colour 5.
TEST_F(PictureDisplay, EverySwitchStartsFromAnEmptyScreenAndTheStandardPalette) {
  PcxSchreiben("ANLAGE.PCX", 64, 48, 5);
  PcxSchreiben("KLEIN.PCX", 32, 24, 6);
  std::strcpy(File[1]->Name, "KLEIN.PCX");
  File[1]->Taste = 'b';
  ASSERT_EQ(1, BildAufschalten(0));
  ASSERT_EQ(1, platform::GrafikSchirm().palette[5].r) << "the picture's own palette";
  ASSERT_EQ(1, BildAufschalten(1));
  EXPECT_EQ(0, testing::PixelAnzahl(5)) << "nothing of the larger picture is left";
  EXPECT_EQ(32 * 24, testing::PixelAnzahl(6));
  ASSERT_EQ(1, BildAufschalten(0));
  // KLEIN.PCX exists and would load; picture 0 was shown just before, so both its pixels and its
  // palette must be gone afterwards.
  kalmo::Test |= TEST_T8;
  ASSERT_EQ(1, BildAufschalten(1));
  EXPECT_EQ(64 * 48, testing::PixelAnzahl(0)) << "with -t8 the screen stays empty";
  const platform::Farbe* vga = platform::VgaStandardFarben();
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(vga[i].r, platform::GrafikSchirm().palette[i].r) << i;
    EXPECT_EQ(vga[i].b, platform::GrafikSchirm().palette[i].b) << i;
  }
}

// The block runs in a child process, so the exit with code 1 does not end the test program. The
// empty pattern accepts whatever is written to stderr.
TEST(PictureDisplayStart, WrongDriverEndsTheProgram) {
  EXPECT_EXIT(
      {
        ArbeitsOrdner ordner;
        FehlerProtokoll log;
        kalmo::Test = 0;
        testing::DateiSchreiben("VGA.GTR", "Kalmo demo driver placeholder\n");
        std::strcpy(Treiber, "VGA.GTR");
        BildStart();
      },
      ::testing::ExitedWithCode(1), "");
}

TEST(GraphicsErrorCheck, LogsKitErrorsWithT4AndClearsThem) {
  ArbeitsOrdner ordner;
  FehlerProtokoll log;
  testing::TreiberInstallieren(64, 48, 16, 6);
  kalmo::Test = TEST_T4;
  // 99 lies outside the driver's 16 colours and leaves the kit error 2 pending.
  setzefarbe(99);
  FehlerCodeProgramm("KALGRAFI", 77);
  EXPECT_EQ(0, fehlerrueckgabe());
  EXPECT_NE(std::string::npos, log.Text().find("KALGRAFI:  77> ** Grafikfehler:   2 **"));
  kalmo::Test = 0;
  setzefarbe(99);
  // The number 78 differs from 77 because both calls write to the same log; only so can the
  // missing line be told from the earlier one.
  FehlerCodeProgramm("KALGRAFI", 78);
  EXPECT_EQ(0, fehlerrueckgabe()) << "cleared without -t4 too";
  EXPECT_EQ(std::string::npos, log.Text().find("KALGRAFI:  78>"));
}

}  // namespace
}  // namespace kalmo
