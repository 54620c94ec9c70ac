#include "logging/message_protocol.h"

#include <cstdint>
#include <cstdio>

#include "logging/error_file.h"
#include "logging/fatal_exit.h"
#include "logging/moved_file.h"
#include "model/settings.h"
#include "model/status_bits.h"
#include "model/tables.h"
#include "model/time_functions.h"
#include "platform/os/dos_path.h"
#include "platform/os/whole_lines.h"

namespace kalmo {
namespace {

constexpr const char* kModul = "KALMLD";
constexpr uint16_t kZeilenJeKopf = 80;  // a new head once more than this stand under one

FILE* ProtFile = nullptr;
// Both live for the whole run; closing and reopening keeps them.
uint16_t tag_schluessel = 0;
uint16_t zeilen = 0;

// Dates whose sums are equal count as the same day.
uint16_t TagSchluessel(const struct tm& z) {
  return static_cast<uint16_t>(z.tm_mday + z.tm_mon + z.tm_year + 1);
}

void Kopf(const struct tm& z) {
  std::fprintf(ProtFile, "Meldungsprotokoll vom:%02d.%02d.%02d  %02d:%02d:%02d\n\n", z.tm_mday,
               z.tm_mon + 1, z.tm_year, z.tm_hour, z.tm_min, z.tm_sec);
  zeilen = 0;
}

void ProtokollOeffnen() {
  // The free-space check writes the name in capitals; the file itself is
  // created under the configured name.
  DiskFreeFuerName(prot_file);
  ProtFile = platform::DateiOeffnen(prot_file, "a");
  if (!ProtFile) {
    printz(kModul, __LINE__,
           "ACHTUNG !!\n\nMelde- Protokoll- File konnte nicht geöffnet werden.\n");
  } else {
    platform::ZeilenweiseSchreiben(ProtFile);
    printz(kModul, __LINE__, "Protokoll- File ist OK !\n");
  }
}

}  // namespace

bool MeldeProtokollOffen() {
  return ProtFile != nullptr;
}

void OpenCloseMeldeProtokoll() {
  if (!ProtFile) {
    ProtokollOeffnen();
    return;
  }
  const int r = std::fclose(ProtFile);
  ProtFile = nullptr;
  if (r != 0) printz(kModul, __LINE__, "Fehler beim Schließen von '%s'\n", prot_file);
}

void MeldungenInProtokoll() {
  // A protocol deleted or moved meanwhile is opened again by its name.
  if (DateiWeg(&ProtFile, prot_file, kModul)) ProtokollOeffnen();
  if (!ProtFile) {
    printz(kModul, __LINE__,
           "Es wurde versucht in ein nicht geöffnetesMeldeprotokoll zu schreiben !!\n");
    return;
  }
  const struct tm& z = ZeitHeute;
  if (const uint16_t t = TagSchluessel(z); t != tag_schluessel) {
    Kopf(z);
    tag_schluessel = t;
  }
  for (int i = 0; i < MAX_KANAELE; ++i) {
    const KuerzelSatz* k = Kuerzel[i];
    const uint16_t s = Werte[i]->Status;
    if (k->Typ != TYP_MELDUNG || !(s & GEAENDERT)) continue;
    if (zeilen > kZeilenJeKopf) Kopf(z);
    ++zeilen;
    std::fprintf(ProtFile, "%02d:%02d:%02d ", z.tm_hour, z.tm_min, z.tm_sec);
    std::fprintf(ProtFile, "%2d %-20s %-40s %-10s %-20s\n", i, k->kks, k->Text, k->Einheit,
                 (s & MELDUNGEIN) ? k->EinText : k->AusText);
  }
  // A full disk is seen here, once per cycle, and not when the file is
  // closed; a failed write leaves no half line behind.
  std::fflush(ProtFile);
  if (std::ferror(ProtFile)) {
    platform::AufGanzeZeilenKuerzen(ProtFile);
    ppexit(kModul, __LINE__, PPEXIT_FILE, prot_file);
  }
}

}  // namespace kalmo
