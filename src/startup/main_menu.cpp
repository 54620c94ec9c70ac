#include "startup/main_menu.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "cycle/archive.h"
#include "cycle/measurement_cycle.h"
#include "cycle/value_output.h"
#include "installation/definition_lists.h"
#include "logging/error_file.h"
#include "logging/fatal_exit.h"
#include "logging/info_line.h"
#include "logging/message_protocol.h"
#include "model/options.h"
#include "model/tables.h"
#include "model/time_functions.h"
#include "pictures/picture_choice.h"
#include "pictures/picture_display.h"
#include "pictures/picture_loop.h"
#include "platform/display/presenter.h"
#include "platform/menu/dialogs.h"
#include "platform/menu/menu_events.h"
#include "platform/menu/menu_toolkit.h"
#include "platform/menu/text_video.h"
#include "platform/menu/toolkit_input.h"
#include "platform/menu/toolkit_options.h"
#include "platform/os/clock.h"
#include "platform/os/cp437.h"
#include "sources/piezograph.h"
#include "startup/help_text.h"
#include "startup/key_assignment.h"
#include "startup/memory_dumps.h"
#include "startup/menu_tables.h"

namespace kalmo {
namespace {

constexpr const char* kModul = "KALMOMA";
constexpr int kMenueLeerlaufMs = 90;
constexpr const char* kHilfeTitel = "Hinweise zur Benutzung";
constexpr uint16_t kErstesBildItem = 1000;
constexpr uint16_t kLetztesBildItem = 1049;

// The program's path, for the toolkit's options record.
std::string programm_pfad;

void SkriptAbbruch(const char* text) {
  ppexit(kModul, __LINE__, PPEXIT_ALLGEMEIN, text);
}

// The shading of the main screen between the bar and the info line.
void HintergrundFuellen(int zeilen) {
  VioSwza(0, 1, 80, zeilen, 177, 7);
}

void Hilfe() {
  InfoAusgabe("%s", "");
  DlgHilfe(kHilfeTitel, HilfsText);
  InfoAusgabe("%s", INFO_MENUE);
}

// The data sources: the simulation, the Piezograph and the module are set and
// exclude every other source; the values file and the external program are
// toggled, and the values file keeps the program running beside it, since
// the program leaves its values in that file.
void DatenquelleWaehlen(uint16_t id) {
  const bool ausschliesslich = id <= MARKE_CONRAD;
  MnuMarker(id, ausschliesslich ? MNU_SETZEN : MNU_UMSCHALTEN);
  for (uint16_t q = MARKE_SIMULATION; q <= MARKE_ANDERE; ++q) {
    if (q == id || (id == MARKE_WERTE_FILE && q == MARKE_PROGRAMM)) continue;
    MnuMarker(q, MNU_LOESCHEN);
  }
  // The Piezograph's line is set up at every choice, also when it was the
  // source already.
  if (id == MARKE_PIEZO) DatenVomPiezoInit();
}

void NichtImplementiert() {
  static const char* const kZeilen[] = {"Diese Funktion ist noch nicht implementiert.", nullptr};
  DlgNachricht(kZeilen, 10, 10);
  platform::delay(4000);
  DlgNachricht(nullptr, 0, 0);
}

// The dumps write over the whole text screen: bar and pointer go first and
// the main screen is put back afterwards.
void Ausgabe(void (*ausgabe)()) {
  MsmCursorOff();
  MnuDeaktivieren();
  ausgabe();
  MnuAktivieren(0);
  MsmCursorOn();
  HintergrundFuellen(23);
  InfoAusgabe("%s", INFO_MENUE);
}

void Farbpalette() {
  DlgFarbPalette();
  if (!DlgPutOptionen(programm_pfad.c_str())) {
    printz(kModul, __LINE__, "Die Einstellungen des Menüs konnten nicht gespeichert werden !\n");
  }
  InfoAusgabe("%s", INFO_MENUE);
}

// The coordinate phase: a picture key puts its picture up, and every pass
// runs one acquisition with the coordinate editor on it until the editor is
// left or Escape comes.
void KoordinatenPhase() {
  uint16_t bild = BILD_OHNE_TASTE;
  MnuDeaktivieren();
  BildStart();
  if (BildAufschalten(bild) == 0) gprintf(10, 10, "Bitte eine Bildtaste druecken !!");
  EVENT e{};
  do {
    UtlEvent(&e);
    if (e.wArt == EVT_TASTE) {
      bild = ifBildTaste(e.wTaste);
      if (bild < MAX_FILES) {
        if (Flag & FLAG_B)
          printz(kModul, __LINE__, "Es wurde das Bild: %4d  aufgeschaltet\n", bild);
        BildAufschalten(bild);
      }
    }
    if (bild < MAX_FILES && Kalmo(bild, ERFASSEN | EDITIEREN) != 0) break;
  } while (e.wTaste != T_ESC);
  BildEnde();
  MnuAktivieren(0);
  HintergrundFuellen(23);
  InfoAusgabe("Die Koordinaten werden gespeichert !!");
  KooSpeichern();
  InfoAusgabe("%s", INFO_MENUE_ENDE);
}

}  // namespace

void HauptmenueEinrichten(const char* programm) {
  programm_pfad = programm ? programm : "";
  platform::SetzeSkriptAbbruchHaken(SkriptAbbruch);
  platform::PresenterErgebnis start = platform::PresenterStarten();
  if (!start.ok) ppexit(kModul, __LINE__, PPEXIT_ALLGEMEIN, start.fehler.c_str());
  if (!start.hinweis.empty()) {
    // Standard error is the screen of a running terminal presenter.
    if (std::strcmp(platform::PresenterName(), "tty") != 0)
      std::fprintf(stderr, "%s\n", platform::Cp437ZuLocale(start.hinweis).c_str());
    printz(kModul, __LINE__, "%s\n", start.hinweis.c_str());
  }
  platform::SetzeMenueEventLeser(UtlEvent);
  // The clock runs on while the bar or a pull-down is open.
  MnuLeerlaufSetzen(ZeitAusgabe);

  VioSpza(' ', 7);
  MnuSetSchatten(0, 1);
  MenueTabellenEinrichten();

  if (MsmInit() == 255) {
    Flag &= static_cast<uint16_t>(~FLAG_MAUSTREIBER);
  } else {
    Flag |= FLAG_MAUSTREIBER;
  }
  // The mouse in graphics mode (unless -t10 took it away) needs a driver.
  if ((Test & TEST_MAUS) && !(Flag & FLAG_MAUSTREIBER)) Test &= static_cast<uint16_t>(~TEST_MAUS);

  MnuAktivieren(0);
  MsmCursorOn();
  if (VioGetMode() == 7) MsmSetSoftCursor(0x77FF, 0x7700);
  WinCursor(0);
  HintergrundFuellen(24);
  InfoAusgabe("%s", "");
}

void HauptmenueOptionenLaden() {
  DlgGetOptionen(programm_pfad.c_str());
  // The bar was drawn in the built-in scheme before the saved one was known.
  MnuLeisteNeuZeichnen();
}

void Hauptmenue() {
  InfoAusgabe("%s", INFO_MENUE);
  for (;;) {
    EVENT e{};
    MnuEingabe(&e);
    HauptmenueEreignis(e);
    // Nothing happened: wait a little longer for input before the next look,
    // so an idle menu wakes ten times a second; the clock shows whole seconds.
    if (e.wArt == EVT_KEIN) platform::EingabeAbfragen(kMenueLeerlaufMs);
  }
}

void HauptmenueEreignis(const EVENT& e) {
  if (e.wArt == EVT_KEIN) {
    ZeitAusgabe();
    return;
  }
  // A chosen item comes as a key event with key code 0 and its id.
  if (e.wArt == EVT_TASTE && e.wOption == 0) {
    if (e.wTaste == T_ALT_X || e.wTaste == T_F3) ppexit(kModul, __LINE__, PPEXIT_NORMAL, nullptr);
    if (e.wTaste == T_F1) Hilfe();
    const uint16_t bild = ifBildTaste(e.wTaste);
    if (bild < MAX_FILES) {
      BilderSteuern(bild);
      InfoAusgabe("%s", INFO_MENUE_ENDE);
      return;
    }
  }
  HauptmenuePunkt(e.wOption);
}

void HauptmenuePunkt(uint16_t id) {
  if (id >= kErstesBildItem && id <= kLetztesBildItem) {
    BilderSteuern(static_cast<uint16_t>(id - kErstesBildItem));
    InfoAusgabe("%s", INFO_MENUE_ENDE);
    return;
  }
  switch (id) {
    case MARKE_KANAELE:
    case MARKE_ZEIT:
    case MARKE_INFOZEILE:
    case MARKE_NAME:
    case MARKE_TEXT:
    case MARKE_EINHEIT:
      MnuMarker(id, MNU_UMSCHALTEN);
      break;
    case MARKE_ALLE:
      // Each switch is inverted, not all set; the message protocol is
      // toggled with them while its own mark stays as it is.
      for (uint16_t m : {MARKE_KANAELE, MARKE_ZEIT, MARKE_INFOZEILE}) MnuMarker(m, MNU_UMSCHALTEN);
      OpenCloseMeldeProtokoll();
      for (uint16_t m : {MARKE_NAME, MARKE_TEXT, MARKE_EINHEIT}) MnuMarker(m, MNU_UMSCHALTEN);
      break;
    case MARKE_ENDE:
      ppexit(kModul, __LINE__, PPEXIT_NORMAL, nullptr);
    case MARKE_ARCHIV:
      ArchivUmschalten();
      break;
    case MARKE_PROTOKOLL:
      MnuMarker(MARKE_PROTOKOLL, MNU_UMSCHALTEN);
      OpenCloseMeldeProtokoll();
      break;
    case MARKE_ABLAUF:
      if (MnuMarker(MARKE_ABLAUF, MNU_UMSCHALTEN)) {
        Test |= TEST_ABLAUF;
      } else {
        Test &= static_cast<uint16_t>(~TEST_ABLAUF);
      }
      break;
    case MARKE_SIMULATION:
    case MARKE_PIEZO:
    case MARKE_CONRAD:
    case MARKE_WERTE_FILE:
    case MARKE_PROGRAMM:
      DatenquelleWaehlen(id);
      break;
    case MARKE_SIMATIC:
    case MARKE_ANDERE:
      NichtImplementiert();
      break;
    case MARKE_HILFE:
      Hilfe();
      break;
    case MARKE_KOORDINATEN:
      KoordinatenPhase();
      break;
    case MARKE_TASTEN:
      InfoAusgabe("%s", "");
      TastenBelegen();
      InfoAusgabe("%s", INFO_MENUE);
      break;
    case MARKE_FARBPALETTE:
      Farbpalette();
      break;
    case MARKE_SPEICHER_TEST:
      Ausgabe(SpeicherTestAusgabe);
      break;
    case MARKE_SPEICHER_FILE:
      Ausgabe(SpeicherTest);
      break;
    case MARKE_ARCHIV_TEST:
      Ausgabe(ArchivTestAusgabe);
      break;
    default:
      break;
  }
}

}  // namespace kalmo
