// A scripted editor session in a picture phase: the picture loop opens the
// editor with Einfg, a field is moved with the cursor keys and another with
// the mouse, ENDE leaves; the coordinate list holds the new places, and the
// next start draws the values there.
#include <cstdio>
#include <string>
#include <vector>

#include "../platform/graphics_test_support.h"
#include "picture_phase_fixture.h"
#include "platform/graphics/graphics_screen.h"

namespace kalmo::testhilfe {
namespace {

constexpr int kHoehe = 200;

class EditorSitzung : public BilderPhase {
 protected:
  void SetUp() override {
    BilderPhase::SetUp();
    testing::DateiSchreiben("EDIT.GTR", testing::TreiberText(320, kHoehe, 16, 6));
    std::vector<uint8_t> p(static_cast<size_t>(320) * kHoehe, 1);
    std::vector<platform::Farbe> pal(256, platform::VgaStandardFarben()[0]);
    for (int i = 0; i < 16; ++i) pal[i] = platform::VgaStandardFarben()[i];
    auto d = platform::PcxKodieren(p.data(), 320, kHoehe, pal.data(), false);
    testing::DateiSchreiben("P0.PCX", std::string(d.begin(), d.end()));
    testing::DateiSchreiben("DefBild.kal", "Null P0.PCX 97\n");
    testing::DateiSchreiben("DefKKS.kal", "K_MESS bar Druck 1 2 8 9 1 0 100 1 EIN AUS %6.3f\n");
    testing::DateiSchreiben("DefKoo.kal",
                            "0 0 60 100 0 1 1 1 10 12 14 9 13\n"
                            "0 1 200 60 0 1 1 1 10 12 14 9 13\n");
    dir_.Schreiben(sim_out_file, "0 0 4.5\n");
  }

  // One start of the plant and one picture phase on picture 0.
  void Phase(std::initializer_list<const char*> woerter, const std::string& skript) {
    Starten(woerter);
    MnuMarker(MARKE_SIMULATION, MNU_LOESCHEN);
    MnuMarker(MARKE_WERTE_FILE, MNU_SETZEN);
    Skript(skript);
    BilderSteuern(0);
  }

  // Back to the state before a start, as the end of the program leaves it.
  void Beenden() {
    platform::PresenterBeenden();
    platform::EingabeZuruecksetzen();
    for (FILE** f : {&ArchivFile1, &ArchivFile2, &ArchivFile3}) {
      if (*f) std::fclose(*f);
      *f = nullptr;
    }
    if (FehlerFile) OpenCloseFehlerFile();
    SpeicherFree();
  }

  // Pixels other than the picture's colour where a one-line value anchored at
  // the field point (x, y) stands: 48 pixels wide, field rows y - 2 to y + 5.
  static long Beschrieben(const Schirmfoto& f, int x, int y) {
    const uint32_t grund = Rgb(platform::VgaStandardFarben()[1]);
    long n = 0;
    for (int fy = y - 2; fy <= y + 5; ++fy)
      for (int fx = x; fx < x + 48; ++fx) n += f.At(fx, kHoehe - 1 - fy) != grund;
    return n;
  }
};

TEST_F(EditorSitzung, FieldsMovedWithKeysAndMouseAreSavedAndShownAtTheNextStart) {
  // Entry 0: two steps right and one up, committed by Bild AUF. Entry 1:
  // selected with the right button at field point (210, 63), dragged with the
  // left one to (100, 30).
  Phase({"TREIBER=EDIT.GTR"},
        "wait 1500\nkey Ins\nwait 300\n"
        "key Right\nkey Right\nkey Up\nkey PgUp\n"
        "mouse 210 136\npress right\nwait 100\nrelease\n"
        "press left\nwait 100\nmouse 100 169\nwait 100\nrelease\n"
        "key End\n");
  const std::vector<std::string> liste = Zeilen(dir_.Lesen("DefKoo.kal"));
  ASSERT_EQ(2u, liste.size()) << dir_.Lesen("DefKoo.kal");
  EXPECT_EQ("     0      0     80    110      0    1    1    1   10   12   14    9   13", liste[0]);
  EXPECT_EQ("     0      1    100     30      0    1    1    1   10   12   14    9   13", liste[1]);
  Beenden();

  Phase({"TREIBER=EDIT.GTR", "-t10"}, "wait 1500\nscreenshot s.png\nkey Esc\n");
  Schirmfoto f = Foto("s.png");
  ASSERT_EQ(320, f.breite);
  EXPECT_GT(Beschrieben(f, 80, 110), 0);
  EXPECT_GT(Beschrieben(f, 100, 30), 0);
  EXPECT_EQ(0, Beschrieben(f, 60, 100)) << "nothing at the old place of entry 0";
  EXPECT_EQ(0, Beschrieben(f, 200, 60)) << "nothing at the old place of entry 1";
}

}  // namespace
}  // namespace kalmo::testhilfe
