#include "platform/os/standard_error.h"

#include <errno.h>
#include <unistd.h>

#include <string>

#include "platform/os/cp437.h"

namespace kalmo::platform {
namespace {

// Taken before main: the start-up turns the words of the command line,
// the program's path among them, into capitals in place.
const std::string kProgrammName = program_invocation_short_name;

}  // namespace

void FehlerzeileSchreiben(std::string_view cp437) {
  std::string zeile = kProgrammName;
  zeile += ": ";
  zeile += Cp437ZuLocale(cp437);
  zeile += '\n';
  size_t geschrieben = 0;
  while (geschrieben < zeile.size()) {
    ssize_t n = ::write(STDERR_FILENO, zeile.data() + geschrieben, zeile.size() - geschrieben);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // no standard error: nobody to tell
    geschrieben += static_cast<size_t>(n);
  }
}

}  // namespace kalmo::platform
