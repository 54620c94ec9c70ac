// The pace of a picture phase: a cycle with kalmo_delay milliseconds takes
// that long and no longer, whatever the input poll may wait elsewhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/graphics_test_support.h"
#include "picture_phase_fixture.h"

namespace kalmo::testhilfe {
namespace {

class TaktAnlage : public BilderPhase {
 protected:
  void SetUp() override {
    BilderPhase::SetUp();
    testing::DateiSchreiben("KLEIN.GTR", testing::TreiberText(64, 48, 16, 3));
    std::vector<uint8_t> p(64 * 48, 1);
    std::vector<platform::Farbe> pal(256);
    auto d = platform::PcxKodieren(p.data(), 64, 48, pal.data(), false);
    testing::DateiSchreiben("P0.PCX", std::string(d.begin(), d.end()));
    testing::DateiSchreiben("DefBild.kal", "Null P0.PCX 97\n");
    // A scaled channel: the simulation raises its step counter once a cycle.
    testing::DateiSchreiben("DefKKS.kal", "K_SKAL bar Druck 1 2 8 9 1 0 100000 3 EIN AUS %6.3f\n");
    testing::DateiSchreiben("DefKoo.kal", "");
  }
};

// The step counter after a second of the phase is the number of cycles it ran.
TEST_F(TaktAnlage, CyclesPerSecondFollowTheCyclePauseAlone) {
  struct Fall {
    uint32_t delay_ms;
    uint32_t zyklen;  // one second of pauses, and the first cycle without one
  };
  for (const Fall& f : {Fall{10, 101}, Fall{50, 21}, Fall{250, 5}}) {
    SCOPED_TRACE(f.delay_ms);
    TearDown();
    SetUp();
    Starten({"TREIBER=KLEIN.GTR", "-t10"});
    kalmo_delay = f.delay_ms;
    Skript("wait 1000\nkey Esc\n");
    BilderSteuern(0);
    const uint32_t gelaufen = Kuerzel[0]->Zyklen;
    EXPECT_GE(gelaufen + 1, f.zyklen);
    EXPECT_LE(gelaufen, f.zyklen + 1);
  }
}

// A key or a button pressed ends the pause at once; a movement does not. The
// pass that reads Escape goes on without a pause; a pass that reads another
// key or a button pauses as any. The clock moves only by the waits, so its
// reading is the time the phase took.
TEST_F(TaktAnlage, AKeyOrAButtonEndsTheCyclePause) {
  struct Fall {
    const char* skript;
    uint64_t ende_ms;  // when the phase ended
    uint32_t zyklen;
  };
  const Fall faelle[] = {
      // The first pause ends at the Escape; its pass ends the phase.
      {"wait 500\nkey Esc\n", 500, 3},
      // A picture key ends a pause and switches, the next pause ends at the
      // Escape.
      {"wait 300\nkey a\nwait 300\nkey Esc\n", 600, 5},
      {"wait 300\npress left\nwait 300\nkey Esc\n", 600, 4},
      // The movement waits for the pause to end; the Escape after it in turn.
      {"wait 300\nmouse 10 10\nkey Esc\n", 60020, 4},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.skript);
    TearDown();
    SetUp();
    Starten({"TREIBER=KLEIN.GTR"});
    kalmo_delay = 60000;
    menue_delay = 0;
    uhr_.ms = 0;
    Skript(f.skript);
    BilderSteuern(0);
    EXPECT_NEAR(static_cast<double>(uhr_.ms), static_cast<double>(f.ende_ms),
                2 * platform::ABFRAGE_WARTEZEIT_MS);
    EXPECT_EQ(Kuerzel[0]->Zyklen, f.zyklen);
  }
}

}  // namespace
}  // namespace kalmo::testhilfe
