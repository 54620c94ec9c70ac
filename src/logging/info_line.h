// The info line: the message row at the bottom of the text screen.
#pragma once

namespace kalmo {

// Formats the text (at most 143 characters) and shows it from column 2 of
// row 24 on a blank row in the info-line attribute of the colour scheme.
void InfoAusgabe(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace kalmo
