/*
 * Wraps an open file in a read-only custom stream whose callbacks stop at the first end-of-file
 * byte. The callbacks share one small heap object with the inner file and the flag that the byte
 * was seen. Closing the outer stream closes the file and frees the object.
 */
#include "platform/os/dos_text_file.h"

#include <sys/types.h>

#include <cstring>

#include "platform/os/dos_path.h"

namespace kalmo::platform {
namespace {

struct DosText {
  FILE* datei;
  bool ende = false;  // the end-of-file byte has been read
};

ssize_t Lesen(void* cookie, char* puffer, size_t groesse) {
  auto* t = static_cast<DosText*>(cookie);
  if (t->ende) return 0;
  size_t n = std::fread(puffer, 1, groesse, t->datei);
  if (n == 0 && std::ferror(t->datei)) return -1;
  if (const void* z = std::memchr(puffer, DOS_DATEIENDE, n)) {
    // The block may already reach past the marker, so the flag stops later reads. For "ab", 0x1A,
    // "cd" n drops from 5 to 2.
    t->ende = true;
    n = static_cast<size_t>(static_cast<const char*>(z) - puffer);
  }
  return static_cast<ssize_t>(n);
}

int Suchen(void* cookie, off64_t* position, int woher) {
  auto* t = static_cast<DosText*>(cookie);
  if (std::fseek(t->datei, static_cast<long>(*position), woher) != 0) return -1;
  long jetzt = std::ftell(t->datei);
  if (jetzt < 0) return -1;
  *position = jetzt;
  // The new position may lie before the marker, so reading must be possible again.
  t->ende = false;
  return 0;
}

int Schliessen(void* cookie) {
  auto* t = static_cast<DosText*>(cookie);
  int r = std::fclose(t->datei);
  delete t;
  return r;
}

}  // namespace

FILE* DosTextOeffnen(const char* dos_name, const char* modus) {
  FILE* datei = DateiOeffnen(dos_name, modus);
  if (!datei) return nullptr;
  auto* t = new DosText{datei};
  FILE* f = ::fopencookie(t, "r", {Lesen, nullptr, Suchen, Schliessen});
  if (!f) {
    std::fclose(datei);
    delete t;
  }
  return f;
}

}  // namespace kalmo::platform
