/*
 * Tests KalDat, which reads eight channels of a serial converter module by switching DTR and RTS
 * and sampling CTS, and stores volts in Werte. Most tests inject RecordingLines, whose trace also
 * receives the waits of the fake clock, so that order and timing can be compared step by step.
 * Others let KalDat open a device named by the KALMO_COM variables: the emulated module or an
 * unusable path. The fixture sets up tables, options, clock and environment and undoes the
 * injected parts afterwards, since they are global.
 */
#include "sources/conrad_module.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/fake_clock.h"
#include "installation/config_file.h"
#include "logging/error_file.h"
#include "model/options.h"
#include "model/tables.h"
#include "model/text_fields.h"
#include "platform/devices/modem_lines.h"
#include "startup/table_allocation.h"

namespace kalmo {
namespace {

// The volts of one count: 10 bits span 0 to 1023 over 5 V.
constexpr float kStep = 5.0f / 1023.0f;

// Modem lines that record what the source does with them; CTS follows
// `cts` (or `cts_bits`, one per read, when given).
class RecordingLines : public platform::ModemLeitungen {
 public:
  bool Bereit() override { return true; }
  const std::string& Fehler() const override { return error; }
  void SetzeDtr(bool on) override {
    // The control bit is what RTS shows when DTR rises, so it is noted before dtr changes. Setting
    // DTR again while it is high adds no bit.
    if (on && !dtr) rts_at_rising_dtr.push_back(rts);
    dtr = on;
    trace.push_back(on ? "DTR1" : "DTR0");
    Operation();
  }
  void SetzeRts(bool on) override {
    rts = on;
    trace.push_back(on ? "RTS1" : "RTS0");
    Operation();
  }
  bool Cts() override {
    trace.push_back("CTS");
    Operation();
    // Checked after Operation, so the very read that breaks the lines already returns false.
    // KalDat counts a clear CTS as a 1 bit, which is why failed lines read full scale.
    if (!error.empty()) return false;
    if (reads < cts_bits.size()) return cts_bits[reads++];
    return cts;
  }

  bool dtr = false;
  bool rts = false;
  bool cts = false;
  std::vector<bool> cts_bits;
  size_t reads = 0;
  std::vector<bool> rts_at_rising_dtr;
  std::vector<std::string> trace;
  // After this many operations the lines fail (a device unplugged mid-pass).
  std::optional<int> fail_after;
  int operations = 0;
  std::string error;

 private:
  void Operation() {
    // Operations are counted just while fail_after is set. The error then stays, as nothing here
    // clears it.
    if (fail_after && ++operations == *fail_after) error = "/dev/ttyUSB9: Input/output error";
  }
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  // The search resumes one character further on, so overlapping finds count too. `what` must not
  // be empty.
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

class KalDatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tables are allocated once per process and set back to their initial state for each test.
    if (!SpeicherBelegt()) SpeicherAlloc();
    SpeicherInit();
    CnfVoreinstellungen();
    Flag = 0;
    // A value KalDat cannot produce, so that a channel it leaves untouched shows.
    for (int k = 0; k < MAX_KANAELE; ++k) Werte[k]->Wert = 99.0f;
    char dir_template[] = "/tmp/kalmo_kaldat_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir_template));
    dir_ = dir_template;
    // Waits go into the same trace as the line changes, which makes their order visible.
    clock_.on_wait = [this](uint32_t ms) { lines_.trace.push_back("W" + std::to_string(ms)); };
    platform::SetzeUhr(&clock_);
    for (const char* name : kEnvironment) {
      const char* v = getenv(name);
      saved_env_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
      unsetenv(name);
    }
    // Closes lines that may still be open from an earlier test, so that the next KalDat opens the
    // device named now.
    platform::ModemLeitungenSchliessen();
  }

  void TearDown() override {
    // OpenCloseFehlerFile toggles, so without this check it would open a file that is already
    // closed.
    if (FehlerFile) OpenCloseFehlerFile();
    // Lines and clock are members of the fixture; the global pointers to them must be gone before
    // it is destroyed.
    platform::SetzeModemLeitungen(nullptr);
    platform::ModemLeitungenSchliessen();
    platform::SetzeUhr(nullptr);
    Flag = 0;
    for (size_t i = 0; i < saved_env_.size(); ++i) {
      if (saved_env_[i]) {
        setenv(kEnvironment[i], saved_env_[i]->c_str(), 1);
      } else {
        unsetenv(kEnvironment[i]);
      }
    }
    std::string command = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(0, std::system(command.c_str()));
  }

