#include "startup/startup.h"

#include "cycle/archive.h"
#include "installation/config_file.h"
#include "installation/definition_lists.h"
#include "logging/error_file.h"
#include "logging/fatal_exit.h"
#include "model/menu_marks.h"
#include "model/options.h"
#include "model/tables.h"
#include "model/time_functions.h"
#include "outputs/outputs_start.h"
#include "pictures/picture_loop.h"
#include "platform/display/console.h"
#include "platform/menu/menu_toolkit.h"
#include "platform/os/dos_path.h"
#include "platform/os/memory.h"
#include "platform/os/signals.h"
#include "startup/alarm_start.h"
#include "startup/command_line.h"
#include "startup/exit_steps.h"
#include "startup/key_assignment.h"
#include "startup/main_menu.h"
#include "startup/program_options.h"
#include "startup/table_allocation.h"

namespace kalmo {
namespace {

constexpr const char* kModul = "KALMOMA";
constexpr const char* kTrenner = "-----------------------------------------------\n";

void SignalEnde() {
  ppexit(kModul, __LINE__, PPEXIT_NORMAL, nullptr);
}

void FreispeicherZeile(const char* format) {
  uint64_t frei = platform::FreierSpeicher();
  print(format, static_cast<unsigned long>(frei), static_cast<long>(frei >> 10));
}

}  // namespace

void KalmoMain(int argc, char** argv) {
  // --help and --version answer before anything is created or opened.
  ProgrammFragenBeantworten(argc, argv);
  EndeSchritteAnmelden();
  platform::SignaleEinrichten();
  platform::SetzeEndeHandler(SignalEnde);
  CnfVoreinstellungen();

  // 1, 2: initial state and the first time stamp.
  StartBild = KEIN_BILD;
  OptionenText.clear();
  Zeit();

  // 3 to 7: configuration, error file, printer, echo, binary archive.
  CnfNameAusKommandozeile(argc, argv);
  CnfLesenOderAnlegen();
  OpenCloseFehlerFile();
  OpenCloseDrucker();
  AusgabeCNF();
  ArchivAnlegen();

  // 8 to 11: switches and the start picture.
  switch (SchalterAuswerten(argc, argv)) {
    case 1:
      HilfeAusgeben();
      std::exit(0);
    case 2:
      TestHilfeAusgeben();
      std::exit(0);
    default:
      break;
  }

  // 12 to 16: font and driver.
  ZeichensatzUndTreiber(argc, argv);
  if (platform::DateiVorhanden(Treiber)) {
    platform::KonsolePrintf("Es wird der Grafiktreiber: \"%s\" benutzt\n", Treiber);
  } else {
    platform::KonsolePrintf(
        "Der Treiber: \"%s\"  ist nicht vorhanden.\nBitte wählen Sie einen richtigen "
        "Grafiktreiber (.GTR)\n",
        Treiber);
    std::exit(0);
  }

  // 17 to 20: the tables.
  platform::KonsolePrintf("Moment bitte... !\n\n");
  if (OptionenText.empty()) {
    print("Keine Option gewählt !\n");
  } else {
    print("Es wurden folgende Optionen gewählt: %s\n", OptionenText.c_str());
  }
  print("%s", kTrenner);
  FreispeicherZeile("Freispeicher vor  Alloc(): $%08lx (%ld kB) \n");
  SpeicherAlloc();
  SpeicherInit();
  FreispeicherZeile("Freispeicher nach Alloc(): $%08lx (%ld kB) \n");
  print("%s", kTrenner);

  // 21: the definition lists.
  KksListeLesen();
  KooListeLesen();
  BilderListeLesen();
  AusgabenStarten();
  AlarmeStarten();

  // 22, 23: the menu bar and the main screen, the toolkit's saved settings.
  HauptmenueEinrichten(argc > 0 ? argv[0] : "kalmo");
  HauptmenueOptionenLaden();

  // 24 to 26: the start picture, the sequence control, the picture keys.
  if (StartBild < KEIN_BILD) BilderSteuern(StartBild);
  if (Test & TEST_ABLAUF) {
    BilderSteuern(ABLAUF_BILD);
    MnuMarker(MARKE_ABLAUF, MNU_SETZEN);
  }
  if (Flag & FLAG_T) TastenBelegen();

  // 27: the main menu, which ends the program through ppexit.
  Hauptmenue();
}

}  // namespace kalmo
