/*
 * Answers time queries and waits through one replaceable clock pointer, which starts at the system
 * clock. Both wait functions meet in one routine, which hands the wait to the installed hook,
 * sleeps in one go, or sleeps in slices while it polls a condition. The pointer and the hook are
 * plain globals without a lock.
 */
#include "platform/os/clock.h"

#include <chrono>
#include <thread>

#include "platform/os/signals.h"

namespace kalmo::platform {
namespace {

class SystemUhr : public Uhr {
 public:
  time_t Jetzt() override { return std::time(nullptr); }
  int64_t JetztMs() override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  }
  uint64_t MonotonMs() override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
  void Warten(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

SystemUhr system_uhr;
Uhr* aktuelle_uhr = &system_uhr;
WarteHaken warte_haken = nullptr;
// The slice of a wait with a condition when no presenter waits for input.
constexpr uint64_t kScheibeMs = 10;

}  // namespace

Uhr& AktuelleUhr() {
  return *aktuelle_uhr;
}
void SetzeUhr(Uhr* uhr) {
  // The pointer is kept but not owned, so the clock must live until another is set.
  aktuelle_uhr = uhr ? uhr : &system_uhr;
}

struct tm LokaleZeit(time_t t) {
  struct tm z {};
  localtime_r(&t, &z);
  return z;
}

void SetzeWarteHaken(WarteHaken haken) {
  warte_haken = haken;
}

void delay(uint32_t ms) {
  WartenBis(ms, nullptr);
}

void WartenBis(uint32_t ms, WarteEnde fertig) {
  if (warte_haken && aktuelle_uhr == &system_uhr) {
    warte_haken(ms, fertig);
  } else if (!fertig) {
    aktuelle_uhr->Warten(ms);
  } else {
    // Without a presenter's wait the condition is looked at between slices.
    Uhr& uhr = *aktuelle_uhr;
    const uint64_t ende = uhr.MonotonMs() + ms;
    // The condition is tested before the first sleep. With ms = 25 and exact sleeps the slices are
    // 10, 10 and 5.
    for (uint64_t jetzt = uhr.MonotonMs(); jetzt < ende && !fertig(); jetzt = uhr.MonotonMs()) {
      const uint64_t rest = ende - jetzt;
      uhr.Warten(static_cast<uint32_t>(rest < kScheibeMs ? rest : kScheibeMs));
    }
  }
  EndePruefen();
}

}  // namespace kalmo::platform
