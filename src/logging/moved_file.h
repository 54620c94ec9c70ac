// A file that is written for a long time (an archive, the message protocol)
// may be deleted or moved while the program runs, as by a log rotation;
// writing on into it would lose every line.
#pragma once
#include <cstdio>

namespace kalmo {

// True when the name of the open file *f no longer leads to it; then *f is
// closed and null, and one log line under modul names the file, so that the
// caller opens it again by its name.
bool DateiWeg(FILE** f, const char* name, const char* modul);

}  // namespace kalmo
