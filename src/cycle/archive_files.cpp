/*
 * Holds the three archive streams the archive code shares; the exit step closes the ASCII and
 * binary ones, nulling each pointer afterwards.
 */
#include "cycle/archive.h"
#include "logging/fatal_exit.h"

namespace kalmo {

FILE* ArchivFile1 = nullptr;
FILE* ArchivFile2 = nullptr;
FILE* ArchivFile3 = nullptr;

void ArchivEndeAnmelden() {
  EndeSchrittAnmelden(EndeStufe::Dateien, "Archive", [] {
    if (ArchivFile1) {
      std::fclose(ArchivFile1);
      ArchivFile1 = nullptr;
    }
    if (ArchivFile2) {
      std::fclose(ArchivFile2);
      ArchivFile2 = nullptr;
    }
  });
}

}  // namespace kalmo
