#include "platform/display/console.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/os/cp437.h"

namespace kalmo::platform {
namespace {
KonsolenZiel* ziel = nullptr;
}

void SetzeKonsolenZiel(KonsolenZiel* z) {
  if (!z) std::fflush(stdout);
  ziel = z;
}

void KonsoleSchreiben(std::string_view cp437) {
  if (ziel) {
    ziel->Schreiben(cp437);
    return;
  }
  std::string s = Cp437ZuLocale(cp437);
  std::fwrite(s.data(), 1, s.size(), stdout);
  std::fflush(stdout);
}

int KonsolePrintf(const char* format, ...) {
  char puffer[1024];
  va_list ap;
  va_start(ap, format);
  int n = std::vsnprintf(puffer, sizeof puffer, format, ap);
  va_end(ap);
  if (n < 0) return n;
  size_t laenge =
      static_cast<size_t>(n) < sizeof puffer ? static_cast<size_t>(n) : sizeof puffer - 1;
  KonsoleSchreiben(std::string_view(puffer, laenge));
  return static_cast<int>(laenge);
}

void KonsoleLoeschen() {
  if (ziel) {
    ziel->Loeschen();
    return;
  }
  // On standard output a clear is nothing: the lines written before stay
  // readable in the terminal's scrollback and in a redirected log.
}

}  // namespace kalmo::platform
