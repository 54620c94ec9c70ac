// The input script reader takes any bytes. A script it accepts must also come
// with no error text, and one it refuses must say why.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  using namespace kalmo::platform;
  std::string_view text(reinterpret_cast<const char*>(daten), groesse);
  std::vector<SkriptBefehl> befehle;
  std::string fehler;
  if (SkriptLesen(text, &befehle, &fehler)) {
    if (!fehler.empty()) std::abort();
    for (const SkriptBefehl& b : befehle)
      if (b.zeile < 1) std::abort();
  } else if (fehler.empty()) {
    std::abort();
  }
  // A key name on its own, as the key commands take it.
  SkriptTaste taste;
  TastenNameLesen(text.substr(0, 64), &taste);
  return 0;
}
