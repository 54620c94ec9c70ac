// The binary and the ASCII archive and the listing of the binary archive.
#pragma once
#include <cstdio>

namespace kalmo {

inline constexpr int MAX_ARCHIV_ZYK = 10;
inline constexpr int ARCHIV_SATZ_BYTES = 8;  // Status (2), Wert (4), Kanal (2), little-endian

extern FILE* ArchivFile1;  // ASCII archive, open while mark 301 is set
extern FILE* ArchivFile2;  // binary archive, open for the whole run
extern FILE* ArchivFile3;  // listing of the binary archive

// Creates the binary archive anew (empty) and lets the archive buffer start
// a fresh block at the next cycle.
void ArchivAnlegen();
// Registers the close of the ASCII and the binary archive with the fatal exit.
void ArchivEndeAnmelden();

// Every cycle: the snapshot of all channels into the archive buffer, the
// ASCII archive lines while mark 301 is set, the binary block every tenth.
void ASB();

// The time line of the current cycle into the ASCII archive.
void ArchivZeitAusgabe();
// Formatted text into the ASCII archive (nothing while it is closed) and
// into the listing.
void ArchivPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
void TestArchivPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Pushes the lines written so far to the file and ends the program when the
// writing failed.
void ArchivPrintAbschliessen();
void TestArchivPrintAbschliessen();

// Item "#Archiv": opens the ASCII archive for appending when it is closed,
// closes it when it is open, and toggles mark 301.
void ArchivUmschalten();
// The open ASCII archive, deleted or moved meanwhile, opened again by its name.
void ArchivNochDa();

// Lists the binary archive into the listing file and creates it anew.
void ArchivTestAusgabe();

}  // namespace kalmo
