/*
 * Appends a snapshot of the channel tables to the state file and closes it again. Whether the file
 * existed beforehand decides the layout: a new file gets a column head and the channels' names, a
 * later block a dashed rule and bare channel numbers. The tables must be filled first, as their
 * entries are used without a null test.
 */
#include "logging/state_protocol.h"

#include <cstdio>
#include <string>

#include "logging/error_file.h"
#include "logging/fatal_exit.h"
#include "model/output_format.h"
#include "model/settings.h"
#include "model/status_bits.h"
#include "model/tables.h"
#include "model/time_functions.h"
#include "platform/os/dos_path.h"
#include "platform/os/whole_lines.h"

namespace kalmo {
namespace {
constexpr const char* kModul = "KALZUST";
}

void ZuStaendeAusgeben() {
  // Asked before the open, because mode "a" creates the file and the answer would then be true for
  // a new one too.
  bool vorhanden = platform::DateiVorhanden(zustands_file);
  FILE* f = platform::DateiOeffnen(zustands_file, "a");
  if (!f) ppexit(kModul, __LINE__, PPEXIT_FILE, zustands_file);
  platform::ZeilenweiseSchreiben(f);
  const struct tm& z = ZeitHeute;
  if (!vorhanden) {
    std::fprintf(f, "%02d.%02d.%02d,%02d:%02d:%02d\n", z.tm_mday, z.tm_mon + 1, z.tm_year,
                 z.tm_hour, z.tm_min, z.tm_sec);
    std::fprintf(f, "  KKS- Zeichen       Kanal   Wert/Zustand\n");
  } else {
    std::fprintf(f,
                 "\n------------------------------------------------------------------\n"
                 "%02d.%02d.%02d,%02d:%02d:%02d\n",
                 z.tm_mday, z.tm_mon + 1, z.tm_year, z.tm_hour, z.tm_min, z.tm_sec);
  }
  for (int i = 0; i < MAX_KANAELE; ++i) {
    const KuerzelSatz* k = Kuerzel[i];
    // Undefined channels leave no line, so a row is identified by its channel number and not by
    // its position.
    if (k->Typ == TYP_UNDEFINIERT) continue;
    if (!vorhanden) {
      std::fprintf(f, "%-20s  %3d:  ", k->kks, i);
    } else {
      std::fprintf(f, "%3d: ", i);
    }
    if (k->Typ == TYP_MESSWERT || k->Typ == TYP_SKALIERT) {
      // The channel's own format, used only when it holds one float conversion.
      std::string wert = AusgabeFormatieren(k->Ausgabe, static_cast<double>(Werte[i]->Wert));
      std::fprintf(f, "%s  ", wert.c_str());
    } else if (k->Typ == TYP_MELDUNG) {
      std::fprintf(f, "%s  ", (Werte[i]->Status & MELDUNGEIN) ? k->EinText : k->AusText);
    } else {
      std::fprintf(f, "n.c.  ");
    }
    std::fprintf(f, "\n");
  }
  // A failed write is a file error and leaves no half line behind.
  if (std::fflush(f) != 0 || std::ferror(f)) {
    // The cut needs the stream still open, so it comes before fclose.
    platform::AufGanzeZeilenKuerzen(f);
    std::fclose(f);
    ppexit(kModul, __LINE__, PPEXIT_FILE, zustands_file);
  }
  // Logged only once the flush has succeeded.
  printt("Es wurde ein Zustandsprotokoll ausgegeben !\n");
  std::fclose(f);
}

}  // namespace kalmo
