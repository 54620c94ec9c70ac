/*
 * Keeps bytes in order in a ring over a block that the caller supplies and continues to own.
 * Writing advances head, reading advances tail, and both wrap from last to start, copying in at
 * most two pieces. Equal head and tail mean either empty or full, so count decides between them.
 * The record has no room until init_circ_buffer has given it a block.
 */
#include "serial/circular_buffer.h"

#include <cstring>

namespace kalmo {
namespace {

[[maybe_unused]] constexpr const char* kModul = "CIRC_BUF";

// A pointer that has run past the block's last byte starts at its beginning.
uint8_t* Umlauf(uint8_t* p, const CIRC_BUFFER* cb) {
  return p > cb->last ? cb->start : p;
}

}  // namespace

CIRC_BUFFER cb_in1, cb_in2, cb_in3, cb_in4;
CIRC_BUFFER cb_out1, cb_out2, cb_out3, cb_out4;

void init_circ_buffer(CIRC_BUFFER* cb, uint8_t* block, uint16_t size) {
  std::lock_guard<std::mutex> l(cb->sperre);
  cb->start = block;
  // Without usable memory last equals start and size is 0, so any put is refused.
  cb->last = block && size ? block + size - 1 : block;
  cb->size = block ? size : 0;
  cb->head = block;
  cb->tail = block;
  cb->count = 0;
  cb->overflow = 0;
}

void reset_circ_buffer(CIRC_BUFFER* cb) {
  std::lock_guard<std::mutex> l(cb->sperre);
  cb->head = cb->start;
  cb->tail = cb->start;
  cb->count = 0;
  cb->overflow = 0;
}

int puts_circ_buffer(const uint8_t* quelle, int n, CIRC_BUFFER* cb) {
  // With size 10 and count 8, three bytes would make 11 and are refused whole.
  if (n < 0 || cb->count + n > cb->size) return 0;
  if (n == 0) return 0;
  // The taking side moves only tail and count, and only under the lock;
  // holding it for the copy keeps the comparison of head and tail sound.
  std::lock_guard<std::mutex> l(cb->sperre);
  // The free space runs to the block's end and goes on at start. With size 10, head at offset 8
  // and n = 5, two bytes go to the end, three to the start, and head becomes offset 3.
  if (cb->head >= cb->tail) {
    int bis_ende = static_cast<int>(cb->last - cb->head) + 1;
    int stueck = n < bis_ende ? n : bis_ende;
    std::memcpy(cb->head, quelle, stueck);
    if (stueck < n) {
      std::memcpy(cb->start, quelle + stueck, n - stueck);
      cb->head = cb->start + (n - stueck);
    } else {
      cb->head = Umlauf(cb->head + stueck, cb);
    }
  } else {
    // Here the free space is one piece between head and tail, and the room check keeps the copy
    // within it.
    std::memcpy(cb->head, quelle, n);
    cb->head = Umlauf(cb->head + n, cb);
  }
  cb->count = static_cast<uint16_t>(cb->count + n);
  return n;
}

int gets_circ_buffer(uint8_t* ziel, int n, CIRC_BUFFER* cb) {
  if (cb->count == 0 || n <= 0) return 0;
  std::lock_guard<std::mutex> l(cb->sperre);
  if (cb->head > cb->tail) {
    int daten = static_cast<int>(cb->head - cb->tail);
    if (n > daten) n = daten;
    std::memcpy(ziel, cb->tail, n);
    cb->tail += n;
  } else {
    // Head at or before tail, which includes a full buffer: the data reaches the block's end, so
    // bis_ende bytes are certainly held and n needs limiting to count only beyond that.
    int bis_ende = static_cast<int>(cb->last - cb->tail) + 1;
    if (n <= bis_ende) {
      std::memcpy(ziel, cb->tail, n);
      cb->tail = Umlauf(cb->tail + n, cb);
    } else {
      if (n > cb->count) n = cb->count;
      std::memcpy(ziel, cb->tail, bis_ende);
      cb->tail = cb->start;
      std::memcpy(ziel + bis_ende, cb->tail, n - bis_ende);
      cb->tail += n - bis_ende;
    }
  }
  cb->count = static_cast<uint16_t>(cb->count - n);
  // A read that takes bytes clears the mark, so overflow has to be queried before reading.
  cb->overflow = 0;
  return n;
}

int check_circ_buffer_fill(CIRC_BUFFER* cb) {
  return cb->count;
}

int check_circ_buffer_over(CIRC_BUFFER* cb) {
  std::lock_guard<std::mutex> l(cb->sperre);
  return cb->overflow;
}

int check_circ_buffer_size(CIRC_BUFFER* cb) {
  return cb->size;
}

}  // namespace kalmo