  void UseRecordingLines() { platform::SetzeModemLeitungen(&lines_); }

  // Starts the error file in the test's directory, as start-up does.
  void OpenErrorFile() {
    error_file_ = dir_ + "/Fehler.kal";
    // The name has to be in place before the toggle, which opens the file under it.
    TextKopieren(fehler_file, CNF_NAME_LAENGE, error_file_.c_str());
    OpenCloseFehlerFile();
  }
  std::string CloseErrorFile() {
    // Closing first puts buffered lines on disk before the file is read.
    OpenCloseFehlerFile();
    return ReadFile(error_file_);
  }

  // An inputs file for the emulated module on COM1, giving these counts.
  void EmulatedModuleOnCom1(const std::vector<int>& counts) {
    std::string path = dir_ + "/inputs.txt";
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(nullptr, f);
    // Counts are written as volts, so 1 becomes 0.004888. Six decimals are far finer than a step
    // of about 0.0049 V.
    for (int c : counts) std::fprintf(f, "%.6f\n", c * 5.0 / 1023.0);
    std::fclose(f);
    setenv("KALMO_COM1", platform::kEmulierterModulName, 1);
    setenv("KALMO_MODULE_INPUTS", path.c_str(), 1);
  }

  static constexpr const char* kEnvironment[] = {"KALMO_COM1", "KALMO_COM2", "KALMO_COM3",
                                                 "KALMO_COM4", "KALMO_MODULE_INPUTS"};
  // Runs parallel to kEnvironment; an empty entry means the variable was not set and is removed
  // again.
  std::vector<std::optional<std::string>> saved_env_;
  std::string dir_;
  std::string error_file_;
  testing::FakeClock clock_;
  RecordingLines lines_;
};

TEST_F(KalDatTest, SendsTheControlWordsInChannelOrderLeastSignificantBitFirst) {
  UseRecordingLines();
  KalDat(1);

  const uint16_t expected[8] = {0xF73, 0xF79, 0xF7B, 0xF75, 0xF77, 0xF7D, 0xF7F, 0xF71};
  ASSERT_EQ(8u * 12u, lines_.rts_at_rising_dtr.size());
  for (int k = 0; k < 8; ++k) {
    uint16_t word = 0;
    // Bit 0 comes first: 0xF73 appears on RTS as 1,1,0,0,1,1,1,0,1,1,1,1. The eight words differ
    // in bits 1 to 3 alone.
    for (int bit = 0; bit < 12; ++bit) {
      if (lines_.rts_at_rising_dtr[k * 12 + bit]) word |= static_cast<uint16_t>(1u << bit);
    }
    EXPECT_EQ(expected[k], word) << "channel " << k;
  }
}

TEST_F(KalDatTest, ClocksEachBitAndEndsEachWordWithTheRtsPulseAndWaits) {
  UseRecordingLines();
  KalDat(1);

  // RTS changes while DTR is low and has 1 ms to settle before the rising edge; CTS is read 1 ms
  // after it. RTS1 is the lowest bit of the first word, 0xF73.
  const std::vector<std::string> first_clock = {"DTR0", "W1", "RTS1", "W1", "DTR1", "W1", "CTS"};
  ASSERT_GE(lines_.trace.size(), first_clock.size());
  EXPECT_EQ(first_clock, std::vector<std::string>(lines_.trace.begin(),
                                                  lines_.trace.begin() + first_clock.size()));

  // 12 clock cycles of 7 steps each, then the end of the word.
  const std::vector<std::string> word_end = {"W1", "RTS0", "RTS1", "W50"};
  ASSERT_GE(lines_.trace.size(), 12u * 7u + word_end.size());
  EXPECT_EQ(word_end, std::vector<std::string>(lines_.trace.begin() + 12 * 7,
                                               lines_.trace.begin() + 12 * 7 + 4));
  EXPECT_EQ(8u * (12u * 7u + 4u), lines_.trace.size());
  // Each channel waits 12 times 3 ms, then 1 and 50 ms: 87 ms, or 696 ms for all eight.
  EXPECT_EQ(8u * (12u * 3u + 1u + 50u), clock_.waited_ms);
}

// The first ten bits read carry the weights 512 ... 1, the last two none.
TEST_F(KalDatTest, WeighsTheTenResultBitsAndIgnoresTheLastTwo) {
  struct Case {
    const char* name;
    std::vector<bool> cts_set;  // twelve reads of channel 0
    int counts;
  };
  // A clear CTS is a 1 bit. In "alternating" reads 1, 3, 5, 7 and 9 are clear: 512 + 128 + 32 + 8
  // + 2 = 682, which is 0x2AA and about 3.33 V.
  const Case cases[] = {
      {"most significant only", {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 512},
      {"least significant only", {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1}, 1},
      {"alternating", {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1}, 0x2AA},
      {"ignored bits clear CTS", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}, 0},
      {"all clear", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1023},
  };
  UseRecordingLines();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigning a fresh object resets the read position but keeps the address, so the pointer set
    // by UseRecordingLines stays valid.
    lines_ = RecordingLines();
    lines_.cts_bits = c.cts_set;
    lines_.cts = true;  // every later channel reads 0
    KalDat(1);
    EXPECT_FLOAT_EQ(static_cast<float>(c.counts / 1023.0 * 5.0), Werte[0]->Wert);
    EXPECT_EQ(0.0f, Werte[1]->Wert);
  }
}

