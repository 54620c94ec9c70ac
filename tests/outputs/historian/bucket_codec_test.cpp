// The compressed columns and time axes: every series comes back bit for bit,
// also from the bytes of a window that is still growing, and damaged bytes
// are refused instead of read past their end.
#include "outputs/historian/bucket_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace kalmo {
namespace {

// Comparing bit patterns tells 0.0 from -0.0 and lets a NaN equal itself; comparing floats with ==
// would do neither.
uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// One column of test data; werte and status have the same length, one entry of each per sample.
struct Reihe {
  const char* name;
  std::vector<float> werte;
  std::vector<uint16_t> status;
};

std::vector<Reihe> Reihen() {
  std::vector<Reihe> r;
  // The fixed seed gives the same sequence on each run, so a failure can be repeated.
  std::mt19937 zufall(7);
  // Calls wert and then status for each sample. The random series draws both from the one
  // generator, so changing this order changes its data.
  auto dazu = [&](const char* name, auto wert, auto status, int n) {
    Reihe x{name, {}, {}};
    for (int i = 0; i < n; ++i) {
      x.werte.push_back(wert(i));
      x.status.push_back(status(i));
    }
    r.push_back(x);
  };
  dazu(
      "one sample", [](int) { return 4.5f; }, [](int) { return uint16_t{0x0002}; }, 1);
  dazu(
      "constant", [](int) { return 100.0f; }, [](int) { return uint16_t{0x0082}; }, 700);
  dazu(
      "ramp with a step of 0.2", [](int i) { return 3.0f + 0.2f * static_cast<float>(i); },
      [](int i) { return static_cast<uint16_t>(i < 300 ? 0x0002 : 0x0024); }, 600);
  dazu(
      "toggling message", [](int i) { return static_cast<float>(i % 2); },
      [](int i) { return static_cast<uint16_t>(i % 2 ? 0x0200 : 0x0400); }, 501);
  // Any 32-bit pattern may turn up, NaNs with odd payloads included, and neighbouring values have
  // nothing in common that a prediction could use.
  dazu(
      "random bits",
      [&](int) {
        uint32_t u = zufall();
        float f;
        std::memcpy(&f, &u, sizeof f);
        return f;
      },
      [&](int) { return static_cast<uint16_t>(zufall()); }, 400);
  dazu(
      "special values",
      [](int i) {
        const float s[] = {0.0f,
                           -0.0f,
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::denorm_min(),
                           -1e38f,
                           1e38f};
        return s[i % 8];
      },
      [](int i) { return static_cast<uint16_t>(i % 3 == 0 ? 0xFFFF : 0); }, 64);
  // The series range from one sample to 700, so columns with no predecessor to predict from are
  // covered as well as long ones.
  return r;
}

TEST(HistoryColumn, EverySeriesComesBackBitForBitAlsoFromAGrowingColumn) {
  for (const Reihe& r : Reihen()) {
    SCOPED_TRACE(r.name);
    SpaltenKodierer k;
    for (size_t i = 0; i < r.werte.size(); ++i) {
      k.Hinzu(r.werte[i], r.status[i]);
      // The bytes of the open column hold every sample so far.
      if (i == r.werte.size() / 2 || i + 1 == r.werte.size()) {
        // Samples are added after this call, so Bytes has to return a readable copy without
        // closing the encoder or disturbing its state.
        const std::vector<uint8_t> b = k.Bytes();
        std::vector<float> w;
        std::vector<uint16_t> s;
        ASSERT_TRUE(SpalteDekodieren(b.data(), b.size(), i + 1, &w, &s));
        ASSERT_EQ(i + 1, w.size());
        for (size_t j = 0; j <= i; ++j) {
          ASSERT_EQ(Bits(r.werte[j]), Bits(w[j])) << j;
          ASSERT_EQ(r.status[j], s[j]) << j;
        }
      }
    }
  }
}

TEST(HistoryColumn, SlowSeriesTakeFarLessThanTheirRawSize) {
  // A constant value with a constant status: a bit a sample and one run.
  SpaltenKodierer k;
  for (int i = 0; i < 600; ++i) k.Hinzu(42.0f, 0x0002);
  // The limit is 75 + 12 = 87 bytes, against 3600 raw bytes for 600 samples of a 4-byte value and
  // a 2-byte status.
  EXPECT_LE(k.Bytes().size(), 600u / 8 + 12);
  // A ramp as the simulation makes it (float steps of 0.2): the prediction
  // from the last two values hits nearly every time.
  SpaltenKodierer r;
  float v = 3.0f;
  // Adding 0.2 step by step lets rounding errors build up, unlike the ramp in Reihen, which
  // computes each value from its index. The limit of 300 bytes allows four bits a sample.
  for (int i = 0; i < 600; ++i) r.Hinzu(v += 0.2f, 0x0002);
  EXPECT_LE(r.Bytes().size(), 600u * 4 / 8);
  // A message toggling every cycle: its status costs two bits a sample.
  SpaltenKodierer m;
  for (int i = 0; i < 600; ++i) m.Hinzu(1.0f, i % 2 ? 0x0200 : 0x0400);
  // One bit for the unchanged value and two for the status make three bits a sample: 225 bytes,
  // plus 12 for the fixed part.
  EXPECT_LE(m.Bytes().size(), 600u * 3 / 8 + 12);
}

// Each call asks for more than the bytes can give, and the decoder has to return false instead of
// handing out a partial column as complete.
TEST(HistoryColumn, DamagedBytesAreRefused) {
  SpaltenKodierer k;
  for (int i = 0; i < 100; ++i)
    k.Hinzu(static_cast<float>(i) * 1.7f, i % 10 == 0 ? 0x0004 : 0x0002);
  const std::vector<uint8_t> b = k.Bytes();
  std::vector<float> w;
  std::vector<uint16_t> s;
  // The column holds 100 samples; bits left over in the last byte must not pass for a 101st.
  EXPECT_FALSE(SpalteDekodieren(b.data(), b.size(), 101, &w, &s)) << "more samples than stored";
  EXPECT_FALSE(SpalteDekodieren(b.data(), b.size() / 2, 100, &w, &s)) << "cut in half";
  EXPECT_FALSE(SpalteDekodieren(b.data(), 0, 100, &w, &s)) << "empty";
  std::vector<uint8_t> lang = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01};
  EXPECT_FALSE(SpalteDekodieren(lang.data(), lang.size(), 1, &w, &s)) << "length beyond the bytes";
}

