// Where the platform's own notices go. The platform knows no error file: the
// logging layer hands its line writer in once the error file is open; until
// then a notice is dropped.
#pragma once

namespace kalmo::platform {

using LogZiel = void (*)(const char* modul, int zeile, const char* text);

void LogZielSetzen(LogZiel ziel);
// Formats into a bounded line and hands it to the writer in place.
void Notiz(const char* modul, int zeile, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

}  // namespace kalmo::platform
