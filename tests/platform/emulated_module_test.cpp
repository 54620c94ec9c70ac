#include "platform/devices/emulated_module.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "fake_clock.h"
#include "model/options.h"
#include "model/tables.h"
#include "platform/devices/modem_lines.h"
#include "sources/conrad_module.h"
#include "startup/table_allocation.h"

namespace kalmo::platform {
namespace {

constexpr float kStep = 5.0f / 1023.0f;

// Clocks one control word in the way the module source does and
// returns the twelve bits read back (true = a 1 bit, CTS clear).
std::vector<bool> ClockWord(EmulierterModul& m, uint16_t word) {
  std::vector<bool> bits;
  for (int i = 0; i < 12; ++i) {
    m.SetzeDtr(false);
    m.SetzeRts((word >> i) & 1);
    m.SetzeDtr(true);
    bits.push_back(!m.Cts());
  }
  m.SetzeRts(false);
  m.SetzeRts(true);
  return bits;
}

// The twelve bits a word puts out: the result MSB first, then two 1 bits.
std::vector<bool> Output(int counts) {
  std::vector<bool> bits;
  for (int i = 9; i >= 0; --i) bits.push_back((counts >> i) & 1);
  bits.push_back(true);
  bits.push_back(true);
  return bits;
}

class EmulatedModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir_template[] = "/tmp/kalmo_module_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir_template));
    dir_ = dir_template;
    inputs_ = dir_ + "/inputs.txt";
    SetzeUhr(&clock_);
  }
  void TearDown() override {
    SetzeUhr(nullptr);
    std::string command = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(0, std::system(command.c_str()));
  }

  // Writes the inputs file as a new file, so that its identity changes even
  // within one tick of the file system's clock.
  void WriteInputs(const std::string& text) {
    std::string temporary = inputs_ + ".new";
    FILE* f = std::fopen(temporary.c_str(), "w");
    ASSERT_NE(nullptr, f);
    std::fputs(text.c_str(), f);
    std::fclose(f);
    ASSERT_EQ(0, std::rename(temporary.c_str(), inputs_.c_str()));
  }

  std::string dir_;
  std::string inputs_;
  kalmo::testing::FakeClock clock_;
};

TEST(EmulatedModuleSelection, InputIsFourTimesBitTwoPlusTwiceBitThreePlusBitOne) {
  struct Case {
    uint16_t word;
    int input;
  };
  const Case cases[] = {
      {0x000, 0},
      {0x002, 1},
      {0x008, 2},
      {0x004, 4},
      {0x00E, 7},
      {0xFF1, 0},
      // The words of the eight channels select input k + 1, channel 7 input 0.
      {0xF73, 1},
      {0xF79, 2},
      {0xF7B, 3},
      {0xF75, 4},
      {0xF77, 5},
      {0xF7D, 6},
      {0xF7F, 7},
      {0xF71, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.input, EmulierterModul::Auswahl(c.word)) << std::hex << c.word;
  }
}

TEST(EmulatedModuleConversion, MapsZeroToFiveVoltsOntoTenBitsAndClamps) {
  struct Case {
    float volts;
    int counts;
  };
  const Case cases[] = {
      {0.0f, 0},  {5.0f, 1023}, {2.5f, 512}, {kStep, 1},       {5.0f - kStep, 1022},
      {-1.0f, 0}, {7.5f, 1023}, {NAN, 0},    {INFINITY, 1023},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.counts, EmulierterModul::Wandeln(c.volts)) << c.volts;
  }
}

TEST_F(EmulatedModuleTest, PutsOutThePreviousWordsConversionMostSignificantBitFirstInverted) {
  WriteInputs("1.6617790 3.3382209 0 0 0 0 0 0\n");  // 0x154 and 0x2AB counts
  EmulierterModul m(inputs_);

  EXPECT_EQ(Output(0), ClockWord(m, 0xF73)) << "nothing converted before the first word";
  EXPECT_EQ(Output(0x2AB), ClockWord(m, 0xF71)) << "input 1, selected by 0xF73";
  EXPECT_EQ(Output(0x154), ClockWord(m, 0xF71)) << "input 0, selected by 0xF71";
}

TEST_F(EmulatedModuleTest, TakesRtsOnlyOnRisingDtrEdges) {
  WriteInputs("0 0 1.0 0 4.0 0 0 0\n");
  EmulierterModul m(inputs_);
  const uint16_t word = 0xF75;  // selects input 4
  for (int i = 0; i < 12; ++i) {
    bool bit = (word >> i) & 1;
    m.SetzeRts(bit);
    m.SetzeDtr(true);
    m.SetzeRts(!bit);  // a change while DTR is high is not taken
    m.SetzeDtr(true);  // nor is DTR set again without a falling edge
    m.SetzeDtr(false);
  }
  EXPECT_EQ(Output(EmulierterModul::Wandeln(4.0f)), ClockWord(m, 0xF71));
}

