// A model of the 8-channel 10-bit data-acquisition module behind the
// modem-line interface, so the module source runs without the hardware.
//
// The module is a pipelined serial converter clocked by DTR: on every rising
// DTR edge it takes RTS as the next bit of a 12-bit control word (least
// significant bit first) and puts the next bit of its last result on CTS
// (most significant bit first, inverted: a 1 bit clears CTS). After the ten
// result bits the data line stays high (CTS clear). When the twelfth bit has
// been taken it converts the input the word selects, 4*b2 + 2*b3 + b1, and
// that result is put out during the next word. Before the first word the
// result is 0.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>

#include "platform/devices/modem_lines.h"

namespace kalmo::platform {

inline constexpr int kModulEingaenge = 8;
inline constexpr int kModulWortBits = 12;
inline constexpr int kModulErgebnisBits = 10;
inline constexpr float kModulVollausschlag = 5.0f;  // volts at 1023 counts

// Without an inputs file, input i is a ramp from 0 to 5 V over
// kModulRampeMs, started i/8 of the period ahead, and begins again at 0.
inline constexpr uint64_t kModulRampeMs = 100000;

class EmulierterModul : public ModemLeitungen {
 public:
  // eingaben_datei: a text file of eight voltages, re-read whenever it
  // changes; empty for the ramps.
  explicit EmulierterModul(std::string eingaben_datei);

  bool Bereit() override { return true; }
  const std::string& Fehler() const override { return fehler_; }
  void SetzeDtr(bool an) override;
  void SetzeRts(bool an) override;
  bool Cts() override { return cts_; }

  // The voltage at input i (0 to 7) now.
  float Eingang(int i);

  // The input a control word selects.
  static int Auswahl(uint16_t steuerwort);
  // The conversion of a voltage: 0 to 5 V into 0 to 1023, clamped.
  static uint16_t Wandeln(float volt);

 private:
  struct DateiStand {
    bool vorhanden = false;
    uint64_t inode = 0;
    int64_t groesse = 0;
    struct timespec geaendert {};
    bool operator==(const DateiStand& b) const;
  };

  void EingabenAktualisieren();

  std::string datei_;
  DateiStand stand_;
  float eingaben_[kModulEingaenge] = {};
  std::string fehler_;

  bool dtr_ = false;
  bool rts_ = false;
  bool cts_ = false;
  int bit_ = 0;            // bits of the current word taken so far
  uint16_t wort_ = 0;      // the current control word as far as it is taken
  uint16_t ergebnis_ = 0;  // the result being put out
};

}  // namespace kalmo::platform
