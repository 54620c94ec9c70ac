/*
 * Hands log lines from other threads to the main thread through a queue guarded by one mutex.
 * ThreadNotiz formats before it takes the lock, and ThreadNotizenSchreiben writes through printz
 * after releasing it.
 */
#include "logging/thread_notes.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "logging/error_file.h"

namespace kalmo {
namespace {

constexpr const char* kModul = "KALALLG";
constexpr size_t kHoechstens = 256;

struct Notiz {
  // Only the pointer is stored, so the name must outlive the queued note, as a string literal
  // does.
  const char* modul;
  int zeile;
  std::string text;
};

std::mutex sperre;
std::vector<Notiz> notizen;
unsigned long verworfen = 0;

}  // namespace

void ThreadNotiz(const char* modul, int zeile, const char* format, ...) {
  char text[512];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  std::lock_guard<std::mutex> l(sperre);
  if (notizen.size() >= kHoechstens) {
    ++verworfen;
    return;
  }
  notizen.push_back({modul, zeile, text});
}

// Runs every cycle: with nothing noted it allocates nothing.
void ThreadNotizenSchreiben() {
  std::vector<Notiz> zu_schreiben;
  unsigned long weg = 0;
  {
    std::lock_guard<std::mutex> l(sperre);
    if (notizen.empty() && verworfen == 0) return;
    // The swap empties the queue at once, so the slow file writing below does not hold up threads
    // waiting for the lock.
    zu_schreiben.swap(notizen);
    weg = verworfen;
    verworfen = 0;
  }
  for (const Notiz& n : zu_schreiben) printz(n.modul, n.zeile, "%s", n.text.c_str());
  if (weg) printz(kModul, __LINE__, "%lu Meldungen von Ausgaben verworfen\n", weg);
}

}  // namespace kalmo
