/*
 * Prints the live tables Werte, Kuerzel, File, Archiv and Koo in two ways and changes none of
 * them. SpeicherTestAusgabe shows them on the console section by section, waiting for keys; Escape
 * within a section ends only that section, and the next one follows after the prompt. SpeicherTest
 * runs through without waiting, writes with print and leaves out channels, pictures and
 * coordinates that look unused.
 */
#include "startup/memory_dumps.h"

#include "logging/error_file.h"
#include "model/tables.h"
#include "platform/display/console.h"
#include "platform/display/event.h"
#include "platform/display/keyboard.h"
#include "platform/menu/menu_toolkit.h"

namespace kalmo {
namespace {

using platform::KonsolePrintf;

// The menu mark that SpeicherTest reads to decide whether the archive table is printed.
constexpr uint16_t kMarkeArchiv = 301;

// Waits for a key; true when it was Escape.
bool TasteIstEscape() {
  return platform::getch() == T_ESC;
}

// Separates two sections. The key is not examined, so Escape goes on here as well, and the screen
// is cleared for the section that follows.
void Weiter() {
  KonsolePrintf("Weiter mit einer Taste !\n");
  platform::getch();
  platform::KonsoleLoeschen();
}

// One screen per channel, including channels with Typ 0, which SpeicherTest leaves out.
void KanalSeite() {
  for (int i = 0; i < MAX_KANAELE; ++i) {
    const WerteSatz* w = Werte[i];
    const KuerzelSatz* k = Kuerzel[i];
    // Clearing before a record, not after its key, leaves the last channel shown above the prompt
    // of Weiter.
    platform::KonsoleLoeschen();
    KonsolePrintf("Werte[%2d]->Status=  %5d\n", i, w->Status);
    KonsolePrintf("Werte[%2d]->Wert=    %6.2f\n", i, static_cast<double>(w->Wert));
    KonsolePrintf("Werte[%2d]->AltWert= %6.2f\n", i, static_cast<double>(w->AltWert));
    KonsolePrintf("Kuerzel[%2d]->Kanal= %5d\n", i, k->Kanal);
    KonsolePrintf("Kuerzel[%2d]->Zyklen=%5lu\n", i, static_cast<unsigned long>(k->Zyklen));
    KonsolePrintf("Kuerzel[%2d]->uig=   %5.1f\n", i, static_cast<double>(k->uig));
    KonsolePrintf("Kuerzel[%2d]->upg=   %5.1f\n", i, static_cast<double>(k->upg));
    KonsolePrintf("Kuerzel[%2d]->opg=   %5.1f\n", i, static_cast<double>(k->opg));
    KonsolePrintf("Kuerzel[%2d]->oig=   %5.1f\n", i, static_cast<double>(k->oig));
    KonsolePrintf("Kuerzel[%2d]->hyst=  %5.1f\n", i, static_cast<double>(k->hyst));
    KonsolePrintf("Kuerzel[%2d]->HundertWert= %3.1f\n", i, static_cast<double>(k->HundertWert));
    KonsolePrintf("Kuerzel[%2d]->NullWert=    %3.1f\n", i, static_cast<double>(k->NullWert));
    KonsolePrintf("Kuerzel[%2d]->kks= \"%20s\"\n", i, k->kks);
    KonsolePrintf("Kuerzel[%2d]->Einheit= \"%10s\"\n", i, k->Einheit);
    KonsolePrintf("Kuerzel[%2d]->Text= \"%40s\"\n", i, k->Text);
    KonsolePrintf("Kuerzel[%2d]->Typ=          %5d\n", i, k->Typ);
    KonsolePrintf("Kuerzel[%2d]->EinText= \"%10s\"\n", i, k->EinText);
    KonsolePrintf("Kuerzel[%2d]->AusText= \"%10s\"\n", i, k->AusText);
    KonsolePrintf("Kuerzel[%2d]->Ausgabe= \"%10s\"\n", i, k->Ausgabe);
    if (TasteIstEscape()) return;
  }
}

// After a record of a page: with more than `grenze` records on the screen,
// wait for a key and start a new screen. False when the key was Escape.
bool Blaettern(int* zaehler, int grenze, const char* kopf) {
  // The test comes before the count goes up. With grenze 3 the count is 4 after the fourth record,
  // so the wait comes after the fifth; it is then set to 0 and raised to 1, so each later screen
  // waits after four more records.
  if (*zaehler > grenze) {
    if (TasteIstEscape()) return false;
    *zaehler = 0;
    platform::KonsoleLoeschen();
    if (kopf) KonsolePrintf("%s", kopf);
  }
  ++*zaehler;
  return true;
}

void BildSeite() {
  int c = 0;
  for (int p = 0; p < MAX_FILES; ++p) {
    const FileSatz* f = File[p];
    KonsolePrintf("File[%2d]->Name= \"%12s\"\n", p, f->Name);
    KonsolePrintf("File[%2d]->Prozess= \"%s\"\n", p, f->Prozess);
    KonsolePrintf("File[%2d]->Taste=  %5d\n", p, f->Taste);
    KonsolePrintf("File[%2d]->BildNr= %5d\n", p, f->BildNr);
    if (!Blaettern(&c, 3, nullptr)) return;
  }
}

// Lists the whole table whether or not the archive mark is set, unlike SpeicherTest.
void ArchivSeite() {
  int c = 0;
  for (int k = 0; k < MAX_ARCHIV_LNG; ++k) {
    const ArchivSatz* a = Archiv[k];
    KonsolePrintf("Archiv[%2d]->Kanal= %4d ", k, a->Kanal);
    KonsolePrintf("Archiv[%2d]->Status= %5d ", k, a->Status);
    KonsolePrintf("Archiv[%2d]->Wert= %5.2f\n", k, static_cast<double>(a->Wert));
    if (!Blaettern(&c, 20, nullptr)) return;
  }
}

void KoordinatenSeite() {
  // Blaettern clears the first heading away with the records, so this one is printed at the top of
  // each new screen.
  static const char* const kKopfNachWarten =
      "          i Kanal Satus X        Y        Br    Hö    Farbe  OIG OPG UPG UIG\n";
  KonsolePrintf("     i Kanal Satus     X       Y          Br    Hö Farbe OIG OPG UPG UIG\n");
  for (int p = 0; p < MAX_FILES; ++p) {
    const KooSatz* k = Koo[p];
    int c = 0;
    for (int j = 0; j < MAX_YX_KOO; ++j) {
      KonsolePrintf("Koo[%2d]->%3d %3d %04x  x=%5d y=%5d %5d %5d %3d %3d %3d %3d %3d\n", j, p,
                    k->Kanal[j], k->Status[j], k->x[j], k->y[j], k->Breite[j], k->Hoehe[j],
                    k->Farbe[j], k->FarbeOIG[j], k->FarbeOPG[j], k->FarbeUPG[j], k->FarbeUIG[j]);
      // Escape leaves both loops, so the remaining pictures are skipped too, not just the rest of
      // this one.
      if (!Blaettern(&c, 20, kKopfNachWarten)) return;
    }
  }
}

}  // namespace

void SpeicherTestAusgabe() {
  KanalSeite();
  Weiter();
  BildSeite();
  Weiter();
  ArchivSeite();
  Weiter();
  KoordinatenSeite();
  // Not done through Weiter, because nothing follows that needs an empty screen; the last page
  // stays until the caller draws over it.
  KonsolePrintf("Weiter mit einer Taste !\n");
  platform::getch();
}

void SpeicherTest() {
  platform::KonsoleLoeschen();
  // This text is itself a format, so 0%% and 100%% come out as 0% and 100%. The values below must
  // keep the order of the heading: NullWert before HundertWert, the reverse of KanalSeite.
  print(
      "    i Status Wert  AltWert Kanal Zyklen Uig Upg  Opg   Oig  Hyst. 0%%  100%%       KKS  "
      "             Einheit   Text                 Type     EinText   AusText Ausgabe\n");
  for (int i = 0; i < MAX_KANAELE; ++i) {
    const KuerzelSatz* k = Kuerzel[i];
    const WerteSatz* w = Werte[i];
    // A channel with Typ 0 counts as unused. The first column is the table index, so the numbers
    // jump where channels are left out.
    if (k->Typ == 0) continue;
    print(
        "%2d> %5d %6.2f %6.2f %5d %5lu %5.1f %5.1f %5.1f %5.1f %5.1f %3.1f %3.1f %20s %10s %20s "
        "%5d %10s %10s %s\n",
        i, w->Status, static_cast<double>(w->Wert), static_cast<double>(w->AltWert), k->Kanal,
        static_cast<unsigned long>(k->Zyklen), static_cast<double>(k->uig),
        static_cast<double>(k->upg), static_cast<double>(k->opg), static_cast<double>(k->oig),
        static_cast<double>(k->hyst), static_cast<double>(k->NullWert),
        static_cast<double>(k->HundertWert), k->kks, k->Einheit, k->Text, k->Typ, k->EinText,
        k->AusText, k->Ausgabe);
  }
  print(
      "i              Name     Prozess                                                         "
      "                  Taste  BildNr\n");
  for (int p = 0; p < MAX_FILES; ++p) {
    const FileSatz* f = File[p];
    // The key decides here, not the name: a named picture with Taste -1 is left out, while one
    // with Taste 0 is listed.
    if (f->Taste == -1) continue;
    print("%5d> %20s %80s %5d %5d\n", p, f->Name, f->Prozess, f->Taste, f->BildNr);
  }
  if (MnuMarker(kMarkeArchiv, MNU_LESEN)) {
    print("i  Kanal   ArchivStatus     ArchivWert     \n");
    for (int k = 0; k < MAX_ARCHIV_LNG; ++k) {
      const ArchivSatz* a = Archiv[k];
      print("%2d> %4d   %5d  %5.2f\n", k, a->Kanal, a->Status, static_cast<double>(a->Wert));
    }
  }
  print(" i   Ka Sat       X           Y          Br   Hö   Farben\n");
  for (int p = 0; p < MAX_FILES; ++p) {
    const KooSatz* k = Koo[p];
    for (int j = 0; j < MAX_YX_KOO; ++j) {
      // An entry is left out only when both coordinates are 0: x=0, y=12 is printed, x=0, y=0 is
      // not.
      if (k->x[j] == 0 && k->y[j] == 0) continue;
      print("%2d %3d %04x    x=%5d   y=%5d   %5d %5d %5d %5d %5d %5d %5d\n", p, k->Kanal[j],
            k->Status[j], k->x[j], k->y[j], k->Breite[j], k->Hoehe[j], k->Farbe[j], k->FarbeOIG[j],
            k->FarbeOPG[j], k->FarbeUPG[j], k->FarbeUIG[j]);
    }
  }
  // A second pass over the same records, now without the coordinate test, so entries left out
  // above appear here with their channel and status. Channel 7 with status 0x1f gives "  7/$1f ".
  for (int p = 0; p < MAX_FILES; ++p) {
    const KooSatz* k = Koo[p];
    print("\nBild %3d Kanal/Status  ", p);
    for (int j = 0; j < MAX_YX_KOO; ++j) print("%3d/$%02x ", k->Kanal[j], k->Status[j]);
    print("\n");
  }
}

}  // namespace kalmo
