/*
 * Holds the plant's tables as arrays of pointers to single records, fills them with defaults and
 * releases them. The order is allocation, SpeicherInit, use, SpeicherFree. The flag belegt is
 * raised before the first record exists, so it does not prove that every pointer is set.
 */
#include "model/tables.h"

#include <cstring>

#include "model/text_fields.h"
#include "platform/os/memory.h"

namespace kalmo {

KuerzelSatz* Kuerzel[MAX_KANAELE];
WerteSatz* Werte[MAX_KANAELE];
ArchivSatz* Archiv[MAX_ARCHIV_LNG];
FileSatz* File[MAX_FILES];
KooSatz* Koo[MAX_FILES];

namespace {

bool belegt = false;

// Taking the array by reference keeps its length N, so one template serves tables of different
// sizes.
template <typename Satz, int N>
void TabelleFreigeben(Satz* (&tabelle)[N]) {
  for (auto& satz : tabelle) {
    platform::Freigeben(satz);
    // Cleared so that no table entry points at released memory.
    satz = nullptr;
  }
}

}  // namespace

bool SpeicherBelegt() {
  return belegt;
}

void SpeicherBelegtSetzen() {
  belegt = true;
}

// Writes through every pointer without a null check, so a partly allocated set must not come here.
void SpeicherInit() {
  for (KuerzelSatz* k : Kuerzel) {
    *k = KuerzelSatz{};
    TextKopieren(k->kks, sizeof k->kks, "kein KKS-Zeichen");
    // Nine characters and the terminator fill the ten bytes exactly.
    TextKopieren(k->Einheit, sizeof k->Einheit, "Einheit  ");
    TextKopieren(k->Text, sizeof k->Text, "Klartext ");
    TextKopieren(k->EinText, sizeof k->EinText, "EIN");
    TextKopieren(k->AusText, sizeof k->AusText, "AUS");
    k->HundertWert = 100.0f;
    TextKopieren(k->Ausgabe, sizeof k->Ausgabe, "%6.2f");
  }
  for (WerteSatz* w : Werte) {
    w->Status = 0;
    w->Wert = 0.0f;
    // Differs from Wert, so the two start out unequal.
    w->AltWert = 1.0f;
  }
  for (int i = 0; i < MAX_ARCHIV_LNG; ++i) {
    Archiv[i]->Status = 0;
    // The channels repeat every 128 records: record 130 gets channel 2, and the 1280 records make
    // ten full rounds.
    Archiv[i]->Kanal = static_cast<int16_t>(i % MAX_KANAELE);
    Archiv[i]->Wert = static_cast<float>(i % MAX_KANAELE);
  }
  for (FileSatz* f : File) {
    std::memset(f, 0, sizeof *f);
    // Needed after the memset, because -1 marks an undefined picture and 0 does not.
    f->Taste = -1;
  }
  for (KooSatz* k : Koo) {
    std::memset(k, 0, sizeof *k);
    // Width, height and colours are one-byte elements, so memset gives each element the value
    // itself; this would not work for the 16-bit arrays.
    std::memset(k->Breite, 1, sizeof k->Breite);
    std::memset(k->Hoehe, 1, sizeof k->Hoehe);
    std::memset(k->Farbe, STANDARD_FARBE, sizeof k->Farbe);
    std::memset(k->FarbeOIG, STANDARD_FARBE_OIG, sizeof k->FarbeOIG);
    std::memset(k->FarbeOPG, STANDARD_FARBE_OPG, sizeof k->FarbeOPG);
    std::memset(k->FarbeUPG, STANDARD_FARBE_UPG, sizeof k->FarbeUPG);
    std::memset(k->FarbeUIG, STANDARD_FARBE_UIG, sizeof k->FarbeUIG);
  }
}

void SpeicherFree() {
  TabelleFreigeben(Kuerzel);
  TabelleFreigeben(Werte);
  TabelleFreigeben(Archiv);
  TabelleFreigeben(File);
  TabelleFreigeben(Koo);
  belegt = false;
}

}  // namespace kalmo
