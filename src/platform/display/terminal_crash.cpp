#include "platform/display/terminal_crash.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace kalmo::platform {
namespace {

constexpr int kSignale[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kAnzahl = sizeof kSignale / sizeof kSignale[0];

// Written before the handlers are installed and read only by them.
struct termios gespeichert {};
char folge_puffer[256];
size_t folge_laenge = 0;
struct sigaction alte[kAnzahl];
bool an = false;

extern "C" void BeiAbsturz(int signal) {
  // write and tcsetattr are async-signal-safe; a short write is retried.
  size_t geschrieben = 0;
  while (geschrieben < folge_laenge) {
    ssize_t n = ::write(1, folge_puffer + geschrieben, folge_laenge - geschrieben);
    if (n <= 0) break;
    geschrieben += static_cast<size_t>(n);
  }
  ::tcsetattr(0, TCSANOW, &gespeichert);
  // SA_RESETHAND gave the signal its default action back: raised again it
  // ends the process as it would have without this handler, with its core.
  ::raise(signal);
}

}  // namespace

void AbsturzSchutzAn(const struct termios& vorher, const char* folge) {
  gespeichert = vorher;
  folge_laenge = std::strlen(folge);
  if (folge_laenge >= sizeof folge_puffer) folge_laenge = sizeof folge_puffer - 1;
  std::memcpy(folge_puffer, folge, folge_laenge);
  struct sigaction sa {};
  sa.sa_handler = BeiAbsturz;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int i = 0; i < kAnzahl; ++i) sigaction(kSignale[i], &sa, &alte[i]);
  an = true;
}

void AbsturzSchutzAus() {
  if (!an) return;
  for (int i = 0; i < kAnzahl; ++i) sigaction(kSignale[i], &alte[i], nullptr);
  an = false;
}

}  // namespace kalmo::platform
