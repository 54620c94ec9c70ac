// The five tables of the plant: channel definitions, current values, the
// archive buffer, the picture list and the per-picture coordinate blocks.
#pragma once
#include <cstdint>

namespace kalmo {

inline constexpr int MAX_KANAELE = 128;
inline constexpr int MAX_FILES = 50;
inline constexpr int MAX_YX_KOO = 128;
inline constexpr int MAX_ARCHIV_LNG = 1280;

// Picture numbers with a meaning of their own.
inline constexpr uint16_t KEIN_BILD = 50;             // no picture
inline constexpr uint16_t BILD_OHNE_TASTE = 51;       // ifBildTaste: key calls no picture
inline constexpr uint16_t KEIN_BILD_DEFINIERT = 100;  // ifBild: no picture defined
inline constexpr uint16_t ABLAUF_BILD = 500;          // phase without picture (sequence control)
inline constexpr uint16_t ERSTES_HILFSBILD = 501;     // 501..510 are the help pictures

struct KuerzelSatz {
  char kks[20];
  char Einheit[10];
  char Text[40];
  float uig;
  float upg;
  float opg;
  float oig;
  float hyst;
  float HundertWert;
  float NullWert;
  int16_t Typ;
  char EinText[20];
  char AusText[20];
  int16_t Kanal;
  uint32_t Zyklen;
  char Ausgabe[20];
};

struct WerteSatz {
  uint16_t Status;
  float Wert;
  float AltWert;
};

struct ArchivSatz {
  uint16_t Status;
  float Wert;
  int16_t Kanal;
};

struct FileSatz {
  char Name[20];
  char Prozess[80];
  int16_t Taste;  // -1: the picture is not defined
  int16_t BildNr;
};

// One picture's coordinates: entry j is element j of every array.
struct KooSatz {
  int16_t x[MAX_YX_KOO];
  int16_t y[MAX_YX_KOO];  // counted upward from the bottom edge
  int16_t Kanal[MAX_YX_KOO];
  uint16_t Status[MAX_YX_KOO];
  uint8_t Breite[MAX_YX_KOO];
  uint8_t Hoehe[MAX_YX_KOO];
  uint8_t Farbe[MAX_YX_KOO];
  uint8_t FarbeOIG[MAX_YX_KOO];
  uint8_t FarbeOPG[MAX_YX_KOO];
  uint8_t FarbeUPG[MAX_YX_KOO];
  uint8_t FarbeUIG[MAX_YX_KOO];
};

// Each record is its own heap block, allocated once by SpeicherAlloc
// (startup/table_allocation.h).
extern KuerzelSatz* Kuerzel[MAX_KANAELE];
extern WerteSatz* Werte[MAX_KANAELE];
extern ArchivSatz* Archiv[MAX_ARCHIV_LNG];
extern FileSatz* File[MAX_FILES];
extern KooSatz* Koo[MAX_FILES];

// The five standard colours of a value field (also restored by the editor).
inline constexpr uint8_t STANDARD_FARBE = 10;
inline constexpr uint8_t STANDARD_FARBE_OIG = 12;
inline constexpr uint8_t STANDARD_FARBE_OPG = 14;
inline constexpr uint8_t STANDARD_FARBE_UPG = 9;
inline constexpr uint8_t STANDARD_FARBE_UIG = 13;

// Each record gets its defaults; the tables must be allocated
// (startup/table_allocation.h).
void SpeicherInit();
void SpeicherFree();

// True between SpeicherAlloc and SpeicherFree.
bool SpeicherBelegt();
// Set by SpeicherAlloc before the first record, so that a partly allocated
// set is released too.
void SpeicherBelegtSetzen();

}  // namespace kalmo