TEST_F(EmulatedModuleTest, ReadsTheInputsFileAgainWhenItChanges) {
  EmulierterModul m(inputs_);
  struct Step {
    const char* file;  // null: the file is removed
    std::vector<float> inputs;
  };
  const Step steps[] = {
      {"", {0, 0, 0, 0, 0, 0, 0, 0}},
      {"1 2 3 4 5 6 7 8", {1, 2, 3, 4, 5, 6, 7, 8}},
      // A word that is not a number keeps that input; missing ones keep theirs.
      {"0.5\r\nx 2.5", {0.5f, 2, 2.5f, 4, 5, 6, 7, 8}},
      {nullptr, {0.5f, 2, 2.5f, 4, 5, 6, 7, 8}},
      {"4.75 1e0 nan", {4.75f, 1, NAN, 4, 5, 6, 7, 8}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.file ? s.file : "(removed)");
    if (s.file) {
      WriteInputs(s.file);
    } else {
      ASSERT_EQ(0, unlink(inputs_.c_str()));
    }
    for (int i = 0; i < 8; ++i) {
      if (std::isnan(s.inputs[i])) {
        EXPECT_TRUE(std::isnan(m.Eingang(i))) << "input " << i;
      } else {
        EXPECT_EQ(s.inputs[i], m.Eingang(i)) << "input " << i;
      }
    }
  }
}

TEST_F(EmulatedModuleTest, WithoutAFileEachInputIsASlowRampAnEighthApart) {
  EmulierterModul m("");
  clock_.frozen = true;
  struct Case {
    uint64_t ms;
    int input;
    float volts;
  };
  const Case cases[] = {
      {0, 0, 0.0f},         {0, 1, 0.625f},     {0, 7, 4.375f},
      {10000, 0, 0.5f},     {10000, 7, 4.875f}, {12500, 7, 0.0f},
      {99999, 0, 4.99995f}, {100000, 0, 0.0f},  {250000, 2, 3.75f},
  };
  for (const Case& c : cases) {
    clock_.now_ms = c.ms;
    EXPECT_NEAR(c.volts, m.Eingang(c.input), 1e-4f) << c.ms << " ms, input " << c.input;
  }
}

class ModuleSourceTest : public EmulatedModuleTest {
 protected:
  void SetUp() override {
    EmulatedModuleTest::SetUp();
    if (!SpeicherBelegt()) SpeicherAlloc();
    SpeicherInit();
    Flag = 0;
    for (int k = 0; k < MAX_KANAELE; ++k) Werte[k]->Wert = 99.0f;
  }
  void TearDown() override {
    SetzeModemLeitungen(nullptr);
    EmulatedModuleTest::TearDown();
  }
};

TEST_F(ModuleSourceTest, AfterTwoCallsTheChannelsHoldTheEightInputs) {
  const float inputs[8] = {0.0f, 0.7f, 1.25f, 2.5f, 3.3f, 4.1f, 4.99f, 5.0f};
  std::string text;
  for (float v : inputs) text += std::to_string(v) + " ";
  WriteInputs(text);
  EmulierterModul m(inputs_);
  SetzeModemLeitungen(&m);

  KalDat(1);
  // Channel 0 reads the conversion of the word before it: none yet.
  EXPECT_EQ(0.0f, Werte[0]->Wert);
  for (int k = 1; k < 8; ++k) EXPECT_NEAR(inputs[k], Werte[k]->Wert, kStep) << "channel " << k;

  KalDat(1);
  for (int k = 0; k < 8; ++k) EXPECT_NEAR(inputs[k], Werte[k]->Wert, kStep) << "channel " << k;
  for (int k = 8; k < MAX_KANAELE; ++k) ASSERT_EQ(0.0f, Werte[k]->Wert) << "channel " << k;
}

TEST_F(ModuleSourceTest, RampsAreReadWhileTheyRise) {
  EmulierterModul m("");
  SetzeModemLeitungen(&m);
  clock_.now_ms = 1000;
  KalDat(1);
  KalDat(1);
  // A pass takes 0.7 s; each reading is the conversion taken during it.
  std::vector<float> first(8);
  for (int k = 0; k < 8; ++k) {
    first[k] = Werte[k]->Wert;
    float expected = 5.0f * static_cast<float>((1000 + 696 + k * 12500) % 100000) / 100000.0f;
    EXPECT_NEAR(expected, first[k], 0.05f) << "channel " << k;
  }
  // 10 s and two passes later every ramp is 0.57 V higher, or has begun
  // again at 0 (channel 0's reading comes from the pass before).
  clock_.now_ms += 10000;
  KalDat(1);
  KalDat(1);
  for (int k = 0; k < 8; ++k) {
    float rise = std::fmod(Werte[k]->Wert - first[k] + 5.0f, 5.0f);
    EXPECT_NEAR(5.0f * (10000 + 2 * 696) / 100000, rise, 0.02f) << "channel " << k;
  }
}

TEST_F(ModuleSourceTest, ThePortsLinesAreTheEmulatedModuleWhileTheDeviceNameSaysSo) {
  setenv("KALMO_COM3", kEmulierterModulName, 1);
  ModemLeitungen& first = ModemLeitungenFuerPort(3);
  EXPECT_NE(nullptr, dynamic_cast<EmulierterModul*>(&first));
  EXPECT_EQ(&first, &ModemLeitungenFuerPort(3)) << "the module keeps its state between cycles";
  EXPECT_TRUE(first.Bereit());

  setenv("KALMO_COM3", "/nonexistent/kalmo-com3", 1);
  ModemLeitungen& device = ModemLeitungenFuerPort(3);
  EXPECT_EQ(nullptr, dynamic_cast<EmulierterModul*>(&device));
  EXPECT_FALSE(device.Bereit());
  EXPECT_EQ(0u, device.Fehler().find("/nonexistent/kalmo-com3: ")) << device.Fehler();
  EXPECT_FALSE(device.Cts()) << "unusable lines read as CTS clear";
  unsetenv("KALMO_COM3");
  ModemLeitungenSchliessen();
}

}  // namespace
}  // namespace kalmo::platform
