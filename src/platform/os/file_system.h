// Free space and the current drive.
#pragma once
#include <cstdint>
#include <functional>

namespace kalmo::platform {

// Free bytes for an unprivileged writer on the file system that holds the
// path (or its nearest existing parent); false when it cannot be measured.
// The environment setting KALMO_FREE_KB=N (decimal kB) replaces the
// measurement for every path; a value that is not a number is ignored.
bool FreieBytes(const char* dos_pfad, uint64_t* bytes);

// The current drive as a DOS drive number (3 = C:): the working directory.
int AktuellesLaufwerk();

// Replaces the measurement (tests, a fault run): null restores the real one.
using FreiMessung = std::function<bool(const char* dos_pfad, uint64_t* bytes)>;
void SetzeFreiMessung(FreiMessung messung);

}  // namespace kalmo::platform
