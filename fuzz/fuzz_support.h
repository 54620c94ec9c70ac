// Shared set-up of the fuzz targets: a private working directory, the tables,
// and the input written to the file a reader opens.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "installation/config_file.h"
#include "logging/error_file.h"
#include "model/tables.h"
#include "startup/table_allocation.h"

namespace kalmo::fuzz {

inline void Einrichten() {
  static bool fertig = false;
  if (fertig) return;
  fertig = true;
  char vorlage[] = "/tmp/kalmo_fuzz_XXXXXX";
  if (!mkdtemp(vorlage) || chdir(vorlage) != 0) std::abort();
  CnfVoreinstellungen();
  SpeicherAlloc();
}

inline void DateiSchreiben(const char* name, const uint8_t* daten, size_t groesse) {
  FILE* f = std::fopen(name, "wb");
  if (!f) std::abort();
  std::fwrite(daten, 1, groesse, f);
  std::fclose(f);
}

}  // namespace kalmo::fuzz
