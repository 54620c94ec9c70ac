/*
 * Builds the fatal exit's message for standard error and writes it. FatalZeile picks a format by
 * the kind of exit and fills a fixed buffer; FatalZeileMelden passes the result on unless it is
 * empty.
 */
#include "logging/fatal_exit_line.h"

#include <cstdio>

#include "logging/fatal_exit.h"
#include "platform/os/standard_error.h"

namespace kalmo {

std::string FatalZeile(const char* modul, int zeile, int art, const char* text) {
  const char* format = nullptr;
  switch (art) {
    case PPEXIT_ALLGEMEIN:
      format = "Es ist ein allgemeiner Fehler aufgetreten !! Text  : %s [%s:%d]";
      break;
    case PPEXIT_SPEICHER:
      format = "Fehler bei malloc() für >%s< Es ist nicht genug Speicher vorhanden !? [%s:%d]";
      break;
    case PPEXIT_FILE:
      format = "Es ist ein File- Fehler aufgetreten >%s< [%s:%d]";
      break;
    default:
      return {};
  }
  char puffer[512];
  int n = std::snprintf(puffer, sizeof puffer, format, text ? text : "", modul ? modul : "", zeile);
  if (n < 0) return {};
  // snprintf returns the length the whole text needs, not what it stored. If that is 600, the
  // string takes the 511 characters that fit before the closing zero.
  std::string z(
      puffer, static_cast<size_t>(n) < sizeof puffer ? static_cast<size_t>(n) : sizeof puffer - 1);
  // A text with line ends or other control bytes (a file name) stays one line.
  for (char& c : z)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return z;
}

void FatalZeileMelden(const char* modul, int zeile, int art, const char* text) {
  std::string z = FatalZeile(modul, zeile, art, text);
  if (!z.empty()) platform::FehlerzeileSchreiben(z);
}

}  // namespace kalmo
