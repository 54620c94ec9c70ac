/*
 * Maps port numbers 1 to 4 to static records, each tied to its own pair of buffers.
 */
#include "serial/port_table.h"

namespace kalmo {
namespace {

[[maybe_unused]] constexpr const char* kModul = "PORTINFO";

// Members not listed start with their defaults.
PORT_INFO port_tabelle[PORT_ANZAHL] = {
    {0x3F8, 0x0C, 0xEF, &cb_in1, &cb_out1},
    {0x2F8, 0x0B, 0xF7, &cb_in2, &cb_out2},
    {0x3E8, 0x0C, 0xEF, &cb_in3, &cb_out3},
    {0x2E8, 0x0B, 0xF7, &cb_in4, &cb_out4},
};

}  // namespace

PORT_INFO* port_info(int port) {
  if (port < 1 || port > PORT_ANZAHL) return nullptr;
  return &port_tabelle[port - 1];
}

}  // namespace kalmo
