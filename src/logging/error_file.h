// The error and trace file, the printer, and the small shared routines of
// the same module: free space, math errors, line skipping, underscores.
#pragma once
#include <cstdint>
#include <cstdio>

namespace kalmo {

extern FILE* FehlerFile;  // null while closed
extern FILE* Drucker;     // null while closed

int print(const char* format, ...) __attribute__((format(printf, 1, 2)));
int printt(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Line number 0 leaves the prefix out (a continuation of the line before).
int printz(const char* modul, int zeile, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int printDrucker(const char* modul, int zeile, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

void OpenCloseFehlerFile();
void OpenCloseDrucker();

// Free kB of the drive the path names; below 512 kB the program ends.
// The path is converted to capitals in place.
uint32_t DiskFree(char* pfad);
// DiskFree on a copy of the name: the caller's name keeps its case, so a file
// created afterwards gets the name as configured.
uint32_t DiskFreeFuerName(const char* pfad);
int DiskAllFree();

void UeberleseBisZende(FILE* f);
void Underline(char* s);
void NoUnderline(char* s);

}  // namespace kalmo
