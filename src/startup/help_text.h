// The lines of the help window "Hinweise zur Benutzung": the keys of the
// picture phase and of the editor, and the command line.
#pragma once

namespace kalmo {

// Null-terminated.
extern const char* const HilfsText[];

}  // namespace kalmo
