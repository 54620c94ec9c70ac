#include "platform/devices/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/os/child_process.h"
#include "platform/os/command_words.h"

namespace kalmo::platform {
namespace {

// How long a command may take to end after its input is closed.
constexpr int kEndeFristMs = 2000;

// The pipe into a printer command behind a stdio stream: a write that the
// command does not take within DRUCKER_FRIST_MS fails instead of blocking.
struct DruckerRohr {
  int fd = -1;
  pid_t pid = -1;
  bool zeit_ueberschritten = false;
};

DruckerRohr* offenes_rohr = nullptr;
FILE* offener_strom = nullptr;

int64_t JetztMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

ssize_t RohrSchreiben(void* cookie, const char* daten, size_t n) {
  auto* r = static_cast<DruckerRohr*>(cookie);
  const int64_t bis = JetztMs() + DRUCKER_FRIST_MS;
  size_t geschrieben = 0;
  while (geschrieben < n) {
    ssize_t w = ::write(r->fd, daten + geschrieben, n - geschrieben);
    if (w > 0) {
      geschrieben += static_cast<size_t>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno != EAGAIN) break;
    int64_t rest = bis - JetztMs();
    if (rest <= 0) {
      r->zeit_ueberschritten = true;
      break;
    }
    pollfd p{r->fd, POLLOUT, 0};
    ::poll(&p, 1, static_cast<int>(rest));
  }
  // Less than asked for marks the stream's error.
  return static_cast<ssize_t>(geschrieben);
}

int RohrSchliessen(void* cookie) {
  auto* r = static_cast<DruckerRohr*>(cookie);
  ::close(r->fd);
  r->fd = -1;
  return 0;
}

FILE* KommandoOeffnen(const std::string& kommando) {
  std::vector<std::string> worte;
  if (!KommandoZerlegen(kommando, &worte) || worte.empty()) return nullptr;
  // A printer command that has ended must give a write error (and the
  // printer-error line), not kill the program with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  int rohr[2];
  if (::pipe2(rohr, O_CLOEXEC) != 0) return nullptr;
  pid_t pid = KommandoStarten(worte, rohr[0]);
  ::close(rohr[0]);
  if (pid < 0) {
    ::close(rohr[1]);
    return nullptr;
  }
  ::fcntl(rohr[1], F_SETFL, ::fcntl(rohr[1], F_GETFL) | O_NONBLOCK);
  auto* r = new DruckerRohr{rohr[1], pid, false};
  cookie_io_functions_t funktionen{nullptr, RohrSchreiben, nullptr, RohrSchliessen};
  FILE* f = ::fopencookie(r, "w", funktionen);
  if (!f) {
    ::close(rohr[1]);
    KindBeenden(pid, 0);
    delete r;
    return nullptr;
  }
  offenes_rohr = r;
  offener_strom = f;
  return f;
}

}  // namespace

FILE* DruckerOeffnen() {
  const char* ziel = std::getenv("KALMO_PRN");
  if (!ziel || !*ziel) return nullptr;
  if (ziel[0] == '|') return KommandoOeffnen(ziel + 1);
  return std::fopen(ziel, "ae");
}

bool DruckerZeitUeberschritten(FILE* f) {
  return f && f == offener_strom && offenes_rohr->zeit_ueberschritten;
}

int DruckerSchliessen(FILE* f) {
  if (f != offener_strom) return std::fclose(f);
  DruckerRohr* r = offenes_rohr;
  offenes_rohr = nullptr;
  offener_strom = nullptr;
  int ergebnis = std::fclose(f);
  // A command that does not take its input will not end by itself.
  KindErgebnis e = KindBeenden(r->pid, r->zeit_ueberschritten ? 0 : kEndeFristMs);
  if (e.art != KindErgebnis::Art::Beendet || e.code != 0) ergebnis = EOF;
  delete r;
  return ergebnis;
}

}  // namespace kalmo::platform
