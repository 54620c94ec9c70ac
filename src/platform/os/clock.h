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

// A condition that ends a wait early; it is looked at before the wait and
// whenever input may have come.
using WarteEnde = bool (*)();
// Waits like delay, but no longer than until fertig holds.
void WartenBis(uint32_t ms, WarteEnde fertig);

// The presenter's hook for waits: called instead of a plain sleep; fertig
// may be null.
using WarteHaken = void (*)(uint32_t ms, WarteEnde fertig);
void SetzeWarteHaken(WarteHaken haken);

}  // namespace kalmo::platform