TEST_F(KalDatTest, ReadsTheEmulatedModuleCountForCount) {
  // Every weight alone, both ends and two mixed patterns.
  const std::vector<int> counts = {0, 1, 2, 512, 256 + 128, 0x2AA, 0x155, 1023};
  EmulatedModuleOnCom1(counts);
  // The first pass fills the module's pipeline, as a result belongs to an earlier request; the
  // second pass is the one compared.
  KalDat(1);
  KalDat(1);
  for (int k = 0; k < 8; ++k) {
    EXPECT_FLOAT_EQ(static_cast<float>(counts[k] / 1023.0 * 5.0), Werte[k]->Wert)
        << "channel " << k;
  }
}

TEST_F(KalDatTest, CtsHeldClearOrSetReadsFullScaleOrZeroAndClearsTheOtherChannels) {
  struct Case {
    bool cts_set;
    float volts;
  };
  UseRecordingLines();
  for (const Case& c : {Case{false, 5.0f}, Case{true, 0.0f}}) {
    SCOPED_TRACE(c.cts_set ? "CTS set" : "CTS clear");
    // Preset again for each case, or the zeros of the first pass would hide a missing clear in the
    // second.
    for (int k = 0; k < MAX_KANAELE; ++k) Werte[k]->Wert = 99.0f;
    lines_.cts = c.cts_set;
    KalDat(1);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(c.volts, Werte[k]->Wert) << "channel " << k;
    for (int k = 8; k < MAX_KANAELE; ++k) ASSERT_EQ(0.0f, Werte[k]->Wert) << "channel " << k;
  }
}

TEST_F(KalDatTest, OptionELogsTheModuleThePortAddressesAndEveryChannel) {
  struct Case {
    int port;
    const char* com_line;  // null: none
  };
  // The three addresses are the port's base, base + 4 (modem control) and base + 6 (modem status).
  // Ports 0 and 5 log no such line.
  const Case cases[] = {
      {1, "Com1:  03f8   03fc  03fe\n"},
      {2, "Com2:  02f8   02fc  02fe\n"},
      {3, "Com3:  03e8   03ec  03ee\n"},
      {4, "Com4:  02e8   02ec  02ee\n"},
      {0, nullptr},
      {5, nullptr},
  };
  UseRecordingLines();
  for (const Case& c : cases) {
    SCOPED_TRACE("port " + std::to_string(c.port));
    Flag = FLAG_E;
    OpenErrorFile();
    KalDat(c.port);
    std::string log = CloseErrorFile();
    EXPECT_EQ(1, Count(log, "> 8 Kanäle/10 Bit- Datenerfassung von Conrad Elektronik\n"));
    EXPECT_EQ(c.com_line ? 1 : 0, Count(log, "Com"));
    // One line for the module, one for the addresses if there is one, and eight for the channels:
    // 10 or 9. The file is opened again under the same name for each case, so these counts also
    // need it to start empty.
    EXPECT_EQ(1 + (c.com_line ? 1 : 0) + 8, Count(log, "KALDAT:"));
    if (c.com_line) {
      EXPECT_EQ(1, Count(log, c.com_line));
    }
    for (int k = 0; k < 8; ++k) {
      // CTS stays clear here, hence 5.00 on every channel.
      std::string line = "Kanal=" + std::to_string(k) + " wert=    5.00 Vin=    5.00\n\n";
      EXPECT_EQ(1, Count(log, line)) << line;
    }
  }
}

