/*
 * Passes formatted notices on to a writer held in one atomic pointer.
 */
#include "platform/os/log_sink.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace kalmo::platform {
namespace {
std::atomic<LogZiel> ziel{nullptr};
}

void LogZielSetzen(LogZiel neu) {
  ziel.store(neu);
}

void Notiz(const char* modul, int zeile, const char* format, ...) {
  // Loaded once, so the null test and the call use the same writer even if it is replaced in
  // between.
  LogZiel z = ziel.load();
  if (!z) return;
  char text[512];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  z(modul, zeile, text);
}

}  // namespace kalmo::platform
