/*
 * Goes through the File table, reads one key per named picture and stores its low byte in the
 * record; BilderListeSchreiben runs only when the loop reaches its end.
 */
#include "startup/key_assignment.h"

#include "installation/definition_lists.h"
#include "logging/error_file.h"
#include "logging/info_line.h"
#include "model/tables.h"
#include "platform/display/event.h"
#include "platform/display/keyboard.h"
#include "platform/os/clock.h"

namespace kalmo {
namespace {
constexpr const char* kModul = "KALMOMA";
}

void TastenBelegen() {
  for (FileSatz* b : File) {
    // An empty name marks a free slot; it is skipped, so pictures after a gap are still asked for.
    if (b->Name[0] == '\0') continue;
    InfoAusgabe("Bitte die TASTE für Bild%u: %s drücken !!",
                static_cast<unsigned>(static_cast<uint16_t>(b->BildNr)), b->Name);
    // A two-code key gives 0 here; its scan code is what the next prompt reads.
    const int taste = platform::getch() & 0xFF;
    // Escape is tested before the key is stored, so it can never become a picture key.
    if (taste == T_ESC) {
      InfoAusgabe("Tasten definieren abgebrochen !!");
      platform::delay(3000);
      return;
    }
    b->Taste = static_cast<int16_t>(taste);
    InfoAusgabe("Das Bild %s hat die Taste %u= '%c'", b->Name, static_cast<unsigned>(taste), taste);
    print("Das Bild %s hat die Taste %u= '%c'\n", b->Name, static_cast<unsigned>(taste), taste);
    platform::delay(2000);
  }
  BilderListeSchreiben();
}

}  // namespace kalmo
