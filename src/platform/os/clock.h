// Calendar time, the monotonic clock and waits; replaceable for tests.
#pragma once
#include <cstdint>
#include <ctime>

namespace kalmo::platform {

class Uhr {
 public:
  virtual ~Uhr() = default;
  virtual time_t Jetzt() = 0;  // calendar time, whole seconds
  // Calendar time in milliseconds since 1970 (UTC); a clock that knows only
  // seconds gives whole seconds.
  virtual int64_t JetztMs() { return static_cast<int64_t>(Jetzt()) * 1000; }
  virtual uint64_t MonotonMs() = 0;      // monotonic milliseconds
  virtual void Warten(uint32_t ms) = 0;  // a real wait (or the test's)
};

Uhr& AktuelleUhr();
// Null restores the system clock.
void SetzeUhr(Uhr* uhr);

// The local time of a calendar time.
struct tm LokaleZeit(time_t t);

// Waits ms milliseconds; while waiting the presenter keeps the screen alive
// and queues input.
void delay(uint32_t ms);

// The presenter's hook for waits: called instead of a plain sleep.
using WarteHaken = void (*)(uint32_t ms);
void SetzeWarteHaken(WarteHaken haken);

}  // namespace kalmo::platform
