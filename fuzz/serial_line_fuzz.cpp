// The recorder's serial line delivers any bytes, with line errors marked in
// the stream (PARMRK). Decoded and queued as the receive thread does it, the
// data bytes come out of the port in order, the damaged ones not at all, and
// nothing beyond the buffer's 2000 bytes is kept.
#include <cstdlib>
#include <vector>

#include "platform/devices/serial_device.h"
#include "serial/interrupt_service.h"
#include "serial/port_operations.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  using namespace kalmo;
  constexpr int kPort = 2;
  constexpr size_t kPuffer = 2000;
  reset_port(kPort);
  if (init_handl(kPort) != 1) std::abort();
  platform::FehlerMarkenLeser leser;
  std::vector<uint8_t> erwartet;
  auto daten_byte = [&](uint8_t b) {
    com_receive(kPort, b);
    if (erwartet.size() < kPuffer) erwartet.push_back(b);
  };
  for (size_t i = 0; i < groesse; ++i) {
    const auto e = leser.Weiter(daten[i]);
    if (e.art == platform::FehlerMarkenLeser::Art::Byte) daten_byte(e.byte);
    if (e.art == platform::FehlerMarkenLeser::Art::Fehler) {
      if ((e.status & ~(platform::LEITUNG_UEBERLAUF | platform::LEITUNG_PARITAET |
                        platform::LEITUNG_RAHMEN | platform::LEITUNG_BREAK)) != 0)
        std::abort();
      com_line_error(kPort, e.byte, e.status);
    }
    uint8_t nach;
    if (leser.Nachlauf(&nach)) daten_byte(nach);
  }
  // A pending line error is reported once, then the data is there.
  int wartend = check_port_hw(kPort);
  if (wartend < 0) wartend = check_port_hw(kPort);
  if (wartend != static_cast<int>(erwartet.size())) std::abort();
  std::vector<uint8_t> geholt(kPuffer + 1);
  const int n = gets_com(geholt.data(), static_cast<int16_t>(geholt.size()), kPort);
  geholt.resize(n < 0 ? 0 : static_cast<size_t>(n));
  if (geholt != erwartet) std::abort();
  reset_port(kPort);
  return 0;
}
