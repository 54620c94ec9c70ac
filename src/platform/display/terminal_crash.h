// A crash while Kalmo holds the terminal (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT) gives it back before the process dies: the alternate screen is
// left, mouse reporting is switched off, the cursor is shown and the line
// settings of before come back, with async-signal-safe calls only. Then the
// signal takes its default action, so a core dump is still written.
#pragma once
#include <termios.h>

namespace kalmo::platform {

// Installs the handlers; the line settings are those the terminal had before
// the presenter changed them. `folge` is the restoring escape sequence
// (copied, at most 255 bytes).
void AbsturzSchutzAn(const struct termios& vorher, const char* folge);
// The handlers of before come back.
void AbsturzSchutzAus();

}  // namespace kalmo::platform
