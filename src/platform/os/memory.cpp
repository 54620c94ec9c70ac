/*
 * Reads free memory from /proc/meminfo and wraps malloc and free, with a countdown that can make
 * one allocation fail.
 */
#include "platform/os/memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kalmo::platform {
namespace {
int belegungs_fehler = 0;
}

uint64_t FreierSpeicher() {
  unsigned long long kb = 0;
  if (FILE* f = std::fopen("/proc/meminfo", "r")) {
    char zeile[128];
    while (std::fgets(zeile, sizeof zeile, f)) {
      if (std::sscanf(zeile, "MemAvailable: %llu kB", &kb) == 1) break;
    }
    std::fclose(f);
  }
  return kb * 1024ULL;
}

void* Belegen(size_t bytes) {
  // With n = 2 the first call counts down to 1 and allocates; the second reaches 0 and returns
  // null, and later calls allocate again.
  if (belegungs_fehler > 0 && --belegungs_fehler == 0) return nullptr;
  return std::malloc(bytes);
}

void Freigeben(void* p) {
  std::free(p);
}

void SetzeBelegungsFehler(int n) {
  belegungs_fehler = n;
}

}  // namespace kalmo::platform
