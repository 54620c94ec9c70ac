/*
 * Moves bytes between a serial device and its port's ring buffers. The receiver object adds the
 * port number to the device's callbacks and forwards them to the com_ functions, which look up the
 * port's record and ignore an invalid number. Good bytes enter the receive buffer, damaged ones
 * stay in the register copy, and bytes to send leave the transmit buffer.
 */
#include "serial/interrupt_service.h"

#include "serial/port_table.h"

namespace kalmo {
namespace {

[[maybe_unused]] constexpr const char* kModul = "INIT_HAN";

class PortEmpfaenger : public platform::SeriellerEmpfaenger {
 public:
  explicit PortEmpfaenger(int port) : port_(port) {}
  void Empfangen(uint8_t byte) override { com_receive(port_, byte); }
  void Leitungsfehler(uint8_t byte, uint8_t status) override {
    com_line_error(port_, byte, status);
  }
  size_t Abholen(uint8_t* ziel, size_t max) override { return com_transmit(port_, ziel, max); }
  void Verloren(int fehler) override { com_device_lost(port_, fehler); }

 private:
  int port_;
};

}  // namespace

void com_receive(int port, uint8_t byte) {
  PORT_INFO* p = port_info(port);
  if (!p) return;
  // The hook also sees a byte that is then dropped. It runs before the lock is taken, so it may
  // use the buffer itself.
  if (p->rx_hook) p->rx_hook(port, byte);
  CIRC_BUFFER* cb = p->in_buffer;
  std::lock_guard<std::mutex> l(cb->sperre);
  // A buffer without memory has size 0 and ends here too, so a null head is never written through.
  if (cb->count >= cb->size) {
    cb->overflow = 1;
    return;
  }
  *cb->head = byte;
  cb->head = cb->head == cb->last ? cb->start : cb->head + 1;
  cb->count = static_cast<uint16_t>(cb->count + 1);
}

void com_line_error(int port, uint8_t byte, uint8_t status) {
  PORT_INFO* p = port_info(port);
  if (!p) return;
  std::lock_guard<std::mutex> l(p->in_buffer->sperre);
  // Error bits accumulate over several damaged bytes, while rbr keeps just the latest byte.
  p->uart.lsr_fehler |= status & LSR_FEHLER;
  p->uart.rbr_voll = true;
  p->uart.rbr = byte;
}

size_t com_transmit(int port, uint8_t* ziel, size_t max) {
  PORT_INFO* p = port_info(port);
  if (!p) return 0;
  CIRC_BUFFER* cb = p->out_buffer;
  bool leer;
  {
    std::lock_guard<std::mutex> l(cb->sperre);
    leer = cb->count == 0;
    if (leer) {
      // The buffer has run empty: the transmit interrupt switches itself off.
      p->uart.lcr &= 0x7F;
      p->uart.ier = 0x01;
    }
  }
  if (leer) {
    // Called after the lock is released, so the hook can refill the buffer; what it adds goes out
    // with a later call, as this one returns 0.
    if (p->tx_hook) p->tx_hook(port);
    return 0;
  }
  // Only this thread takes from the transmit buffer, so what was there is
  // still there.
  int n = gets_circ_buffer(ziel, max > 0x7FFF ? 0x7FFF : static_cast<int>(max), cb);
  return static_cast<size_t>(n);
}

void com_device_lost(int port, int fehler) {
  if (PORT_INFO* p = port_info(port)) p->uart.verloren = fehler;
}

std::unique_ptr<platform::SeriellerEmpfaenger> com_receiver(int port) {
  return std::make_unique<PortEmpfaenger>(port);
}

}  // namespace kalmo
