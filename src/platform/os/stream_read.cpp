#include "platform/os/stream_read.h"

#include <fcntl.h>
#include <poll.h>

#include <cerrno>

#include "platform/os/signals.h"

namespace kalmo::platform {
namespace {
// The longest single wait for data: an end request is seen within it, even
// when its signal went to another thread.
constexpr int kWarteScheibeMs = 100;
}  // namespace

void OhneBlockierenLesen(FILE* f) {
  int fd = ::fileno(f);
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

int ZeichenHolen(FILE* f, bool* abgebrochen) {
  for (;;) {
    if (EndeAngefordert()) {
      *abgebrochen = true;
      return EOF;
    }
    errno = 0;
    int c = std::getc(f);
    if (c != EOF || !std::ferror(f) || (errno != EAGAIN && errno != EINTR)) return c;
    std::clearerr(f);
    pollfd p{::fileno(f), POLLIN, 0};
    ::poll(&p, 1, kWarteScheibeMs);
  }
}

}  // namespace kalmo::platform
