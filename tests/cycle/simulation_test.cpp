/*
 * Steps the simulation by calling SimMesswerte and compares the values a channel runs through.
 * Without -d a call moves the defined channels, whose values climb from 0, turn at an upper point
 * and come back; with -d a call takes one key and moves at most the channel it selects. Position
 * and direction stay in the channel tables between calls, so a sequence goes on where the last
 * call left it.
 */
#include "cycle/simulation.h"

#include <algorithm>

#include "model/status_bits.h"
#include "plant_fixture.h"

namespace kalmo {
namespace {

using testplant::Anlage;

class Simulation : public Anlage {
 protected:
  // The values of one channel over n steps.
  static std::vector<float> Folge(int kanal, int n) {
    std::vector<float> werte;
    for (int z = 0; z < n; ++z) {
      SimMesswerte();
      werte.push_back(Werte[kanal]->Wert);
    }
    return werte;
  }
  // Needed because the commas of a bare braced list would split the arguments of EXPECT_EQ.
  static std::vector<float> Stufen(std::initializer_list<float> werte) { return werte; }
};

TEST_F(Simulation, ScaledChannelWithoutStepCountsInHundredths) {
  Kuerzel[0]->Typ = TYP_SKALIERT;  // HundertWert 100, NullWert 0, hyst 0
  const std::vector<float> w = Folge(0, 202);
  EXPECT_EQ(Stufen({1, 2, 3}), std::vector<float>(w.begin(), w.begin() + 3));
  // Index 98 holds step 99. Step 100 reaches the top, and step 200 is back at 0.
  EXPECT_EQ(Stufen({99, 100, 99, 98}), std::vector<float>(w.begin() + 98, w.begin() + 102));
  EXPECT_EQ(Stufen({1, 0, 1, 2}), std::vector<float>(w.begin() + 198, w.end()));
  EXPECT_EQ(0.0f, Kuerzel[0]->hyst) << "the substitute step is not stored";
}

TEST_F(Simulation, ScaledChannelTurnsAtFirstMultipleReachingHundred) {
  Kuerzel[0]->Typ = TYP_SKALIERT;
  Kuerzel[0]->hyst = 30;
  // The value is not held at 100: 90 is still below it, so 120 is reached before the way back.
  EXPECT_EQ(Stufen({30, 60, 90, 120, 90, 60, 30, 0, 30}), Folge(0, 9));
}

TEST_F(Simulation, ScaledChannelWithNegativeZeroValueTurnsAtZeroCount) {
  Kuerzel[0]->Typ = TYP_SKALIERT;
  Kuerzel[0]->NullWert = -50;
  Kuerzel[0]->hyst = 10;
  const std::vector<float> w = Folge(0, 60);
  EXPECT_EQ(Stufen({10, 20}), std::vector<float>(w.begin(), w.begin() + 2));
  // Ten steps up and ten down make index 19 the 0, and the count turns there although NullWert
  // lies at -50.
  EXPECT_EQ(Stufen({10, 0, 10}), std::vector<float>(w.begin() + 18, w.begin() + 21));
  EXPECT_EQ(0.0f, *std::min_element(w.begin(), w.end()));
  EXPECT_EQ(100.0f, *std::max_element(w.begin(), w.end()));
  EXPECT_LE(Kuerzel[0]->Zyklen, 10u);
}

TEST_F(Simulation, DirectChannelRunsBetweenItsTurningPoints) {
  Kuerzel[1]->Typ = TYP_MESSWERT;
  Kuerzel[1]->uig = 10;
  Kuerzel[1]->oig = 90;
  Kuerzel[1]->hyst = 5;
  const std::vector<float> w = Folge(1, 45);
  EXPECT_EQ(Stufen({5, 10}), std::vector<float>(w.begin(), w.begin() + 2));
  // The run passes oig 90 and turns at 110 after 22 steps, then falls to 5, one step under uig, at
  // step 43.
  EXPECT_EQ(Stufen({105, 110, 105}), std::vector<float>(w.begin() + 20, w.begin() + 23));
  EXPECT_EQ(Stufen({10, 5, 10}), std::vector<float>(w.begin() + 41, w.begin() + 44));
}

TEST_F(Simulation, NegativeLowerAlarmIsNeverPassedDownward) {
  Kuerzel[1]->Typ = TYP_MESSWERT;
  Kuerzel[1]->uig = -12;
  Kuerzel[1]->oig = 12;
  Kuerzel[1]->hyst = 1;
  // A hundred steps hold two full swings: peaks at steps 15 and 65, lows at 40 and 90.
  const std::vector<float> w = Folge(1, 100);
  EXPECT_EQ(-10.0f, *std::min_element(w.begin(), w.end()));
  EXPECT_EQ(15.0f, *std::max_element(w.begin(), w.end()));
}

TEST_F(Simulation, MessageTogglesAndUndefinedChannelStays) {
  Kuerzel[2]->Typ = TYP_MELDUNG;
  for (bool ein : {true, false, true}) {
    SimMesswerte();
    EXPECT_EQ(ein, (Werte[2]->Status & MELDUNGEIN) != 0);
  }
  EXPECT_EQ(0.0f, Werte[3]->Wert);
  EXPECT_EQ(0, Werte[3]->Status);
  EXPECT_EQ(0u, Kuerzel[3]->Zyklen);
}

struct TastenFall {
  const char* name;
  int taste;
  int kanal;  // -1: no channel moves
};

// The channel is the key code minus 48, the code of '0': 175 gives 127, the last one, and 176
// falls outside. 315 must not be cut to a byte, since the remaining 59 would select channel 11.
const TastenFall kTastenFaelle[] = {
    {"Drei", '3', 3},      {"A", 'A', 17},        {"Null", 0, -1},
    {"UnterNull", 47, -1}, {"Letzter", 175, 127}, {"HinterLetztem", 176, -1},
    {"Scancode", 315, -1},
};

class TastenSchritt : public Simulation, public ::testing::WithParamInterface<TastenFall> {};

TEST_P(TastenSchritt, KeyStepsOnlyItsChannel) {
  Optionen({"-d"});
  for (int i = 0; i < MAX_KANAELE; ++i) {
    Kuerzel[i]->Typ = TYP_MESSWERT;
    Kuerzel[i]->hyst = 2;
    Kuerzel[i]->oig = 100;
  }
  tasten_.folge = {{GetParam().taste, 0}};
  SimMesswerte();
  for (int i = 0; i < MAX_KANAELE; ++i) {
    EXPECT_EQ(i == GetParam().kanal ? 2.0f : 0.0f, Werte[i]->Wert) << "channel " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Tasten, TastenSchritt, ::testing::ValuesIn(kTastenFaelle),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Simulation, KeySteppingWrapsPastUpperAlarm) {
  Optionen({"-d"});
  Kuerzel[0]->Typ = TYP_SKALIERT;
  Kuerzel[0]->hyst = 40;
  Kuerzel[0]->oig = 100;
  Kuerzel[1]->Typ = TYP_MESSWERT;
  Kuerzel[1]->hyst = 0;  // used unchanged: no substitute step under -d
  Kuerzel[2]->Typ = TYP_MESSWERT;
  Kuerzel[2]->hyst = 60;
  Kuerzel[2]->oig = 100;
  std::vector<float> skaliert;
  for (int i = 0; i < 4; ++i) {
    // Each call takes one key, so three calls serve the three channels once. Past oig the value
    // goes back to 0 instead of turning: channel 0 runs 40, 80, and then 120 becomes 0.
    tasten_.folge = {{'0', 0}, {'1', 0}, {'2', 0}};
    for (int k = 0; k < 3; ++k) SimMesswerte();
    skaliert.push_back(Werte[0]->Wert);
    EXPECT_EQ(0.0f, Werte[1]->Wert);
    EXPECT_EQ(i % 2 == 0 ? 60.0f : 0.0f, Werte[2]->Wert);
  }
  EXPECT_EQ(Stufen({40, 80, 0, 40}), skaliert);
  EXPECT_EQ(1u, Kuerzel[0]->Zyklen);
}

}  // namespace
}  // namespace kalmo
