/*
 * Formats a message, blanks its row, writes the text and marks the screen as changed.
 */
#include "logging/info_line.h"

#include <cstdarg>
#include <cstdio>

#include "platform/menu/menu_toolkit.h"
#include "platform/menu/text_cells.h"

namespace kalmo {

void InfoAusgabe(const char* format, ...) {
  char text[144];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  uint8_t attribut = MnuInfoAttribut();
  platform::RechteckFuellen(0, 24, 80, 1, ' ', attribut);
  // Starting at column 2, 78 of the 80 columns remain.
  platform::TextSchreiben(2, 24, text, attribut, 78);
  platform::TextSchirm().geaendert = true;
}

}  // namespace kalmo