// A time axis given as the differences between neighbouring times; n steps make n + 1 times.
struct ZeitFall {
  const char* name;
  std::vector<int64_t> schritte;  // between two times
};

TEST(HistoryTimeAxis, EveryStepPatternComesBack) {
  const ZeitFall faelle[] = {
      {"steady 1 s", std::vector<int64_t>(599, 1000)},
      {"jitter of a few ms", {1000, 1003, 998, 1001, 1000, 999, 1002, 1000}},
      {"each size of change", {1000, 1063, 1000, 1500, 1000, 9000, 1000, 100000, 5}},
      {"clock back and a day's gap", {1000, -3600000, 1000, 86400000, 0, 0}},
  };
  for (const ZeitFall& f : faelle) {
    SCOPED_TRACE(f.name);
    const int64_t beginn = 1800000000123;
    // The first time equals beginn and is still added with Hinzu, so the decoder is asked for
    // soll.size() times, the first included.
    std::vector<int64_t> soll = {beginn};
    for (int64_t s : f.schritte) soll.push_back(soll.back() + s);
    ZeitKodierer k(beginn);
    for (int64_t t : soll) k.Hinzu(t);
    const std::vector<uint8_t> b = k.Bytes();
    std::vector<int64_t> ist;
    ASSERT_TRUE(ZeitenDekodieren(b.data(), b.size(), beginn, soll.size(), &ist));
    EXPECT_EQ(soll, ist);
  }
}

TEST(HistoryTimeAxis, ASteadyCycleCostsABitACycleAndTooFewBytesAreRefused) {
  ZeitKodierer k(0);
  for (int i = 0; i < 600; ++i) k.Hinzu(i * 1000);
  const std::vector<uint8_t> b = k.Bytes();
  // 75 bytes for 600 single bits, plus 4 for the start, make a limit of 79 bytes.
  EXPECT_LE(b.size(), 600u / 8 + 4);
  std::vector<int64_t> z;
  // One byte has only eight bits, too few for 600 times even at one bit each, so the decoder must
  // refuse it.
  EXPECT_FALSE(ZeitenDekodieren(b.data(), 1, 0, 600, &z));
}

}  // namespace
}  // namespace kalmo
