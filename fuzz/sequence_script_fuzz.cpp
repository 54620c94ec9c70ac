// The sequence-control script takes any bytes, line after line.
#include "fuzz_support.h"
#include "pictures/sequence_control.h"
#include "platform/os/clock.h"

namespace {

class SchnelleUhr : public kalmo::platform::Uhr {
 public:
  time_t Jetzt() override { return 0; }
  // Each reading lies 3700 s after the one before, also across inputs, so time never runs
  // backwards.
  uint64_t MonotonMs() override { return ms += 3700000; }  // past any delay
  void Warten(uint32_t) override {}
  uint64_t ms = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  using namespace kalmo;
  static SchnelleUhr uhr;
  fuzz::Einrichten();
  platform::SetzeUhr(&uhr);
  AblaufBeenden();
  fuzz::DateiSchreiben("AbLauf.Kal", daten, groesse);
  // A fixed number of steps, so that a script which loops cannot hold up the fuzzer.
  for (int i = 0; i < 64; ++i) AblaufSteuerung();
  return 0;
}
