// One line on standard error for whoever started the program (a shell, a
// script, the service manager's journal), beside what the screen shows.
#pragma once
#include <string_view>

namespace kalmo::platform {

// Writes "<program name>: <text>\n", the text converted from CP437 to the
// locale's character set, in one write so that it stays one line.
void FehlerzeileSchreiben(std::string_view cp437);

}  // namespace kalmo::platform
