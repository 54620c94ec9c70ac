// The console: the standard formatted output of the program (usage texts,
// the fatal exit's messages, the dumps). Text is CP437.
#pragma once
#include <string_view>

namespace kalmo::platform {

class KonsolenZiel {
 public:
  virtual ~KonsolenZiel() = default;
  virtual void Schreiben(std::string_view cp437) = 0;
  virtual void Loeschen() = 0;  // clears the whole screen
};

// Null: standard output, converted to the locale.
void SetzeKonsolenZiel(KonsolenZiel* ziel);

int KonsolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void KonsoleSchreiben(std::string_view cp437);
void KonsoleLoeschen();

}  // namespace kalmo::platform
