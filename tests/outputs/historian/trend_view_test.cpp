// The trend view on a picture phase run in the test process: the historian
// takes the cycles, F6 shows the field's history in its band colours over
// the picture, the keys shift and zoom, ESC gives the picture back.
#include "outputs/historian/trend_view.h"

#include <gtest/gtest.h>

#include "../../pictures/picture_phase_fixture.h"
#include "../../platform/graphics_test_support.h"
#include "history_fixture.h"
#include "model/snapshot.h"
#include "model/status_bits.h"
#include "outputs/common/ini_settings.h"
#include "outputs/historian/historian_start.h"
#include "pictures/picture_overlay.h"

namespace kalmo::testhilfe {
namespace {

constexpr int kBildFarbe = 1;

class TrendPhase : public BilderPhase {
 protected:
  void SetUp() override {
    BilderPhase::SetUp();
    testing::DateiSchreiben("VGA.GTR", testing::TreiberText(640, 480, 16, 3));
    std::vector<uint8_t> p(640 * 480, kBildFarbe);
    auto d = platform::PcxKodieren(p.data(), 640, 480, platform::VgaStandardFarben(), false);
    testing::DateiSchreiben("P0.PCX", std::string(d.begin(), d.end()));
    testing::DateiSchreiben("DefBild.kal", "Null P0.PCX 97\n");
    testing::DateiSchreiben("DefKKS.kal",
                            "K_MESS bar Druck 1 2 8 9 1 0 100 1 EIN AUS %6.3f\n"
                            "K_FREI bar Frei 1 2 8 9 1 0 100 1 EIN AUS %6.3f\n");
    // The second channel's field comes first in the list but is switched off.
    testing::DateiSchreiben(
        "DefKoo.kal",
        "     0      0    300    200      1    0    1    2   10   12   14    9   13\n"
        "     0      1     60    326      0    1    1    2   10   12   14    9   13\n");
    dir_.Schreiben(sim_out_file, "0 0 4.5\n1 0 3\n");
  }
  void TearDown() override {
    AusgabenBeenden(std::chrono::seconds(5));
    UeberlagerungenVergessen();
    BilderPhase::TearDown();
  }
};

uint32_t Vga(int i) {
  return Rgb(platform::VgaStandardFarben()[i]);
}

TEST_F(TrendPhase, F6ShowsTheFieldsHistoryInItsBandsAndTheKeysMoveTheWindow) {
  TrendAnsicht ansicht;
  UeberlagerungAnmelden(T_F6, &ansicht);  // before the historian's own
  Starten({"TREIBER=VGA.GTR", "-t10"});
  MnuMarker(MARKE_SIMULATION, MNU_LOESCHEN);
  MnuMarker(MARKE_WERTE_FILE, MNU_SETZEN);
  // Half an hour of history up to the phase's start, written beforehand:
  // the historian's thread would take the phase's cycles at its own pace.
  {
    DirekterSchreiber w(HistorieEinstellungen{});
    for (int i = 1800; i >= 0; --i) {
      Momentaufnahme m = AktuellerStand(0);
      m.zeit_ms = uhr_.JetztMs() - i * 1000LL;
      m.kanaele[0] = {4.5f, GUT};
      w.Verarbeiten(m);
    }
    w.Abschluss();
  }
  ansicht.DateiSetzen("Historie.db");
  Skript(
      "wait 20000\nkey F6\nwait 1500\nscreenshot s0.png\n"
      "key -\nwait 200\nkey Left\nwait 200\nscreenshot s1.png\n"
      "key Right\nkey +\nkey +\nkey +\nkey +\nwait 200\n"
      "key Esc\nwait 1500\nscreenshot s2.png\nkey Esc\n");
  BilderSteuern(0);

  EXPECT_EQ(0, ansicht.Kanal()) << "the first field that is switched on";
  EXPECT_EQ(10 * 60 * 1000, ansicht.Spanne()) << "four times + from 3 h ends at 10 minutes";
  EXPECT_EQ(0, ansicht.Ende()) << "right again: back at now";

  const Schirmfoto trend = Foto("s0.png");
  ASSERT_FALSE(trend.pixel.empty());
  std::map<uint32_t, long> farben;
  for (uint32_t p : trend.pixel) ++farben[p];
  EXPECT_EQ(Vga(0), trend.Hauptfarbe()) << "the view covers the picture";
  EXPECT_EQ(0, farben[Vga(kBildFarbe)]);
  // Value 4.5 within upg 2 .. opg 8: every band shows in the field's colours.
  for (int band : {10, 12, 14, 9, 13}) EXPECT_GT(farben[Vga(band)], 50) << "band " << band;
  EXPECT_GT(farben[Vga(11)], 200) << "half an hour of line";
  EXPECT_GT(farben[Vga(15)], 500) << "axes and text";
  // The last hour ends now: the history ends 20 s before, at the plot's
  // right edge, at 4.5 between the limit lines of 8 and 2.
  auto LinieRechts = [](const Schirmfoto& f) {
    int n = 0;
    for (int x = 610; x <= 623; ++x)
      for (int z = 100; z < 380; ++z) n += f.At(x, z) == Vga(11);
    return n;
  };
  EXPECT_GT(LinieRechts(trend), 0) << "the line of the values";
  // Three hours, shifted back by half of that: the history is not in it.
  EXPECT_EQ(0, LinieRechts(Foto("s1.png")));

  EXPECT_EQ(Vga(kBildFarbe), Foto("s2.png").Hauptfarbe()) << "ESC gives the picture back";
}

TEST_F(TrendPhase, TheHistorianTakesF6OnlyWhenItIsOn) {
  Starten({"TREIBER=VGA.GTR", "-t10"});
  dir_.Schreiben("Kalmo.ini", "[Historie]\naus = ja\n");
  KalmoIniNeuLesen();
  HistorieStarten();
  EXPECT_EQ(nullptr, UeberlagerungZurTaste(T_F6));
  EXPECT_FALSE(AusgabenAngemeldet());
  dir_.Schreiben("Kalmo.ini", "[Historie]\ndatei = Trend.db\n");
  KalmoIniNeuLesen();
  HistorieStarten();
  EXPECT_NE(nullptr, UeberlagerungZurTaste(T_F6));
  EXPECT_TRUE(AusgabenAngemeldet());
}

TEST(TrendSpans, PlusAndMinusStepBetweenTenMinutesAndSevenDays) {
  const int64_t m = 60 * 1000;
  EXPECT_EQ(3 * 60 * m, TrendSpanneGroesser(60 * m));
  EXPECT_EQ(30 * m, TrendSpanneKleiner(60 * m));
  EXPECT_EQ(10 * m, TrendSpanneKleiner(10 * m)) << "no smaller than 10 minutes";
  EXPECT_EQ(7 * 24 * 60 * m, TrendSpanneGroesser(7 * 24 * 60 * m)) << "no larger than 7 days";
}

}  // namespace
}  // namespace kalmo::testhilfe
