/*
 * Turns differences of the monotonic clock into timer ticks.
 */
#include "platform/os/stopwatch.h"

#include "platform/os/clock.h"

namespace kalmo {
namespace {

uint64_t start_ms = 0;

uint32_t TicksAus(uint64_t ms) {
  // Multiplying first keeps the fraction: 1000 ms give 182000 / 10000 = 18 ticks.
  return static_cast<uint32_t>(ms * 182 / 10000);
}

}  // namespace

uint32_t UtlStopUhr(int modus) {
  uint64_t jetzt = platform::AktuelleUhr().MonotonMs();
  if (modus == 0) {
    start_ms = jetzt;
    return 0;
  }
  return TicksAus(jetzt - start_ms);
}

uint32_t BiosTicks() {
  // Set by the first call, which therefore returns about 0.
  static const uint64_t programm_start = platform::AktuelleUhr().MonotonMs();
  return TicksAus(platform::AktuelleUhr().MonotonMs() - programm_start);
}

}  // namespace kalmo
