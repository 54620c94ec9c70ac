// Log lines from threads of their own (the outputs). The error file has one
// writer, the main thread: a thread queues its line, and the main thread
// writes the queued lines as event lines at the end of every cycle and at the
// end of the run. The queue is bounded; lines beyond it are counted and the
// count is written with the next line that fits.
#pragma once

namespace kalmo {

// Thread-safe; never waits for the main thread.
void ThreadNotiz(const char* modul, int zeile, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// On the main thread: writes and forgets the queued lines.
void ThreadNotizenSchreiben();

}  // namespace kalmo
