// The terminal input decoder takes any bytes, the way the terminal presenter
// feeds it: what it leaves for more is offered again as complete once nothing
// more comes. It never takes more than it was given, and never nothing from
// complete input (the presenter would wait for ever).
#include <cstdlib>
#include <string_view>

#include "platform/display/terminal_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  using namespace kalmo::platform;
  std::string_view rest(reinterpret_cast<const char*>(daten), groesse);
  while (!rest.empty()) {
    TerminalEingabe e;
    size_t n = TerminalDecodieren(rest, false, &e);
    if (n == 0) n = TerminalDecodieren(rest, true, &e);
    if (n == 0 || n > rest.size()) std::abort();
    rest.remove_prefix(n);
  }
  return 0;
}
