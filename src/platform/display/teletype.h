// The console as a teletype on the text screen, as the PC's console output
// worked: characters go to the cursor and keep the cell's attribute; a full
// line wraps, the last line scrolls, "\n" starts a new line, "\r" returns
// to column 0, "\b" steps back, "\t" goes to the next multiple of 8.
#pragma once
#include <string_view>

#include "platform/display/console.h"
#include "platform/display/text_screen.h"

namespace kalmo::platform {

void FernschreiberSchreiben(TextBildschirm& schirm, std::string_view cp437);
// Blanks in attribute 7, cursor to the top left corner.
void FernschreiberLoeschen(TextBildschirm& schirm);

// The console target while a presenter runs.
class Fernschreiber : public KonsolenZiel {
 public:
  void Schreiben(std::string_view cp437) override;
  void Loeschen() override;
};

}  // namespace kalmo::platform
