#include "cycle/archive.h"

#include <cstdint>
#include <cstring>

#include "cycle/measurement_cycle.h"
#include "logging/error_file.h"
#include "logging/fatal_exit.h"
#include "logging/moved_file.h"
#include "model/menu_marks.h"
#include "model/settings.h"
#include "model/status_bits.h"
#include "model/tables.h"
#include "platform/menu/menu_toolkit.h"
#include "platform/os/dos_path.h"

namespace kalmo {
namespace {

constexpr const char* kModul = "KALMO";
constexpr const char* kStartModul = "KALMOMA";
constexpr int kBlockBytes = MAX_ARCHIV_LNG * ARCHIV_SATZ_BYTES;

bool gestartet = false;
int zyklen = 0;                 // first record of the current cycle in the buffer
int ArchiZyklus = 0;            // cycles collected in the current block
int gelesene_archivzyklen = 0;  // blocks read back over the whole run

void U16Schreiben(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

uint16_t U16Lesen(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// One record of the file: the fields one after the other, no padding.
void SatzKodieren(const ArchivSatz& s, unsigned char* p) {
  uint32_t bits;
  std::memcpy(&bits, &s.Wert, sizeof bits);
  U16Schreiben(p, s.Status);
  U16Schreiben(p + 2, static_cast<uint16_t>(bits));
  U16Schreiben(p + 4, static_cast<uint16_t>(bits >> 16));
  U16Schreiben(p + 6, static_cast<uint16_t>(s.Kanal));
}

ArchivSatz SatzDekodieren(const unsigned char* p) {
  ArchivSatz s{};
  s.Status = U16Lesen(p);
  uint32_t bits = U16Lesen(p + 2) | (static_cast<uint32_t>(U16Lesen(p + 4)) << 16);
  std::memcpy(&s.Wert, &bits, sizeof bits);
  s.Kanal = static_cast<int16_t>(U16Lesen(p + 6));
  return s;
}

// modul: the module the fatal exit names when the file cannot be created.
void BinaerAnlegen(const char* modul = kModul) {
  ArchivFile2 = platform::DateiOeffnen(archiv2_file, "wb");
  if (!ArchivFile2) ppexit(modul, __LINE__, PPEXIT_FILE, archiv2_file);
  // Unbuffered: each block goes to the file in one write, so a crash never
  // leaves a block that is part new and part old.
  std::setvbuf(ArchivFile2, nullptr, _IONBF, 0);
}

// The full buffer over the block before, from the start of the file; the
// block is pushed out at once so that a failed write is seen here.
void BlockSchreiben() {
  if (DateiWeg(&ArchivFile2, archiv2_file, kModul)) BinaerAnlegen();
  static unsigned char block[kBlockBytes];
  for (int r = 0; r < MAX_ARCHIV_LNG; ++r) SatzKodieren(*Archiv[r], block + r * ARCHIV_SATZ_BYTES);
  FILE* f = ArchivFile2;
  if (!f || std::fwrite(block, 1, sizeof block, f) != sizeof block || std::fflush(f) != 0 ||
      std::ferror(f)) {
    ppexit(kModul, __LINE__, PPEXIT_FILE, archiv2_file);
  }
  std::fseek(f, 0, SEEK_SET);
}

void AsciiZeilen() {
  ArchivNochDa();
  ArchivZeitAusgabe();
  for (int i = 0; i < MAX_KANAELE; ++i) {
    const KuerzelSatz* k = Kuerzel[i];
    const WerteSatz* w = Werte[i];
    if (k->Typ == TYP_MELDUNG) {
      ArchivPrint("%4d %5d %s\n", i, w->Status, (w->Status & MELDUNGEIN) ? k->EinText : k->AusText);
    } else if (w->Status & GEAENDERT) {
      ArchivPrint("%4d %5d %5.2f\n", i, w->Status, w->Wert);
    }
  }
  ArchivPrintAbschliessen();
}

}  // namespace

void ArchivAnlegen() {
  if (ArchivFile2) {
    std::fclose(ArchivFile2);
    ArchivFile2 = nullptr;
  }
  // Created at start-up: a failure is a fatal exit of the start-up's module.
  BinaerAnlegen(kStartModul);
  gestartet = false;
}

void ASB() {
  if (!gestartet) {
    gestartet = true;
    zyklen = 0;
    ArchiZyklus = 0;
    printt("ASB Start ! OK !\n");
  }
  for (int i = 0; i < MAX_KANAELE; ++i) {
    ArchivSatz* a = Archiv[zyklen + i];
    a->Status = Werte[i]->Status;
    a->Wert = Werte[i]->Wert;
    a->Kanal = static_cast<int16_t>(i);
  }
  if (MnuMarker(MARKE_ARCHIV, MNU_LESEN) && IfStatusMesswerte() > 0) AsciiZeilen();
  zyklen += MAX_KANAELE;
  ++ArchiZyklus;
  if (ArchiZyklus >= MAX_ARCHIV_ZYK) {
    BlockSchreiben();
    zyklen = 0;
    ArchiZyklus = 0;
  }
}

void ArchivTestAusgabe() {
  ArchivFile3 = platform::DateiOeffnen(archiv3_file, "w");
  if (!ArchivFile3) ppexit(kModul, __LINE__, PPEXIT_FILE, archiv3_file);
  if (ArchivFile2) {
    std::fclose(ArchivFile2);
    ArchivFile2 = nullptr;
  }
  ArchivFile2 = platform::DateiOeffnen(archiv2_file, "rb");
  if (!ArchivFile2) ppexit(kModul, __LINE__, PPEXIT_FILE, archiv2_file);

  // Records are read into a record of the read-back's own: the buffer that
  // ASB is filling stays as it is.
  int im_block = 0;
  unsigned char satz[ARCHIV_SATZ_BYTES];
  while (std::fread(satz, 1, sizeof satz, ArchivFile2) == sizeof satz) {
    const ArchivSatz s = SatzDekodieren(satz);
    TestArchivPrint("%4d %5d %5.2f\n", s.Kanal, s.Status, s.Wert);
    if (++im_block == MAX_ARCHIV_LNG) {
      ++gelesene_archivzyklen;
      im_block = 0;
    }
  }
  if (im_block > 0) ++gelesene_archivzyklen;
  print("gelesene Archivzyklen in ArchivTestAusgabe() %d\n", gelesene_archivzyklen);

  std::fclose(ArchivFile2);
  ArchivFile2 = nullptr;
  BinaerAnlegen();

  TestArchivPrintAbschliessen();
  std::fclose(ArchivFile3);
  ArchivFile3 = nullptr;
}

}  // namespace kalmo
