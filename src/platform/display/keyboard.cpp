#include "platform/display/keyboard.h"

#include <unistd.h>

#include <cerrno>

#include "platform/os/signals.h"

namespace kalmo::platform {
namespace {

// Without a presenter keys come from standard input, byte by byte; the end
// of the input (or a read error) reads as Escape so that a waiting loop can
// be left.
class StandardEingabe : public TastenQuelle {
 public:
  int WarteAufTaste() override {
    unsigned char c;
    for (;;) {
      ssize_t n = ::read(0, &c, 1);
      if (n == 1) return c;
      EndePruefen();
      // A closed or broken input never delivers a key again: it ends like
      // the end of the input instead of spinning here.
      if (n == 0 || errno != EINTR) return 27;
    }
  }
};

StandardEingabe standard_eingabe;
TastenQuelle* quelle = &standard_eingabe;

}  // namespace

void SetzeTastenQuelle(TastenQuelle* q) {
  quelle = q ? q : &standard_eingabe;
}

int getch() {
  int c = quelle->WarteAufTaste();
  EndePruefen();
  return c;
}

}  // namespace kalmo::platform