TEST_F(KalDatTest, WithoutOptionELogsNothing) {
  UseRecordingLines();
  OpenErrorFile();
  KalDat(1);
  // SetUp left Flag at 0, so the open error file alone must not cause any output.
  std::string log = CloseErrorFile();
  EXPECT_EQ(0, Count(log, "KALDAT"));
}

// Port numbers other than 1 to 4 use COM1's module: the module keeps its
// pipeline between the calls, so the third call already reads the inputs.
TEST_F(KalDatTest, PortsZeroAndFiveUseTheModuleOnCom1) {
  const std::vector<int> counts = {100, 200, 300, 400, 500, 600, 700, 800};
  EmulatedModuleOnCom1(counts);
  // A broken COM2 makes a wrong choice of port visible: its channels would read full scale.
  setenv("KALMO_COM2", "/nonexistent/kalmo-com2", 1);
  KalDat(0);
  KalDat(5);
  // One count of tolerance. The second call can match on channel 0 just if ports 0 and 5 shared
  // one module, since its first result was requested in the first call.
  for (int k = 0; k < 8; ++k) EXPECT_NEAR(counts[k] * kStep, Werte[k]->Wert, kStep);
  KalDat(0);
  for (int k = 0; k < 8; ++k) EXPECT_NEAR(counts[k] * kStep, Werte[k]->Wert, kStep);
}

TEST_F(KalDatTest, UnusableDeviceLogsOneLinePerCycleAndReadsFullScale) {
  struct Case {
    const char* device;
    const char* reason;
  };
  // One path cannot be opened, the other opens but has no modem lines. The text after the prefix
  // comes from the system and is not compared.
  const Case cases[] = {
      {"/nonexistent/kalmo-com2", "/nonexistent/kalmo-com2: "},
      {"/dev/null", "/dev/null: keine Modemleitungen ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    setenv("KALMO_COM2", c.device, 1);
    OpenErrorFile();
    KalDat(2);
    KalDat(2);
    std::string log = CloseErrorFile();
    EXPECT_EQ(2, Count(log, std::string("Modemleitungen nicht nutzbar: ") + c.reason));
    // Option E is off, so the two fault lines are the only ones with KALDAT, one per call.
    EXPECT_EQ(2, Count(log, "KALDAT"));
    for (int k = 0; k < 8; ++k) EXPECT_EQ(5.0f, Werte[k]->Wert) << "channel " << k;
    for (int k = 8; k < MAX_KANAELE; ++k) ASSERT_EQ(0.0f, Werte[k]->Wert);
  }
}

TEST_F(KalDatTest, LinesFailingDuringThePassAreLoggedOnce) {
  UseRecordingLines();
  lines_.cts = true;
  // A channel takes 12 times 4 operations plus 2 for the closing RTS pulse. Channel 2 covers 101
  // to 150, so 120 falls inside it.
  lines_.fail_after = 120;  // 50 operations a channel: inside channel 2
  OpenErrorFile();
  KalDat(1);
  std::string log = CloseErrorFile();
  EXPECT_EQ(1, Count(log, "Modemleitungen nicht nutzbar: /dev/ttyUSB9: Input/output error\n"));
  // Channel 0 was read before the failure with CTS set, channel 7 after it. Channel 2 mixes both
  // and is not compared.
  EXPECT_EQ(0.0f, Werte[0]->Wert);
  EXPECT_EQ(5.0f, Werte[7]->Wert);
}

}  // namespace
}  // namespace kalmo
