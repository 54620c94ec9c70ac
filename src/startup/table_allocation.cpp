/*
 * Fills the global pointer tables with one zeroed heap block per record at start-up. SpeicherAlloc
 * marks the memory as taken and then runs TabelleBelegen over one table after the other; the first
 * block that cannot be had ends the program. With TEST_T5 set, each table also logs how much free
 * memory it took, measured from the figure the table before it left behind.
 */
#include "startup/table_allocation.h"

#include <cstring>

#include "logging/error_file.h"
#include "logging/fatal_exit.h"
#include "model/options.h"
#include "model/tables.h"
#include "platform/os/memory.h"

namespace kalmo {
namespace {

constexpr const char* kModul = "KALSP";
constexpr const char* kTrenner = "-----------------------------------------------\n";

// Allocates the records of one table; a failure is the fatal exit with the
// table's text.
template <typename Satz, int N>
void TabelleBelegen(Satz* (&tabelle)[N], const char* name, uint64_t* frei_kb_vorher) {
  for (int i = 0; i < N; ++i) {
    tabelle[i] = static_cast<Satz*>(platform::Belegen(sizeof(Satz)));
    if (!tabelle[i]) ppexit(kModul, __LINE__, PPEXIT_SPEICHER, name);
    std::memset(tabelle[i], 0, sizeof(Satz));
  }
  if (Test & TEST_T5) {
    uint64_t frei = platform::FreierSpeicher();
    // Bytes to kB. The difference below is taken between signed values because free memory can
    // also grow meanwhile: 5000 kB before and 5012 kB after gives -12, not a huge unsigned number.
    uint64_t nachher = frei >> 10;
    printz(kModul, __LINE__, "Freispeicher nach alloc '%s': $%08lx (%ld kB) (diff= %ld kB)\n", name,
           static_cast<unsigned long>(frei), static_cast<long>(nachher),
           static_cast<long>(*frei_kb_vorher) - static_cast<long>(nachher));
    *frei_kb_vorher = nachher;
  }
}

}  // namespace

void SpeicherAlloc() {
  uint64_t frei_kb = platform::FreierSpeicher() >> 10;
  print("%s", kTrenner);
  SpeicherBelegtSetzen();  // a partly allocated set is released by the fatal exit
  TabelleBelegen(Kuerzel, "*Kuerzel[]", &frei_kb);
  TabelleBelegen(Werte, "*Werte[]", &frei_kb);
  TabelleBelegen(Archiv, "*Archiv[]", &frei_kb);
  TabelleBelegen(File, "*File[]", &frei_kb);
  TabelleBelegen(Koo, "*Koo[]", &frei_kb);
  if (Test & TEST_T5) print("%s", kTrenner);
}

}  // namespace kalmo
