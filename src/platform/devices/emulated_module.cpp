/*
 * Simulates the converter one clock edge at a time. The caller sets RTS, then raises DTR; SetzeDtr
 * takes the bit, puts a result bit on CTS and, on the twelfth edge, converts the selected input.
 * What a word selects is therefore read back during the following word. Voltages come from a ramp
 * on the clock or from a text file that is checked for changes at each request.
 */
#include "platform/devices/emulated_module.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/os/clock.h"
#include "platform/os/dos_path.h"

namespace kalmo::platform {
namespace {

// An inputs file holds eight short numbers; anything past this is not read.
constexpr size_t kMaxDateiBytes = 4096;

bool Leerzeichen(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

}  // namespace

bool EmulierterModul::DateiStand::operator==(const DateiStand& b) const {
  return vorhanden == b.vorhanden && inode == b.inode && groesse == b.groesse &&
         geaendert.tv_sec == b.geaendert.tv_sec && geaendert.tv_nsec == b.geaendert.tv_nsec;
}

EmulierterModul::EmulierterModul(std::string eingaben_datei) : datei_(std::move(eingaben_datei)) {}

// Bit 2 weighs more than bit 3: word 0b1010 has b1 and b3 set and selects input 3.
int EmulierterModul::Auswahl(uint16_t steuerwort) {
  int b1 = (steuerwort >> 1) & 1;
  int b2 = (steuerwort >> 2) & 1;
  int b3 = (steuerwort >> 3) & 1;
  return 4 * b2 + 2 * b3 + b1;
}

uint16_t EmulierterModul::Wandeln(float volt) {
  constexpr int kMax = (1 << kModulErgebnisBits) - 1;
  if (!(volt > 0.0f)) return 0;  // also NaN
  if (volt >= kModulVollausschlag) return kMax;
  // Rounded to the nearest count: 2.5 V is 511.5 counts and gives 512.
  return static_cast<uint16_t>(std::lround(volt / kModulVollausschlag * kMax));
}

void EmulierterModul::SetzeRts(bool an) {
  rts_ = an;
}

void EmulierterModul::SetzeDtr(bool an) {
  // Setting DTR again while it is high is no edge and takes no bit.
  bool steigend = an && !dtr_;
  dtr_ = an;
  if (!steigend) return;

  if (rts_) wort_ |= static_cast<uint16_t>(1u << bit_);
  bool ausgabe_bit = true;  // the data line idles high after the result
  if (bit_ < kModulErgebnisBits) ausgabe_bit = (ergebnis_ >> (kModulErgebnisBits - 1 - bit_)) & 1;
  cts_ = !ausgabe_bit;

  if (++bit_ == kModulWortBits) {
    ergebnis_ = Wandeln(Eingang(Auswahl(wort_)));
    bit_ = 0;
    wort_ = 0;
  }
}

float EmulierterModul::Eingang(int i) {
  if (i < 0 || i >= kModulEingaenge) return 0.0f;
  if (datei_.empty()) {
    // Each input leads the one before by 12500 ms: with the clock at 0, input 2 stands at 25000 of
    // 100000 ms, 1.25 V.
    uint64_t versatz = kModulRampeMs / kModulEingaenge * static_cast<uint64_t>(i);
    uint64_t t = (AktuelleUhr().MonotonMs() + versatz) % kModulRampeMs;
    return kModulVollausschlag * static_cast<float>(t) / static_cast<float>(kModulRampeMs);
  }
  EingabenAktualisieren();
  return eingaben_[i];
}

// Reads the file again when its identity, size or modification time differ
// from the last reading. A missing file, or a number that cannot be read,
// leaves the inputs concerned as they were.
void EmulierterModul::EingabenAktualisieren() {
  std::string pfad = DosPfad(datei_.c_str(), PfadZweck::Vorhanden);
  DateiStand jetzt;
  struct stat st {};
  if (!pfad.empty() && ::stat(pfad.c_str(), &st) == 0) {
    jetzt.vorhanden = true;
    jetzt.inode = st.st_ino;
    jetzt.groesse = st.st_size;
    jetzt.geaendert = st.st_mtim;
  }
  if (jetzt == stand_) return;
  // Noted before the file is opened, so one that cannot be opened is not tried again until it
  // changes.
  stand_ = jetzt;
  if (!jetzt.vorhanden) return;

  FILE* f = DateiOeffnen(datei_.c_str(), "r");
  if (!f) return;
  char text[kMaxDateiBytes];
  size_t n = std::fread(text, 1, sizeof text, f);
  std::fclose(f);

  const char* p = text;
  const char* ende = text + n;
  for (int i = 0; i < kModulEingaenge; ++i) {
    while (p < ende && Leerzeichen(*p)) ++p;
    if (p == ende) break;
    const char* wort_ende = p;
    while (wort_ende < ende && !Leerzeichen(*wort_ende)) ++wort_ende;
    float v = 0.0f;
    auto [rest, fehler] = std::from_chars(p, wort_ende, v);
    // A word must be a number to its last character; 1.5V is rejected but still uses up its
    // input's place.
    if (fehler == std::errc() && rest == wort_ende) eingaben_[i] = v;
    p = wort_ende;
  }
}

}  // namespace kalmo::platform
