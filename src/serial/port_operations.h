// The operations of the serial driver on ports 1 to 4. Failures are reported
// only by the results; nothing here logs or ends the program.
#pragma once
#include <cstdint>

#include "serial/circular_buffer.h"
#include "serial/port_table.h"

namespace kalmo {

// Opens and programs the port's device. Baud rate in full or in hundreds
// (9600 or 96; 56 and 112 for 57600 and 115200), parity 'N', 'E', 'O' in
// either case, 5 to 8 data bits, 1 or 2 stop bits; 1, or 0 for an invalid
// port or setting (the device is then not touched) or a device that cannot
// be opened (port_open_error tells why).
int init_port(int port, uint16_t baud, char paritaet, int datenbits, int stopbits);
int set_port_bufin(int port, uint8_t* block, uint16_t size);
int set_port_bufout(int port, uint8_t* block, uint16_t size);
// Installs the port: receive buffer (2000 bytes of the driver's own unless
// the caller gave one) and the receive thread. 1, or 0.
int init_handl(int port);
// Transmit buffer (1000 bytes of the driver's own unless the caller gave
// one). The port number must be valid.
int init_buffer_out(int port);
// All or nothing into the transmit buffer, then the transmit path is started
// in either case. The port number must be valid.
int putsi_com(int port, const uint8_t* bytes, int count);
int gets_com(uint8_t* ziel, int16_t max, int port);
// -1 invalid port; the negated line status when it shows an error (the
// damaged byte is dropped); else the bytes waiting.
int check_port_hw(int port);
int check_port_buf(int port);
int com_status(int port);
int clear_char_from_port(int port);
void enable_txmit_int(int port);
void disable_txmit_int(int port);
int reset_port_bufin(int port);
int reset_port_bufout(int port);
// Stops the receive thread, closes the device, releases the driver's buffers.
int reset_port(int port);

// What the device layer adds: the device the port uses (set by init_port),
// the system's error number of its failed open, and of its loss while
// installed (0 when none).
const char* port_device_name(int port);
int port_open_error(int port);
int port_lost(int port);

}  // namespace kalmo
