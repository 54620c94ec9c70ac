// The printer device PRN: a path or a command named by KALMO_PRN.
#pragma once
#include <cstdio>

namespace kalmo::platform {

// Null when no printer is configured or it cannot be opened.
// "|command args" starts the command (words split as a shell splits them,
// no shell) and writes into its standard input.
FILE* DruckerOeffnen();
// 0 on success. A command is given a moment to end after its input is
// closed; one that has not ended then gets SIGTERM.
int DruckerSchliessen(FILE* f);

// True when the last write to the printer command did not get through within
// the printer's time-out (the command does not read).
bool DruckerZeitUeberschritten(FILE* f);

// The time-out of one write to a printer command.
inline constexpr int DRUCKER_FRIST_MS = 3000;

}  // namespace kalmo::platform
