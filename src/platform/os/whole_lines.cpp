#include "platform/os/whole_lines.h"

#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace kalmo::platform {
namespace {

// The size of the file up to and with its last line end; the file is read
// backwards through a descriptor of its own (the stream may be write-only).
off_t GanzeZeilenLaenge(int fd, off_t groesse) {
  std::string name = "/proc/self/fd/" + std::to_string(fd);
  int lesen = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (lesen < 0) return -1;
  char puffer[4096];
  off_t ende = groesse;
  off_t ergebnis = 0;
  while (ende > 0) {
    off_t von = ende > static_cast<off_t>(sizeof puffer) ? ende - sizeof puffer : 0;
    ssize_t n = ::pread(lesen, puffer, static_cast<size_t>(ende - von), von);
    if (n <= 0) {
      ergebnis = -1;
      break;
    }
    bool gefunden = false;
    for (ssize_t i = n - 1; i >= 0; --i) {
      if (puffer[i] == '\n') {
        ergebnis = von + i + 1;
        gefunden = true;
        break;
      }
    }
    if (gefunden) break;
    ende = von;
  }
  ::close(lesen);
  return ergebnis;
}

}  // namespace

void ZeilenweiseSchreiben(FILE* f) {
  if (f) std::setvbuf(f, nullptr, _IOLBF, BUFSIZ);
}

void AufGanzeZeilenKuerzen(FILE* f) {
  if (!f) return;
  // What did not get out must not get out later in part.
  ::__fpurge(f);
  int fd = ::fileno(f);
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
  off_t laenge = GanzeZeilenLaenge(fd, st.st_size);
  if (laenge < 0 || laenge == st.st_size) return;
  if (::ftruncate(fd, laenge) == 0) std::fseek(f, 0, SEEK_END);
}

}  // namespace kalmo::platform
