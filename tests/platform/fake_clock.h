// A clock for tests: waits return at once and are added up; the monotonic
// time moves on by each wait unless it is frozen.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/os/clock.h"

namespace kalmo::testing {

class FakeClock : public platform::Uhr {
 public:
  time_t Jetzt() override { return 0; }
  uint64_t MonotonMs() override { return now_ms; }
  void Warten(uint32_t ms) override {
    waited_ms += ms;
    if (!frozen) now_ms += ms;
    if (on_wait) on_wait(ms);
  }

  uint64_t now_ms = 0;
  uint64_t waited_ms = 0;
  bool frozen = false;
  std::function<void(uint32_t)> on_wait;
};

}  // namespace kalmo::testing
