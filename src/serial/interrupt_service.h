// What the UART's interrupt service did on a PC, as the device's thread calls
// it: a byte received, a damaged byte, bytes taken for sending, the device
// gone. Each call holds the buffer's lock only around its buffer update.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/devices/serial_device.h"

namespace kalmo {

// A byte received on the port: into the receive buffer, or lost with
// overflow set when the buffer is full.
void com_receive(int port, uint8_t byte);
// A byte received with line errors: held in the receive register, its error
// bits added to the line status until check_port_hw reads them.
void com_line_error(int port, uint8_t byte, uint8_t status);
// Up to max bytes of the transmit buffer; 0 when it has run empty, which
// switches the transmit interrupt off.
size_t com_transmit(int port, uint8_t* ziel, size_t max);
// The device has gone away with the system's error number.
void com_device_lost(int port, int fehler);

// The receiver that connects the port's device to the calls above.
std::unique_ptr<platform::SeriellerEmpfaenger> com_receiver(int port);

}  // namespace kalmo
