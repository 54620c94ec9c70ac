// The circular buffer of one direction of a serial port.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>

namespace kalmo {

struct CIRC_BUFFER {
  uint8_t* start = nullptr;  // first byte of the memory block
  uint8_t* last = nullptr;   // last byte of the block (start + size - 1)
  uint16_t size = 0;
  uint8_t* head = nullptr;  // where the next byte is written
  uint8_t* tail = nullptr;  // where the next byte is read
  // Bytes held, 0 to size. Read without the lock to see at once that the
  // buffer is empty; changed only under it.
  std::atomic<uint16_t> count{0};
  uint8_t overflow = 0;  // a byte was dropped because the buffer was full
  // Held where the driver on a PC disabled interrupts: the receive thread
  // and the program never see a half-updated record.
  std::mutex sperre;
};

// The eight buffer records of the four ports.
extern CIRC_BUFFER cb_in1, cb_in2, cb_in3, cb_in4;
extern CIRC_BUFFER cb_out1, cb_out2, cb_out3, cb_out4;

void init_circ_buffer(CIRC_BUFFER* cb, uint8_t* block, uint16_t size);
void reset_circ_buffer(CIRC_BUFFER* cb);
// Bytes taken, at most n.
int gets_circ_buffer(uint8_t* ziel, int n, CIRC_BUFFER* cb);
// All or nothing: n, or 0 when the bytes do not fit.
int puts_circ_buffer(const uint8_t* quelle, int n, CIRC_BUFFER* cb);
int check_circ_buffer_fill(CIRC_BUFFER* cb);
int check_circ_buffer_over(CIRC_BUFFER* cb);
int check_circ_buffer_size(CIRC_BUFFER* cb);

}  // namespace kalmo
