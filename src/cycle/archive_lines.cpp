// The writers of the ASCII archive and the listing, and the menu's switch of
// the ASCII archive.
#include <cstdarg>

#include "cycle/archive.h"
#include "logging/error_file.h"
#include "logging/fatal_exit.h"
#include "logging/moved_file.h"
#include "model/menu_marks.h"
#include "model/settings.h"
#include "model/time_functions.h"
#include "platform/menu/menu_toolkit.h"
#include "platform/os/dos_path.h"
#include "platform/os/whole_lines.h"

namespace kalmo {
namespace {

constexpr const char* kModul = "KALMOMA";

// A failed write leaves no half line: the file is cut back to its last line
// end before the program ends.
void Pruefen(FILE* f, const char* name) {
  if (!std::ferror(f)) return;
  platform::AufGanzeZeilenKuerzen(f);
  ppexit(kModul, __LINE__, PPEXIT_FILE, name);
}

void Schreiben(FILE* f, const char* name, const char* format, va_list ap) {
  if (!f) return;
  std::vfprintf(f, format, ap);
  Pruefen(f, name);
}

// The stream buffers the lines; a full disk shows only when they are
// written out, so that is tested as well.
void Abschliessen(FILE* f, const char* name) {
  if (!f) return;
  std::fflush(f);
  Pruefen(f, name);
}

}  // namespace

void ArchivPrint(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  Schreiben(ArchivFile1, archiv1_file, format, ap);
  va_end(ap);
}

void TestArchivPrint(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  Schreiben(ArchivFile3, archiv3_file, format, ap);
  va_end(ap);
}

void ArchivPrintAbschliessen() {
  Abschliessen(ArchivFile1, archiv1_file);
}
void TestArchivPrintAbschliessen() {
  Abschliessen(ArchivFile3, archiv3_file);
}

void ArchivZeitAusgabe() {
  const struct tm& z = ZeitHeute;
  ArchivPrint("%02d.%02d.%02d,%02d:%02d:%02d\n", z.tm_mday, z.tm_mon + 1, z.tm_year, z.tm_hour,
              z.tm_min, z.tm_sec);
}

namespace {

void ArchivOeffnen() {
  // The free-space check writes the name in capitals; the file itself is
  // created under the configured name.
  DiskFreeFuerName(archiv1_file);
  ArchivFile1 = platform::DateiOeffnen(archiv1_file, "a");
  if (!ArchivFile1) ppexit(kModul, __LINE__, PPEXIT_FILE, archiv1_file);
  platform::ZeilenweiseSchreiben(ArchivFile1);
}

}  // namespace

void ArchivNochDa() {
  if (DateiWeg(&ArchivFile1, archiv1_file, kModul)) ArchivOeffnen();
}

void ArchivUmschalten() {
  if (!ArchivFile1) {
    ArchivOeffnen();
  } else {
    Abschliessen(ArchivFile1, archiv1_file);
    std::fclose(ArchivFile1);
    ArchivFile1 = nullptr;
  }
  MnuMarker(MARKE_ARCHIV, MNU_UMSCHALTEN);
}

}  // namespace kalmo
