#include "cycle/time_functions.h"

#include "platform/clock.h"

namespace kalmo {

struct tm ZeitHeute {};

void Zeit() { ZeitHeute = platform::LokaleZeit(platform::AktuelleUhr().Jetzt()); }

}  // namespace kalmo
