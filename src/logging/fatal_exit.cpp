#include "logging/fatal_exit.h"

#include <cstdlib>

#include "cycle/archive.h"
#include "logging/error_file.h"
#include "logging/message_protocol.h"
#include "pictures/picture_display.h"
#include "pictures/sequence_control.h"
#include "platform/console.h"
#include "platform/memory.h"
#include "platform/menu_toolkit.h"
#include "platform/presenter.h"
#include "platform/text_video.h"
#include "platform/toolkit_input.h"
#include "sources/piezograph.h"
#include "startup/tables.h"

namespace kalmo {
namespace {
bool laeuft = false;
}

bool PpexitLaeuft() {
  return laeuft;
}

void ppexit(const char* modul, int zeile, int art, const char* text) {
  laeuft = true;
  const char* t = text ? text : "";

  // 1. Graphics mode back to text mode.
  if (GafikAn) BildEnde();
  // 2. The text screen restored through the menu toolkit, whether or not the
  // menu was ever set up; then the presenter hands the terminal back so that
  // the message below reaches standard output.
  MnuEntfernen(0);
  MsmCursorOff();
  WinCursor(1);
  VioSpza(' ', 7);
  VioSetCursorTyp(11, 12);
  platform::PresenterBeenden();

  // 3. The message of the kind.
  switch (art) {
    case PPEXIT_SPEICHER:
      printz(modul, zeile,
             "ppexit: Fehler bei malloc() für >%s<\nEs ist nicht genug Speicher vorhanden !?\n", t);
      platform::KonsolePrintf(
          "\nppexit: Fehler bei malloc() für >%s<\nEs ist nicht genug Speicher vorhanden !?\n", t);
      break;
    case PPEXIT_ALLGEMEIN:
      printz(modul, zeile, "ppexit: Es ist ein allgemeiner Fehler aufgetreten !!\nText  : %s\n", t);
      platform::KonsolePrintf(
          "\nppexit: Es ist ein allgemeiner Fehler aufgetreten !!\nText  : %s\n", t);
      break;
    case PPEXIT_FILE:
      printz(modul, zeile, "ppexit: Es ist ein File- Fehler aufgetreten >%s<\n", t);
      platform::KonsolePrintf("\nppexit: Es ist ein File- Fehler aufgetreten >%s<\n", t);
      platform::KonsolePrintf("        Dieser File ist wahrscheinlich nicht vorhanden,\n");
      platform::KonsolePrintf("        oder konnte nicht geschrieben werden !\n");
      break;
    case PPEXIT_NORMAL:
      platform::KonsoleLoeschen();
      break;
    default:
      break;
  }

  // The recorder's port: its receive thread stops and its device closes
  // before the program ends.
  if (PiezoEingerichtet()) DatenVomPiezoReset();

  // 4. The tables.
  if (SpeicherBelegt()) SpeicherFree();

  // 5. The end figure.
  uint64_t frei = platform::FreierSpeicher();
  print("ENDE ! Freispeicher: $%08lx (%ld kB) \n", static_cast<unsigned long>(frei),
        static_cast<long>(frei >> 10));

  // 6. The message protocol.
  if (MeldeProtokollOffen()) OpenCloseMeldeProtokoll();
  // 7. The printer.
  if (Drucker) OpenCloseDrucker();
  // 8. The archives and the sequence-control script.
  if (ArchivFile1) {
    std::fclose(ArchivFile1);
    ArchivFile1 = nullptr;
  }
  if (ArchivFile2) {
    std::fclose(ArchivFile2);
    ArchivFile2 = nullptr;
  }
  if (FileAblauf) AblaufBeenden();

  // 9. The error file's end line.
  if (FehlerFile) OpenCloseFehlerFile();

  // 10. Streams still open are flushed and closed by the process exit.
  std::exit(art);
}

}  // namespace kalmo
