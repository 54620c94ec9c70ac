/*
 * Loads the channel, coordinate and picture lists into the shared tables Kuerzel, Koo and File,
 * and writes the latter two back. In the channel and picture lists the position of a record is its
 * number, while a coordinate record names its own picture and field. A missing channel or picture
 * list ends the run; a missing coordinate list is created from the table as it stands. The records
 * of all three tables must exist before loading, because the readers only fill them in.
 */
#include "installation/definition_lists.h"

#include <cstring>
#include <string>

#include "installation/list_reader.h"
#include "installation/picture_menu.h"
#include "logging/error_file.h"
#include "logging/fatal_exit.h"
#include "model/output_format.h"
#include "model/settings.h"
#include "model/tables.h"
#include "model/text_fields.h"
#include "platform/os/dos_path.h"
#include "platform/os/dos_text_file.h"

namespace kalmo {
namespace {

constexpr const char* kModul = "KALMOMA";

// Stores a word into a text field, cut to the field.
template <size_t N>
void Feld(char (&feld)[N], const std::string& wort) {
  // The size comes from the array type, so it cannot disagree with the field; a plain pointer does
  // not compile here.
  TextKopieren(feld, static_cast<int>(N), wort.c_str());
}

// Reads the 14 words of one channel record; false when the file ended
// before its first word.
bool KanalLesen(ListenLeser& leser, KuerzelSatz* k) {
  std::string w;
  if (!leser.Wort(&w)) return false;
  Feld(k->kks, w);
  // From here on a record that breaks off still counts as read: the function returns true and the
  // fields not reached keep what they held before.
  if (!leser.Wort(&w)) return true;
  Feld(k->Einheit, w);
  if (!leser.Wort(&w)) return true;
  Feld(k->Text, w);
  // The order of these pointers is the order of the seven numbers in the list.
  float* zahlen[] = {&k->uig, &k->upg, &k->opg, &k->oig, &k->hyst, &k->NullWert, &k->HundertWert};
  for (float* z : zahlen)
    if (!leser.Zahl(z)) return true;
  long typ;
  if (!leser.Ganzzahl(&typ)) return true;
  k->Typ = static_cast<int16_t>(typ);
  if (!leser.Wort(&w)) return true;
  Feld(k->EinText, w);
  if (!leser.Wort(&w)) return true;
  Feld(k->AusText, w);
  if (!leser.Wort(&w)) return true;
  Feld(k->Ausgabe, w);
  return true;
}

// A list that could be opened but not read (a directory in its place, an
// I/O error) ends the run like a missing list, not as an empty or cut list.
void ListeSchliessen(FILE* f, const char* name) {
  // The error state has to be fetched before fclose, after which the stream may no longer be used.
  // Closing comes before ppexit so that the file is not left open.
  bool fehler = std::ferror(f) != 0;
  std::fclose(f);
  if (fehler) ppexit(kModul, __LINE__, PPEXIT_FILE, name);
}

}  // namespace

void KksListeLesen() {
  FILE* f = platform::DosTextOeffnen(kks_def_listen_file, "r");
  if (!f) ppexit(kModul, __LINE__, PPEXIT_FILE, kks_def_listen_file);
  ListenLeser leser(f);
  // Reading stops at MAX_KANAELE channels; further records in the list are ignored.
  for (int n = 0; n < MAX_KANAELE; ++n) {
    KuerzelSatz* k = Kuerzel[n];
    if (!KanalLesen(leser, k)) break;
    // The type is only reported; the channel stays in the table and the following channels keep
    // their numbers.
    if (k->Typ == 0) printz(kModul, __LINE__, "Falscher Type! %d bei Kanal %d\n", k->Typ, n);
    NoUnderline(k->kks);
    NoUnderline(k->Einheit);
    NoUnderline(k->Text);
    NoUnderline(k->EinText);
    NoUnderline(k->AusText);
    k->Kanal = static_cast<int16_t>(n);
    k->Zyklen = 0;
    // The format is used with a value later: only a safe one is kept.
    if (!AusgabeFormatSicher(k->Ausgabe)) {
      // Logged before the replacement, because the message shows the rejected format. It is passed
      // as an argument and so printed, not run.
      printz(kModul, __LINE__, "Unzulässiges Ausgabeformat '%s' bei Kanal %d, es gilt \"%s\"\n",
             k->Ausgabe, n, STANDARD_AUSGABE);
      TextKopieren(k->Ausgabe, sizeof k->Ausgabe, STANDARD_AUSGABE);
    }
  }
  ListeSchliessen(f, kks_def_listen_file);
}

void KooListeLesen() {
  FILE* f = platform::DosTextOeffnen(koo_def_listen_file, "r");
  if (!f) {
    // Writes the current table as the new list and leaves the table unchanged.
    KooSpeichern();
    return;
  }
  ListenLeser leser(f);
  for (int zeile = 1; zeile <= MAX_FILES * MAX_YX_KOO; ++zeile) {
    // The 13 numbers stand in the order in which KooSpeichern writes them: picture, field, x, y,
    // channel, status, width, height and five colours.
    uint32_t z[13];
    bool ganz = true;
    for (uint32_t& v : z) {
      if (!leser.Vorzeichenlos(&v)) {
        ganz = false;
        break;
      }
    }
    // A record with fewer than 13 readable numbers ends the reading, and nothing of it is stored.
    if (!ganz) break;
    uint32_t bild = z[0], eintrag = z[1], kanal = z[4];
    // All three limits are checked before the record is skipped, so each wrong number gets its own
    // log line. The checks must precede the use of these numbers as indices.
    bool gut = true;
    if (bild >= MAX_FILES) {
      printz(kModul, __LINE__,
             "MAX_FILES  überschritten ! beim Lesen von: '%s' Bild= %d in Zeile: %d\n",
             koo_def_listen_file, static_cast<int>(bild), zeile);
      gut = false;
    }
    if (eintrag >= MAX_YX_KOO) {
      printz(kModul, __LINE__,
             "MAX_YX_KOO überschritten ! beim Lesen von: '%s' ii= %d Bild= %d in Zeile: %d\n",
             koo_def_listen_file, static_cast<int>(eintrag), static_cast<int>(bild), zeile);
      gut = false;
    }
    if (kanal >= MAX_KANAELE) {
      printz(kModul, __LINE__,
             "MAX_KANAELE überschritten ! beim Lesen von: '%s' Kanal= %d in Zeile: %d\n",
             koo_def_listen_file, static_cast<int>(kanal), zeile);
      gut = false;
    }
    if (!gut) continue;
    int16_t x = static_cast<int16_t>(z[2]), y = static_cast<int16_t>(z[3]);
    // Both coordinates zero mark a free field, so such a record changes nothing. If the same
    // picture and field appear twice, the later record replaces the earlier one.
    if (x == 0 && y == 0) continue;
    KooSatz* k = Koo[bild];
    k->x[eintrag] = x;
    k->y[eintrag] = y;
    k->Kanal[eintrag] = static_cast<int16_t>(kanal);
    k->Status[eintrag] = static_cast<uint16_t>(z[5]);
    k->Breite[eintrag] = static_cast<uint8_t>(z[6]);
    k->Hoehe[eintrag] = static_cast<uint8_t>(z[7]);
    k->Farbe[eintrag] = static_cast<uint8_t>(z[8]);
    k->FarbeOIG[eintrag] = static_cast<uint8_t>(z[9]);
    k->FarbeOPG[eintrag] = static_cast<uint8_t>(z[10]);
    k->FarbeUPG[eintrag] = static_cast<uint8_t>(z[11]);
    k->FarbeUIG[eintrag] = static_cast<uint8_t>(z[12]);
  }
  ListeSchliessen(f, koo_def_listen_file);
}

void BilderListeLesen() {
  FILE* f = platform::DosTextOeffnen(bilder_def_listen_file, "r");
  if (!f) ppexit(kModul, __LINE__, PPEXIT_FILE, bilder_def_listen_file);
  ListenLeser leser(f);
  int im_menue = 0;
  for (int n = 0; n < MAX_FILES; ++n) {
    FileSatz* b = File[n];
    std::string w;
    if (leser.Wort(&w)) Feld(b->Prozess, w);
    NoUnderline(b->Prozess);
    if (leser.Wort(&w)) Feld(b->Name, w);
    // The end of the list is recognised by an empty name, since a failed read leaves Name
    // untouched. This needs the names in File to be empty before loading.
    if (b->Name[0] == '\0') break;
    uint32_t taste;
    if (leser.Vorzeichenlos(&taste)) b->Taste = static_cast<int16_t>(taste);
    b->BildNr = static_cast<int16_t>(n);
    if (n < BILDER_IM_MENUE) {
      // Entry 0 of the menu is left alone: picture 0 goes to entry 1 with the id BILDER_MENUE_ID,
      // picture 4 to entry 5 with that id plus 4.
      BilderMenue[n + 1] = {static_cast<uint16_t>(BILDER_MENUE_ID + n), b->Name, b->Prozess};
      im_menue = n + 1;
    }
  }
  // The zero entry closes the menu right after the last picture. The array therefore needs
  // BILDER_IM_MENUE + 2 entries, and without any picture entry 1 is the closing one.
  BilderMenue[im_menue + 1] = {0, nullptr, nullptr};
  ListeSchliessen(f, bilder_def_listen_file);
}

void KooSpeichern() {
  DiskFree(koo_def_listen_file);
  FILE* f = platform::DateiOeffnen(koo_def_listen_file, "w");
  if (!f) ppexit(kModul, __LINE__, PPEXIT_FILE, koo_def_listen_file);
  for (int p = 0; p < MAX_FILES; ++p) {
    KooSatz* k = Koo[p];
    for (int j = 0; j < MAX_YX_KOO; ++j) {
      if (k->x[j] == 0 && k->y[j] == 0) continue;
      // One negative coordinate resets both, in the table as well as in the file. A field at -1,
      // 50 is written as 0 0, which KooListeLesen passes over as free.
      if (k->x[j] < 0 || k->y[j] < 0) k->x[j] = k->y[j] = 0;
      // The channel goes through uint16_t first, so -1 is written as 65535 and not as a 32-bit
      // number.
      std::fprintf(f, "%6u %6u %6u %6u %6u %4u %4u %4u %4u %4u %4u %4u %4u\n",
                   static_cast<unsigned>(p), static_cast<unsigned>(j),
                   static_cast<unsigned>(k->x[j]), static_cast<unsigned>(k->y[j]),
                   static_cast<unsigned>(static_cast<uint16_t>(k->Kanal[j])),
                   static_cast<unsigned>(k->Status[j]), k->Breite[j], k->Hoehe[j], k->Farbe[j],
                   k->FarbeOIG[j], k->FarbeOPG[j], k->FarbeUPG[j], k->FarbeUIG[j]);
    }
  }
  bool fehler = std::ferror(f) != 0;
  // fclose stands first in the condition so that it runs even when a write error is already known.
  if (std::fclose(f) != 0 || fehler) ppexit(kModul, __LINE__, PPEXIT_FILE, koo_def_listen_file);
}

void BilderListeSchreiben() {
  FILE* f = platform::DateiOeffnen(bilder_def_listen_file, "w");
  if (!f) ppexit(kModul, __LINE__, PPEXIT_FILE, bilder_def_listen_file);
  for (FileSatz* b : File) {
    // A key of -1 keeps a picture out of the list. As position gives the number on reading,
    // pictures after a skipped one move up by one.
    if (b->Taste == -1) continue;
    // Changes the shared record in place for the output; NoUnderline after the write has to undo
    // it, or the altered text would stay in the table.
    Underline(b->Prozess);
    std::fprintf(f, "%s %s %u \n", b->Prozess, b->Name,
                 static_cast<unsigned>(static_cast<uint16_t>(b->Taste)));
    NoUnderline(b->Prozess);
  }
  // A list cut short by a full disk would lose the keys without a word.
  bool fehler = std::ferror(f) != 0;
  if (std::fclose(f) != 0 || fehler) ppexit(kModul, __LINE__, PPEXIT_FILE, bilder_def_listen_file);
}

}  // namespace kalmo
