/*
 * Writes the error file and the printer output through one formatting routine, and holds small
 * helpers for free space and text. OpenCloseFehlerFile opens the file and routes the platform's
 * notices into it; while it is closed the log calls return 0 and write nothing. After a log call
 * the stream's error flag is checked, and a failure ends the program through ppexit. ppexit logs
 * as well, so these checks stand back while it runs.
 */
#include "logging/error_file.h"

#include <cstdarg>
#include <cstring>
#include <string>

#include "logging/fatal_exit.h"
#include "model/settings.h"
#include "model/time_functions.h"
#include "platform/devices/printer.h"
#include "platform/display/console.h"
#include "platform/os/dos_path.h"
#include "platform/os/file_system.h"
#include "platform/os/log_sink.h"
#include "platform/os/standard_error.h"

namespace kalmo {
namespace {

constexpr const char* kModul = "KALALLG";
constexpr uint32_t kMindestFreiKb = 512;

// Where a log call writes; the error file and the printer share the code.
int Schreiben(FILE* f, const char* modul, int zeile, bool mit_zeit, const char* format,
              va_list ap) {
  int n = 0;
  // The stamp comes from the shared ZeitHeute; the clock is not read here.
  const struct tm& z = ZeitHeute;
  if (mit_zeit) {
    n += std::fprintf(f, "%02d.%02d.%02d %02d:%02d:%02d ", z.tm_mday, z.tm_mon + 1, z.tm_year,
                      z.tm_hour, z.tm_min, z.tm_sec);
  }
  if (modul) n += std::fprintf(f, "<%12s:%4d> ", modul, static_cast<int16_t>(zeile));
  int t = std::vfprintf(f, format, ap);
  // A failed vfprintf returns a negative number, which is kept out of the count; the failure shows
  // in the stream's error flag instead.
  return t < 0 ? n : n + t;
}

void FehlerFilePruefen() {
  // ppexit writes through printz, which comes back here; without the PpexitLaeuft test a full disk
  // would start ppexit again from within itself.
  if (FehlerFile && std::ferror(FehlerFile) && !PpexitLaeuft()) {
    ppexit(kModul, __LINE__, PPEXIT_FILE, fehler_file);
  }
}

void PlattformNotiz(const char* modul, int zeile, const char* text) {
  // The notice is passed as an argument, so a percent sign in it is printed and not taken for a
  // conversion.
  printz(modul, zeile, "%s", text);
}

}  // namespace

FILE* FehlerFile = nullptr;
FILE* Drucker = nullptr;

int print(const char* format, ...) {
  if (!FehlerFile) return 0;
  va_list ap;
  va_start(ap, format);
  int n = Schreiben(FehlerFile, nullptr, 0, false, format, ap);
  va_end(ap);
  FehlerFilePruefen();
  return n;
}

int printt(const char* format, ...) {
  if (!FehlerFile) return 0;
  va_list ap;
  va_start(ap, format);
  int n = Schreiben(FehlerFile, nullptr, 0, true, format, ap);
  va_end(ap);
  FehlerFilePruefen();
  return n;
}

int printz(const char* modul, int zeile, const char* format, ...) {
  if (!FehlerFile) return 0;
  va_list ap;
  va_start(ap, format);
  bool prefix = zeile != 0;
  int n = Schreiben(FehlerFile, prefix ? modul : nullptr, zeile, prefix, format, ap);
  va_end(ap);
  FehlerFilePruefen();
  return n;
}

int printDrucker(const char* modul, int zeile, const char* format, ...) {
  if (!Drucker) return 0;
  va_list ap;
  va_start(ap, format);
  bool prefix = zeile != 0;
  int n = Schreiben(Drucker, prefix ? modul : nullptr, zeile, prefix, format, ap);
  va_end(ap);
  // Flushing pushes the buffered text out, so that a device failure shows in the error flag during
  // this call and not at some later one.
  std::fflush(Drucker);
  if (std::ferror(Drucker)) {
    printz(kModul, __LINE__, "Drucker-Fehler !(PRN:) !!\n");
    if (!PpexitLaeuft()) ppexit(kModul, __LINE__, PPEXIT_ALLGEMEIN, "Drucker-Fehler !(PRN:) !!");
  }
  FehlerFilePruefen();
  return n;
}

// Works as a switch: a call opens the file when it is closed, and otherwise writes the end line
// and closes it.
void OpenCloseFehlerFile() {
  const struct tm& z = ZeitHeute;
  if (!FehlerFile) {
    // Mode "w" empties an existing file, so closing and reopening within one run drops the earlier
    // lines.
    FehlerFile = platform::DateiOeffnen(fehler_file, "w");
    if (!FehlerFile) {
      platform::KonsolePrintf("ACHTUNG !!\n\nFehler- File konnte nicht geöffnet werden.\n");
      platform::FehlerzeileSchreiben(std::string("Fehler- File konnte nicht geöffnet werden >") +
                                     fehler_file + "<");
      // Ends the process directly, so the close steps registered for ppexit do not run.
      std::exit(1);
    }
    // The platform's notices become event lines of this file.
    platform::LogZielSetzen(PlattformNotiz);
    std::fprintf(FehlerFile, "Fehler- File vom %02d.%02d.%02d  Zeit:  %02d:%02d:%02d\n", z.tm_mday,
                 z.tm_mon + 1, z.tm_year, z.tm_hour, z.tm_min, z.tm_sec);
    FehlerFilePruefen();
  } else {
    std::fprintf(FehlerFile, "Fehler- File End %02d.%02d.%02d  Zeit:  %02d:%02d:%02d\n", z.tm_mday,
                 z.tm_mon + 1, z.tm_year, z.tm_hour, z.tm_min, z.tm_sec);
    std::fclose(FehlerFile);
    // The null pointer turns later log calls, the platform's notices included, into calls that do
    // nothing.
    FehlerFile = nullptr;
  }
}

void OpenCloseDrucker() {
  if (!Drucker) {
    Drucker = platform::DateiOeffnen("PRN", "w");
    if (!Drucker) {
      // A printer that cannot be opened is only logged; Drucker stays null and printDrucker then
      // returns 0.
      printz(kModul, __LINE__, "ACHTUNG !! Der Drucker konnte nicht geöffnet werden !!\n");
    } else {
      printz(kModul, __LINE__, "Drucker ist OK !\n");
    }
  } else {
    int r = platform::DruckerSchliessen(Drucker);
    Drucker = nullptr;
    if (r != 0) printz(kModul, __LINE__, "Fehler beim Schließen von 'PRN'\n");
  }
}

// Either returns the free kB or does not return at all. With 300 kB free it logs that 212 kB are
// missing and calls ppexit. The path must be writable, since its letters are changed.
uint32_t DiskFree(char* pfad) {
  for (char* p = pfad; *p; ++p)
    *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  // Drive number 3 gives 0x43, the letter C; a colon in the path replaces it by the character
  // before the colon. The letter serves the log lines only, as the measurement uses the path.
  char buchstabe = static_cast<char>(0x40 + platform::AktuellesLaufwerk());
  if (const char* doppelpunkt = std::strchr(pfad, ':'); doppelpunkt && doppelpunkt > pfad) {
    buchstabe = doppelpunkt[-1];
  }
  uint64_t bytes = 0;
  // A drive that cannot be measured counts as full: nothing is written there.
  if (!platform::FreieBytes(pfad, &bytes)) bytes = 0;
  uint64_t kb64 = bytes / 1024;
  // Capped, because a plain cast would wrap: exactly 4 TB free is 4294967296 kB, which would
  // become 0 and end the program.
  uint32_t kb = kb64 > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(kb64);
  if (kb >= kMindestFreiKb) {
    printt("DiskFree: %1c:  hat %ld KBytes frei.\n", buchstabe, static_cast<long>(kb));
    return kb;
  }
  printt("DiskFree: %1c:  hat nur %ld KBytes frei. %ld KBytes zu wenig !!\n", buchstabe,
         static_cast<long>(kb), static_cast<long>(kMindestFreiKb - kb));
  printt("Es ist ein Fehler in DiskFree aufgetreten ! (File '%s' ??? )\n", pfad);
  ppexit(kModul, __LINE__, PPEXIT_FILE, pfad);
}

uint32_t DiskFreeFuerName(const char* pfad) {
  std::string kopie = pfad;
  return DiskFree(kopie.data());
}

// Returns 0 when the measured drive has less than 512 kB, otherwise 1. With drive 3 current the
// loop measures it and stops at 4; with another current drive it stops at once. A failed
// measurement also leaves the result at 1, unlike in DiskFree.
int DiskAllFree() {
  // Only the current drive exists on this system: C:, the working directory.
  for (int laufwerk = 3; laufwerk <= 9; ++laufwerk) {
    if (laufwerk != platform::AktuellesLaufwerk()) break;
    uint64_t bytes = 0;
    if (!platform::FreieBytes(".", &bytes)) break;
    printt("Disk %1c:  hat %ld Bytes frei.\n", 0x40 + laufwerk, static_cast<long>(bytes));
    if (bytes / 1024 < kMindestFreiKb) return 0;
  }
  return 1;
}

void UeberleseBisZende(FILE* f) {
  // An int, so that the byte 0xFF is not mistaken for the end of the file.
  int c;
  while ((c = std::fgetc(f)) != EOF && c != '\n') {
  }
}

// NoUnderline is no exact reverse: "a_b c" becomes "a_b_c" here and then "a b c" there.
void Underline(char* s) {
  for (; *s; ++s)
    if (*s == ' ') *s = '_';
}

void NoUnderline(char* s) {
  for (; *s; ++s)
    if (*s == '_') *s = ' ';
}

}  // namespace kalmo
