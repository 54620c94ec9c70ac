#include "serial/circular_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace kalmo {
namespace {

std::vector<uint8_t> Folge(int n, int erstes = 0) {
  std::vector<uint8_t> v(n);
  for (int i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(erstes + i);
  return v;
}

// A 16-byte buffer whose head and tail stand `stand` bytes from the start.
class CircBufferTest : public ::testing::Test {
 protected:
  void Stellen(int stand) {
    init_circ_buffer(&cb_, block_, sizeof block_);
    std::vector<uint8_t> fuell = Folge(stand, 200), weg(stand);
    ASSERT_EQ(stand, puts_circ_buffer(fuell.data(), stand, &cb_));
    ASSERT_EQ(stand, gets_circ_buffer(weg.data(), stand, &cb_));
    ASSERT_EQ(0, check_circ_buffer_fill(&cb_));
  }
  int Offset(const uint8_t* p) const { return static_cast<int>(p - block_); }

  uint8_t block_[16] = {};
  CIRC_BUFFER cb_;
};

TEST_F(CircBufferTest, PutWrapsAtTheEndAndTakeReturnsTheBytesInOrder) {
  Stellen(12);  // 4 bytes before the end
  std::vector<uint8_t> daten = Folge(10, 1);
  ASSERT_EQ(10, puts_circ_buffer(daten.data(), 10, &cb_));
  EXPECT_EQ(0, std::memcmp(block_ + 12, daten.data(), 4));
  EXPECT_EQ(0, std::memcmp(block_, daten.data() + 4, 6));
  EXPECT_EQ(6, Offset(cb_.head));
  EXPECT_EQ(10, check_circ_buffer_fill(&cb_));

  std::vector<uint8_t> zurueck(10);
  ASSERT_EQ(10, gets_circ_buffer(zurueck.data(), 10, &cb_));
  EXPECT_EQ(daten, zurueck);
  EXPECT_EQ(6, Offset(cb_.tail));
  EXPECT_EQ(0, check_circ_buffer_fill(&cb_));
}

struct Fall {
  const char* name;
  int stand;      // head and tail before the put
  int put;        // bytes put
  int take;       // maximum taken afterwards
  int gesetzt;    // result of the put
  int genommen;   // result of the take
  int head_nach;  // head after the put
  int tail_nach;  // tail after the take
};

class CircBufferFaelle : public CircBufferTest, public ::testing::WithParamInterface<Fall> {};

TEST_P(CircBufferFaelle, PutAndTake) {
  const Fall& f = GetParam();
  Stellen(f.stand);
  std::vector<uint8_t> daten = Folge(f.put, 1);
  EXPECT_EQ(f.gesetzt, puts_circ_buffer(daten.data(), f.put, &cb_));
  EXPECT_EQ(f.head_nach, Offset(cb_.head));
  std::vector<uint8_t> zurueck(f.take > 0 ? f.take : 1);
  EXPECT_EQ(f.genommen, gets_circ_buffer(zurueck.data(), f.take, &cb_));
  EXPECT_EQ(f.tail_nach, Offset(cb_.tail));
  EXPECT_EQ(f.gesetzt - f.genommen, check_circ_buffer_fill(&cb_));
  for (int i = 0; i < f.genommen; ++i) EXPECT_EQ(daten[i], zurueck[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, CircBufferFaelle,
    ::testing::Values(
        // all or nothing: 17 bytes never fit into 16, nothing moves
        Fall{"TooBigForEmpty", 0, 17, 4, 0, 0, 0, 0}, Fall{"FillsExactly", 0, 16, 16, 16, 16, 0, 0},
        Fall{"FillsExactlyAcrossTheEnd", 5, 16, 16, 16, 16, 5, 5},
        Fall{"EndsAtTheLastByte", 10, 6, 6, 6, 6, 0, 0},
        // the take is cut to what the buffer holds, in one piece and across the end
        Fall{"TakeCutInOnePiece", 2, 5, 9, 5, 5, 7, 7},
        Fall{"TakeCutAcrossTheEnd", 14, 5, 9, 5, 5, 3, 3},
        Fall{"TakeLessThanHeldAcrossTheEnd", 14, 5, 3, 5, 3, 3, 1},
        Fall{"TakeZero", 3, 4, 0, 4, 0, 7, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CircBufferTest, PutThatDoesNotFitTheFreeSpaceQueuesNothing) {
  Stellen(0);
  std::vector<uint8_t> erst = Folge(10, 1), dann = Folge(7, 50);
  ASSERT_EQ(10, puts_circ_buffer(erst.data(), 10, &cb_));
  EXPECT_EQ(0, puts_circ_buffer(dann.data(), 7, &cb_));
  EXPECT_EQ(10, check_circ_buffer_fill(&cb_));
  std::vector<uint8_t> zurueck(16);
  ASSERT_EQ(10, gets_circ_buffer(zurueck.data(), 16, &cb_));
  zurueck.resize(10);
  EXPECT_EQ(erst, zurueck);
}

TEST_F(CircBufferTest, TakingFromAnEmptyBufferDoesNotWaitForTheLock) {
  Stellen(3);
  uint8_t b;
  // The receive side holds the lock; an empty buffer answers 0 at once.
  std::lock_guard<std::mutex> l(cb_.sperre);
  EXPECT_EQ(0, gets_circ_buffer(&b, 1, &cb_));
}

TEST_F(CircBufferTest, ResetEmptiesAndClearsOverflow) {
  Stellen(5);
  std::vector<uint8_t> d = Folge(4);
  puts_circ_buffer(d.data(), 4, &cb_);
  cb_.overflow = 1;
  reset_circ_buffer(&cb_);
  EXPECT_EQ(0, check_circ_buffer_fill(&cb_));
  EXPECT_EQ(0, check_circ_buffer_over(&cb_));
  EXPECT_EQ(16, check_circ_buffer_size(&cb_));
  EXPECT_EQ(cb_.start, cb_.head);
  EXPECT_EQ(cb_.start, cb_.tail);
}

TEST(CircBufferOhneSpeicher, RefusesEveryPut) {
  CIRC_BUFFER cb;
  init_circ_buffer(&cb, nullptr, 0);
  uint8_t b = 1;
  EXPECT_EQ(0, puts_circ_buffer(&b, 1, &cb));
  EXPECT_EQ(0, gets_circ_buffer(&b, 1, &cb));
  EXPECT_EQ(0, check_circ_buffer_size(&cb));
}

}  // namespace
}  // namespace kalmo
