// The additions that take the cycle's snapshots: started once the lists are
// read, ended by the fatal exit (which every end of the program is).
#pragma once

namespace kalmo {

// Reads Kalmo.ini and starts every output it switches on; an output that
// cannot start logs one line and stays off.
void AusgabenStarten();
// Registers the outputs' end with the fatal exit: each drains its queue for
// a bounded time.
void AusgabenEndeAnmelden();

}  // namespace kalmo
