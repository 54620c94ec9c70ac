// The table of the four serial ports COM1 to COM4.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/devices/serial_device.h"
#include "serial/circular_buffer.h"

namespace kalmo {

inline constexpr int PORT_ANZAHL = 4;
inline constexpr uint16_t PORT_EIGENER_EINGANG = 0x0001;  // flags: receive memory is the caller's
inline constexpr uint16_t PORT_EIGENER_AUSGANG = 0x0002;  // flags: transmit memory is the caller's

// Line status bits.
inline constexpr uint8_t LSR_DATEN = 0x01;
inline constexpr uint8_t LSR_FEHLER = 0x1E;  // overrun, parity, framing, break
inline constexpr uint8_t LSR_SENDER_LEER = 0x60;

// The registers of the port's UART as this platform keeps them: the device
// underneath is programmed with termios and served by a thread, and the
// values the driver wrote stay readable here.
struct UART_ZUSTAND {
  uint16_t divisor = 0;
  uint8_t lcr = 0;  // line control
  uint8_t ier = 0;  // interrupt enable: 0, 1 receive, 3 receive and transmit
  uint8_t mcr = 0;  // modem control
  // Under the receive buffer's lock: the error bits gathered since the line
  // status was last read, and a damaged byte held in the receive register
  // (it never enters the receive buffer).
  uint8_t lsr_fehler = 0;
  bool rbr_voll = false;
  uint8_t rbr = 0;
  // The system's error number of the last failed open, and of the device's
  // loss while the port was installed; 0 when none.
  int oeffnungs_fehler = 0;
  std::atomic<int> verloren{0};
  platform::SeriellesGeraet geraet;
  std::unique_ptr<platform::SeriellerEmpfaenger> empfaenger;
};

using PortHandler = void (*)();
using RxHook = void (*)(int port, uint8_t byte);
using TxHook = void (*)(int port);

struct PORT_INFO {
  uint16_t base;
  uint16_t vector;
  uint8_t irq_mask;
  CIRC_BUFFER* in_buffer;
  CIRC_BUFFER* out_buffer;
  // There is no interrupt vector table here; the receive thread takes the
  // place of the installed handler, so nothing is saved.
  PortHandler old_vector = nullptr;
  RxHook rx_hook = nullptr;
  TxHook tx_hook = nullptr;
  uint16_t flags = 0;
  UART_ZUSTAND uart{};
};

// The port's record, or null for a number outside 1 to 4.
PORT_INFO* port_info(int port);

}  // namespace kalmo
