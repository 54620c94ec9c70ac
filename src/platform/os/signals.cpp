/*
 * Turns a signal or a request from the program into a flag, which EndePruefen later answers by
 * calling the handler outside signal context.
 */
#include "platform/os/signals.h"

#include <csignal>

namespace kalmo::platform {
namespace {

volatile std::sig_atomic_t ende_angefordert = 0;
EndeHandler ende_handler = nullptr;
bool handler_laeuft = false;

extern "C" void BeiSignal(int) {
  // Just the flag is set, because few functions may be called inside a signal handler.
  ende_angefordert = 1;
}

}  // namespace

void SignaleEinrichten() {
  struct sigaction sa {};
  sa.sa_handler = BeiSignal;
  sigemptyset(&sa.sa_mask);
  // No SA_RESTART: a blocking read returns so that the poll sees the request.
  sa.sa_flags = 0;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
}

bool EndeAngefordert() {
  return ende_angefordert != 0;
}

void EndeAnfordern() {
  ende_angefordert = 1;
}

void SetzeEndeHandler(EndeHandler handler) {
  ende_handler = handler;
}

void EndePruefen() {
  if (ende_angefordert && ende_handler && !handler_laeuft) {
    // Set before the call and never cleared: a handler that polls again does not re-enter itself,
    // and it runs at most once.
    handler_laeuft = true;
    ende_handler();
  }
}

}  // namespace kalmo::platform
