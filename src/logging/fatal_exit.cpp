#include "logging/fatal_exit.h"

#include <cstdlib>

#include "logging/error_file.h"
#include "logging/fatal_exit_line.h"
#include "logging/message_protocol.h"
#include "logging/thread_notes.h"
#include "model/tables.h"
#include "platform/display/console.h"
#include "platform/display/presenter.h"
#include "platform/menu/menu_toolkit.h"
#include "platform/menu/text_video.h"
#include "platform/menu/toolkit_input.h"
#include "platform/os/memory.h"

namespace kalmo {
namespace {

bool laeuft = false;

struct EndeSchritt {
  EndeStufe stufe;
  const char* name;
  void (*schritt)();
};

std::vector<EndeSchritt>& Schritte() {
  static std::vector<EndeSchritt> schritte;
  return schritte;
}

void StufeAusfuehren(EndeStufe stufe) {
  for (const EndeSchritt& s : Schritte())
    if (s.stufe == stufe) s.schritt();
}

}  // namespace

void EndeSchrittAnmelden(EndeStufe stufe, const char* name, void (*schritt)()) {
  for (const EndeSchritt& s : Schritte())
    if (s.schritt == schritt) return;
  Schritte().push_back({stufe, name, schritt});
}

std::vector<std::string> EndeSchritte() {
  std::vector<std::string> namen;
  for (EndeStufe stufe : {EndeStufe::Bildschirm, EndeStufe::Geraete, EndeStufe::Dateien})
    for (const EndeSchritt& s : Schritte())
      if (s.stufe == stufe) namen.emplace_back(s.name);
  return namen;
}

bool PpexitLaeuft() {
  return laeuft;
}

void ppexit(const char* modul, int zeile, int art, const char* text) {
  laeuft = true;
  const char* t = text ? text : "";

  // 1. Graphics mode back to text mode.
  StufeAusfuehren(EndeStufe::Bildschirm);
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
  // The same message as one line on standard error, for a shell or a
  // service manager.
  FatalZeileMelden(modul, zeile, art, t);

  // Devices such as the recorder's port: their threads stop and their
  // devices close before the program ends.
  StufeAusfuehren(EndeStufe::Geraete);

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
  // 8. The archives, the sequence-control script and the outputs.
  StufeAusfuehren(EndeStufe::Dateien);

  // 9. Lines the outputs' threads left, then the error file's end line.
  ThreadNotizenSchreiben();
  if (FehlerFile) OpenCloseFehlerFile();

  // 10. Streams still open are flushed and closed by the process exit.
  std::exit(art);
}

}  // namespace kalmo
