/*
 * Plays a text script in a loop, at most one line per call of AblaufSteuerung. A stopwatch
 * restarted at each line is compared with the wait set by the last Delay; until that has elapsed,
 * the call returns -1 and the shown picture stays. Then the next line is read, put into capitals
 * and searched for a command. File, line count and wait are globals, so a new picture phase
 * continues where the last one stopped, until AblaufBeenden resets them.
 */
#include "pictures/sequence_control.h"

#include <cctype>
#include <cstring>

#include "logging/error_file.h"
#include "logging/fatal_exit.h"
#include "model/options.h"
#include "model/settings.h"
#include "platform/os/dos_path.h"
#include "platform/os/dos_text_file.h"
#include "platform/os/memory.h"
#include "platform/os/stopwatch.h"

namespace kalmo {

FILE* FileAblauf = nullptr;

namespace {

constexpr const char* kModul = "KALABL";
constexpr int kPufferGroesse = 200;
// fgets keeps one of these for the terminator, so a line over 99 characters is continued by the
// next read as a line of its own.
constexpr int kZeileLesen = 100;
constexpr uint16_t kMaxSekunden = 3600;

// The state that runs on across picture phases.
uint16_t zeilen_zaehler = 0;
// Applies to every line after a Delay, not just the next one, until another Delay replaces it; 0
// lets the next line run at once.
uint16_t Bef_Sekunden = 0;

int16_t BildBefehl(const char* zeile) {
  int16_t v = getwert(zeile);
  if (v >= 50) {
    print(
        "In der Ablaufsteuerung wurde ein falsches Bild gewäht ! (BildNr:%d  ?"
        "?)",
        v);
    v = 49;
  }
  if (Test & TEST_T9) {
    printz(kModul, __LINE__, "Der Befehle 'BildAufschalten()' wurde mit Wert:%d gefunden\n", v);
  }
  return v;
}

void DelayBefehl(const char* zeile) {
  int16_t wert = getwert(zeile);
  Bef_Sekunden = static_cast<uint16_t>(wert);
  // Compared unsigned: Delay(-1) arrives as 65535 and is cut to 3600, while Delay(0) falls to the
  // branch below and becomes 5.
  if (Bef_Sekunden > kMaxSekunden) {
    print("Die Ablaufzeit ist zu groß ! (%d) max ist %d", wert, kMaxSekunden);
    Bef_Sekunden = kMaxSekunden;
  } else if (Bef_Sekunden < 1) {
    print("Die Ablaufzeit ist < 1s !?   Sie wurde auf 5s gesetzt!");
    Bef_Sekunden = 5;
  }
  if (Test & TEST_T9) {
    printz(kModul, __LINE__, "Der Befehle 'Delay()' wurde mit Wert:%d gefunden\n", Bef_Sekunden);
  }
}

}  // namespace

void AblaufBeenden() {
  if (FileAblauf) std::fclose(FileAblauf);
  FileAblauf = nullptr;
  zeilen_zaehler = 0;
  Bef_Sekunden = 0;
}

int getline(char* puffer, int groesse, FILE* f) {
  if (!std::fgets(puffer, groesse, f)) {
    // fgets leaves the buffer alone when it meets the end at once, so it is emptied for callers
    // that scan it.
    puffer[0] = '\0';
    return 0;
  }
  return static_cast<int>(std::strlen(puffer));
}

int16_t getwert(const char* zeile) {
  char text[80];
  size_t n = 0;
  for (const char* p = std::strchr(zeile, '('); p; p = std::strchr(p, '(')) {
    for (++p; *p && *p != ')'; ++p)
      if (n < sizeof text - 1) text[n++] = *p;
  }
  text[n] = '\0';
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negativ = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  // Unsigned, so a number that is too large wraps: 70000 becomes 4464.
  uint16_t wert = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
    wert = static_cast<uint16_t>(wert * 10 + (*p - '0'));
  return static_cast<int16_t>(negativ ? static_cast<uint16_t>(-wert) : wert);
}

int AblaufSteuerung() {
  char* zeile = static_cast<char*>(platform::Belegen(kPufferGroesse));
  if (!zeile) ppexit(kModul, __LINE__, PPEXIT_SPEICHER, "*Buffer für Ablauf");
  zeile[0] = '\0';

  if (!FileAblauf) {
    zeilen_zaehler = 0;
    // Binary: a line's carriage return stays part of it.
    FileAblauf = platform::DosTextOeffnen(ablauf_file, "rb");
    if (!FileAblauf) ppexit(kModul, __LINE__, PPEXIT_FILE, ablauf_file);
    UtlStopUhr(0);
  }
  // The flag is set only once a read has met the end, so after a final line break one more, empty
  // read passes before the script starts over; rewind clears the flag.
  if (std::feof(FileAblauf)) {
    zeilen_zaehler = 0;
    std::rewind(FileAblauf);
    if (Test & TEST_T9) printz(kModul, __LINE__, "Ablauffile START !\n");
  }

  uint32_t ticks = UtlStopUhr(1);
  uint16_t sekunden = static_cast<uint16_t>(ticks / 18.2);
  if (Test & TEST_T9) {
    printz(kModul, __LINE__, "Bef_Sekunden:%d  Sekunden:%d  Ticks:%d  DiffZeit:%d\n", Bef_Sekunden,
           sekunden, static_cast<int>(ticks), Bef_Sekunden - sekunden);
  }
  int ergebnis = -1;
  if (sekunden < Bef_Sekunden) {
    if (Test & TEST_T9) {
      printz(kModul, __LINE__, "Die Zeit für die Ablaufsteuerun ist NICHT abgelaufen !\n");
    }
  } else {
    UtlStopUhr(0);
    int gelesen = getline(zeile, kZeileLesen, FileAblauf);
    // A script that opens but cannot be read (a directory in its place) is
    // the script's file error, not an empty script.
    if (std::ferror(FileAblauf)) ppexit(kModul, __LINE__, PPEXIT_FILE, ablauf_file);
    if (gelesen != 0) ++zeilen_zaehler;
    if (Test & TEST_T9) {
      printz(kModul, __LINE__, "Die Zeit für die Ablaufsteuerun ist ABGELAUFEN !\n");
      printz(kModul, __LINE__, "Zeile %3d,Zeichen %3d: %s\n", zeilen_zaehler, gelesen, zeile);
    }
    for (char* p = zeile; *p; ++p)
      *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    if (std::strstr(zeile, "START()")) {
      if (Test & TEST_T9) printz(kModul, __LINE__, "Der Befehle 'Start()' wurde gefunden\n");
      UtlStopUhr(0);
    }
    // Only one of these two runs per line: with both on it, the picture switch wins.
    if (std::strstr(zeile, "BILDAUFSCHALTEN(")) {
      ergebnis = BildBefehl(zeile);
    } else if (std::strstr(zeile, "DELAY(")) {
      DelayBefehl(zeile);
    }
  }
  platform::Freigeben(zeile);
  return ergebnis;
}

void AblaufEndeAnmelden() {
  EndeSchrittAnmelden(EndeStufe::Dateien, "Ablaufsteuerung", [] {
    if (FileAblauf) AblaufBeenden();
  });
}

}  // namespace kalmo
