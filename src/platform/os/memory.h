// Heap figures for the log lines and the allocation of the tables.
#pragma once
#include <cstddef>
#include <cstdint>

namespace kalmo::platform {

// Free memory in bytes as the log lines report it: the memory the system can
// still give this program (MemAvailable of the kernel).
uint64_t FreierSpeicher();

// malloc; for tests, the n-th call from now can be made to fail.
void* Belegen(size_t bytes);
void Freigeben(void* p);
// n >= 1: the n-th allocation from now fails; 0 switches the failure off.
void SetzeBelegungsFehler(int n);

}  // namespace kalmo::platform
