/*
 * Owns the global record tables and takes them through their life: allocate, give start values,
 * release. SpeicherAlloc has to come first, because SpeicherInit writes through the pointers
 * without looking for null. SpeicherFree gives the blocks back, clears the pointers and drops the
 * flag that SpeicherBelegt reports.
 */
#include "startup/tables.h"

#include <cstring>

#include "logging/error_file.h"
#include "logging/fatal_exit.h"
#include "platform/memory.h"
#include "startup/options.h"

namespace kalmo {

KuerzelSatz* Kuerzel[MAX_KANAELE];
WerteSatz* Werte[MAX_KANAELE];
ArchivSatz* Archiv[MAX_ARCHIV_LNG];
FileSatz* File[MAX_FILES];
KooSatz* Koo[MAX_FILES];

namespace {

constexpr const char* kModul = "KALSP";
constexpr const char* kTrenner = "-----------------------------------------------\n";
bool belegt = false;

// Allocates the records of one table; a failure is the fatal exit with the
// table's text.
template <typename Satz, int N>
void TabelleBelegen(Satz* (&tabelle)[N], const char* name, uint64_t* frei_kb_vorher) {
  for (int i = 0; i < N; ++i) {
    tabelle[i] = static_cast<Satz*>(platform::Belegen(sizeof(Satz)));
    if (!tabelle[i]) ppexit(kModul, __LINE__, PPEXIT_SPEICHER, name);
    std::memset(tabelle[i], 0, sizeof(Satz));
  }
  // The baseline moves on after each table, so a line shows what its own table took and not the
  // sum so far.
  if (Test & TEST_T5) {
    uint64_t frei = platform::FreierSpeicher();
    uint64_t nachher = frei >> 10;
    printz(kModul, __LINE__, "Freispeicher nach alloc '%s': $%08lx (%ld kB) (diff= %ld kB)\n", name,
           static_cast<unsigned long>(frei), static_cast<long>(nachher),
           static_cast<long>(*frei_kb_vorher) - static_cast<long>(nachher));
    *frei_kb_vorher = nachher;
  }
}

template <typename Satz, int N>
void TabelleFreigeben(Satz* (&tabelle)[N]) {
  // By reference, so that the null lands in the table itself and not in a copy of the pointer.
  for (auto& satz : tabelle) {
    platform::Freigeben(satz);
    satz = nullptr;
  }
}

}  // namespace

bool SpeicherBelegt() {
  return belegt;
}

void SpeicherAlloc() {
  uint64_t frei_kb = platform::FreierSpeicher() >> 10;
  print("%s", kTrenner);
  belegt = true;  // a partly allocated set is released by the fatal exit
  TabelleBelegen(Kuerzel, "*Kuerzel[]", &frei_kb);
  TabelleBelegen(Werte, "*Werte[]", &frei_kb);
  TabelleBelegen(Archiv, "*Archiv[]", &frei_kb);
  TabelleBelegen(File, "*File[]", &frei_kb);
  TabelleBelegen(Koo, "*Koo[]", &frei_kb);
  if (Test & TEST_T5) print("%s", kTrenner);
}

void SpeicherInit() {
  for (KuerzelSatz* k : Kuerzel) {
    *k = KuerzelSatz{};
    TextKopieren(k->kks, sizeof k->kks, "kein KKS-Zeichen");
    TextKopieren(k->Einheit, sizeof k->Einheit, "Einheit  ");
    TextKopieren(k->Text, sizeof k->Text, "Klartext ");
    TextKopieren(k->EinText, sizeof k->EinText, "EIN");
    TextKopieren(k->AusText, sizeof k->AusText, "AUS");
    k->HundertWert = 100.0f;
    // A printf format, six characters wide with two decimals: 3.5 comes out as "  3.50".
    TextKopieren(k->Ausgabe, sizeof k->Ausgabe, "%6.2f");
  }
  for (WerteSatz* w : Werte) {
    w->Status = 0;
    w->Wert = 0.0f;
    // Starts unequal to Wert, so a comparison of the two finds a difference before any value has
    // been measured.
    w->AltWert = 1.0f;
  }
  for (int i = 0; i < MAX_ARCHIV_LNG; ++i) {
    Archiv[i]->Status = 0;
    // The archive is laid out as whole cycles, one record per channel: with 128 channels record
    // 130 belongs to channel 2 of the second cycle.
    Archiv[i]->Kanal = static_cast<int16_t>(i % MAX_KANAELE);
    Archiv[i]->Wert = static_cast<float>(i % MAX_KANAELE);
  }
  for (FileSatz* f : File) {
    std::memset(f, 0, sizeof *f);
    // Has to follow the zeroing, which would otherwise leave key 0 here.
    f->Taste = -1;
  }
  for (KooSatz* k : Koo) {
    // The zeroing comes first, or it would wipe the sizes and colours that are filled in below.
    std::memset(k, 0, sizeof *k);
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
