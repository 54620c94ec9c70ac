/*
 * Sets up, runs and shuts down a port by combining its device, its two ring buffers and the
 * register copies. Usually init_port opens the device, init_buffer_out supplies transmit memory
 * and init_handl supplies receive memory and starts the thread; caller memory has to be set before
 * the init call that would otherwise allocate. Then putsi_com queues bytes and wakes the device,
 * and gets_com takes what arrived. Changes to the interrupt enable copy are made under the
 * transmit buffer's lock, since the device's thread changes it too. reset_port takes it all down
 * again.
 */
#include "serial/port_operations.h"

#include <string>

#include "platform/os/memory.h"
#include "serial/interrupt_service.h"

namespace kalmo {
namespace {

[[maybe_unused]] constexpr const char* kModul = "INIT_COM";

constexpr uint16_t kEingangGroesse = 2000;
constexpr uint16_t kAusgangGroesse = 1000;

// Kept here so that port_device_name can hand out a pointer; it holds until init_port assigns a
// new name.
std::string geraete_name[PORT_ANZAHL];

// Pairs what the caller passes with its divisor: 9600 and 96 both give 12, and 115200 / 12 = 9600.
struct Rate {
  uint16_t argument;
  uint16_t divisor;
};
// Divisors of the 115200 Hz base rate; rates in full and in hundreds.
constexpr Rate kRaten[] = {
    {300, 384}, {3, 384}, {600, 192}, {6, 192}, {1200, 96}, {12, 96},
    {2400, 48}, {24, 48}, {4800, 24}, {48, 24}, {9600, 12}, {96, 12},
    {19200, 6}, {19, 6},  {38400, 3}, {38, 3},  {56, 2},    {112, 1},
};

// Switches the port's interrupts off: the receive thread stops (the device
// stays open) and the registers read as the PC's would.
void disable_port_int(PORT_INFO* p) {
  // Done before taking the lock: com_transmit needs the same lock on the device's thread, so
  // waiting for that thread while holding it could block forever.
  p->uart.geraet.Anhalten();
  std::lock_guard<std::mutex> l(p->out_buffer->sperre);
  p->uart.lcr &= 0x7F;
  p->uart.ier = 0;
  p->uart.mcr = 0;
}

// Releases the driver's own memory of a buffer and leaves it without memory.
void BufferFreigeben(PORT_INFO* p, CIRC_BUFFER* cb, uint16_t flag) {
  // A set flag marks the caller's memory, which is not freed here. Clearing the flag afterwards
  // makes the next installation allocate a block of the driver's own.
  if (!(p->flags & flag) && cb->start) platform::Freigeben(cb->start);
  init_circ_buffer(cb, nullptr, 0);
  p->flags &= static_cast<uint16_t>(~flag);
}

// Gives a buffer the caller's memory.
int BufferSetzen(PORT_INFO* p, CIRC_BUFFER* cb, uint16_t flag, uint8_t* block, uint16_t size) {
  if (!block || size == 0) return 0;
  init_circ_buffer(cb, block, size);
  p->flags |= flag;
  return 1;
}

// The line status register: reading it clears its error bits.
uint8_t LineStatus(PORT_INFO* p) {
  std::lock_guard<std::mutex> l(p->in_buffer->sperre);
  uint8_t lsr = p->uart.lsr_fehler;
  if (p->uart.rbr_voll) lsr |= LSR_DATEN;
  // count is atomic, so the transmit buffer's lock is not needed. This bit and the data bit are
  // worked out afresh on each read; clearing affects just the error bits.
  if (p->out_buffer->count == 0) lsr |= LSR_SENDER_LEER;
  p->uart.lsr_fehler = 0;
  return lsr;
}

}  // namespace

int init_port(int port, uint16_t baud, char paritaet, int datenbits, int stopbits) {
  PORT_INFO* p = port_info(port);
  if (!p) return 0;
  uint16_t divisor = 0;
  for (const Rate& r : kRaten) {
    if (r.argument == baud) divisor = r.divisor;
  }
  // No table entry has divisor 0, so 0 means the rate was not found.
  if (divisor == 0) return 0;

  // Collects the line control value while the settings are checked, before the device is touched.
  // Even parity, 7 data bits and 2 stop bits give 0x18 + 0x04 + 0x02 = 0x1E.
  uint8_t lcr = 0;
  platform::SerielleEinstellung e;
  switch (paritaet) {
    case 'E':
    case 'e':
      lcr |= 0x18;
      e.paritaet = 'E';
      break;
    case 'N':
    case 'n':
      e.paritaet = 'N';
      break;
    case 'O':
    case 'o':
      lcr |= 0x08;
      e.paritaet = 'O';
      break;
    default:
      return 0;
  }
  if (stopbits == 2) {
    lcr |= 0x04;
  } else if (stopbits != 1) {
    return 0;
  }
  if (datenbits < 5 || datenbits > 8) return 0;
  lcr |= static_cast<uint8_t>(datenbits - 5);
  // Taken from the divisor because the argument may be in hundreds: 56 gives 115200 / 2 = 57600.
  e.baud = 115200u / divisor;
  e.datenbits = datenbits;
  e.stopbits = stopbits;

  std::string& name = geraete_name[port - 1];
  // A device that is already open keeps its name when init_port is called again with new settings.
  if (!p->uart.geraet.Offen()) name = platform::SeriellerGeraeteName(port);
  if (!p->uart.geraet.Oeffnen(name, e)) {
    p->uart.oeffnungs_fehler = p->uart.geraet.Fehler();
    return 0;
  }
  p->uart.oeffnungs_fehler = 0;
  // On a UART the top bit of line control opens the divisor registers, so it is set before the
  // divisor; writing the final value drops it again.
  p->uart.lcr = 0x80;
  p->uart.divisor = divisor;
  p->uart.lcr = lcr;
  return 1;
}

int set_port_bufin(int port, uint8_t* block, uint16_t size) {
  PORT_INFO* p = port_info(port);
  return p ? BufferSetzen(p, p->in_buffer, PORT_EIGENER_EINGANG, block, size) : 0;
}

int set_port_bufout(int port, uint8_t* block, uint16_t size) {
  PORT_INFO* p = port_info(port);
  return p ? BufferSetzen(p, p->out_buffer, PORT_EIGENER_AUSGANG, block, size) : 0;
}

int init_handl(int port) {
  PORT_INFO* p = port_info(port);
  if (!p) return 0;
  if (!(p->flags & PORT_EIGENER_EINGANG)) {
    auto* block = static_cast<uint8_t*>(platform::Belegen(kEingangGroesse));
    if (!block) return 0;
    init_circ_buffer(p->in_buffer, block, kEingangGroesse);
  }
  // Discards bytes still held in a buffer the caller supplied.
  reset_circ_buffer(p->in_buffer);
  disable_port_int(p);
  clear_char_from_port(port);
  // Cleared before the thread starts, so a loss the new thread reports is not wiped out.
  p->uart.verloren = 0;
  {
    std::lock_guard<std::mutex> l(p->out_buffer->sperre);
    p->uart.lcr &= 0x7F;
    p->uart.ier = 0x01;
    p->uart.mcr = 0x0B;
  }
  // The thread takes the place of the interrupt handler; without an open
  // device there is nothing to receive from.
  if (p->uart.geraet.Offen()) {
    // Created once and reused by later installations. The port's record owns it and the device
    // gets a plain pointer, so it has to outlive the thread.
    if (!p->uart.empfaenger) p->uart.empfaenger = com_receiver(port);
    if (!p->uart.geraet.Starten(p->uart.empfaenger.get())) return 0;
  }
  return 1;
}

int init_buffer_out(int port) {
  PORT_INFO* p = port_info(port);
  if (!(p->flags & PORT_EIGENER_AUSGANG)) {
    auto* block = static_cast<uint8_t*>(platform::Belegen(kAusgangGroesse));
    if (!block) return 0;
    init_circ_buffer(p->out_buffer, block, kAusgangGroesse);
  }
  reset_circ_buffer(p->out_buffer);
  return 1;
}

int putsi_com(int port, const uint8_t* bytes, int count) {
  PORT_INFO* p = port_info(port);
  int n = puts_circ_buffer(bytes, count, p->out_buffer);
  // Started even when the bytes did not fit, so that a full buffer drains and the caller can try
  // again. A count of 0 queues nothing and still returns 1.
  enable_txmit_int(port);
  return n == count ? 1 : 0;
}

int gets_com(uint8_t* ziel, int16_t max, int port) {
  PORT_INFO* p = port_info(port);
  if (!p || max <= 0) return 0;
  return gets_circ_buffer(ziel, max, p->in_buffer);
}

int check_port_hw(int port) {
  PORT_INFO* p = port_info(port);
  if (!p) return -1;
  uint8_t lsr = LineStatus(p);
  if (lsr & LSR_FEHLER) {
    clear_char_from_port(port);
    // The whole status is negated, not just its error bits: 0x04 with data held and the transmit
    // buffer empty is 0x65, so the result is -101. The error bits are already cleared, so the next
    // call can report the waiting bytes.
    return -static_cast<int>(lsr);
  }
  return p->in_buffer->count;
}

int check_port_buf(int port) {
  PORT_INFO* p = port_info(port);
  if (!p) return -1;
  return check_circ_buffer_over(p->in_buffer);
}

int com_status(int port) {
  PORT_INFO* p = port_info(port);
  if (!p) return 0;
  // This read also consumes the error bits, so a check_port_hw after it no longer reports them.
  return LineStatus(p);
}

int clear_char_from_port(int port) {
  PORT_INFO* p = port_info(port);
  if (!p) return 0;
  std::lock_guard<std::mutex> l(p->in_buffer->sperre);
  p->uart.rbr_voll = false;
  return 1;
}

void enable_txmit_int(int port) {
  PORT_INFO* p = port_info(port);
  {
    std::lock_guard<std::mutex> l(p->out_buffer->sperre);
    p->uart.lcr &= 0x7F;
    p->uart.ier = 0x03;
  }
  // Outside the lock, because the device's thread takes the same lock when it fetches the bytes.
  p->uart.geraet.SendenAnstossen();
}

void disable_txmit_int(int port) {
  PORT_INFO* p = port_info(port);
  std::lock_guard<std::mutex> l(p->out_buffer->sperre);
  p->uart.lcr &= 0x7F;
  p->uart.ier = 0x01;
}

int reset_port_bufin(int port) {
  PORT_INFO* p = port_info(port);
  if (!p) return 0;
  BufferFreigeben(p, p->in_buffer, PORT_EIGENER_EINGANG);
  return 1;
}

int reset_port_bufout(int port) {
  PORT_INFO* p = port_info(port);
  if (!p) return 0;
  BufferFreigeben(p, p->out_buffer, PORT_EIGENER_AUSGANG);
  return 1;
}

int reset_port(int port) {
  PORT_INFO* p = port_info(port);
  if (!p) return 0;
  // The thread is stopped and the device closed before the buffers go, since com_receive writes
  // through the buffer's head.
  disable_port_int(p);
  p->uart.geraet.Schliessen();
  reset_port_bufin(port);
  reset_port_bufout(port);
  return 1;
}

const char* port_device_name(int port) {
  if (!port_info(port)) return "";
  return geraete_name[port - 1].c_str();
}

int port_open_error(int port) {
  PORT_INFO* p = port_info(port);
  return p ? p->uart.oeffnungs_fehler : 0;
}

int port_lost(int port) {
  PORT_INFO* p = port_info(port);
  return p ? p->uart.verloren.load() : 0;
}

}  // namespace kalmo
