#include "sources/conrad_module.h"

#include <cstdint>

#include "logging/error_file.h"
#include "model/options.h"
#include "model/tables.h"
#include "platform/devices/modem_lines.h"
#include "platform/os/clock.h"

namespace kalmo {
namespace {

constexpr const char* kModul = "KALDAT";

constexpr int kKanaele = 8;
constexpr int kTakte = 12;             // bits of a control word, and bits clocked per channel
constexpr int kErsteWertigkeit = 512;  // the result's most significant bit
constexpr double kZaehlerMax = 1023.0;
constexpr double kVollausschlag = 5.0;

constexpr uint32_t kTaktWarteMs = 1;
constexpr uint32_t kKanalWarteMs = 50;

// The module's control word for each channel; sent least significant bit first.
constexpr uint16_t kSteuerwort[kKanaele] = {0xF73, 0xF79, 0xF7B, 0xF75, 0xF77, 0xF7D, 0xF7F, 0xF71};

// The UART registers of COM1 to COM4 the module hangs on: base, modem
// control (base + 4), modem status (base + 6).
struct PortAdressen {
  uint16_t basis;
  uint16_t modem_steuerung;
  uint16_t modem_status;
};
constexpr PortAdressen kAdressen[4] = {
    {0x3F8, 0x3FC, 0x3FE}, {0x2F8, 0x2FC, 0x2FE}, {0x3E8, 0x3EC, 0x3EE}, {0x2E8, 0x2EC, 0x2EE}};

// One control word out, one result in. The module takes RTS on the rising
// DTR edge and puts out its next result bit, which is read inverted from
// CTS. The first ten bits are the result, most significant first; the last
// two carry weight 0.
int WortTakten(platform::ModemLeitungen& leitungen, uint16_t steuerwort) {
  int summe = 0;
  int wertigkeit = kErsteWertigkeit;
  uint16_t maske = 1;
  for (int takt = 0; takt < kTakte; ++takt) {
    leitungen.SetzeDtr(false);
    platform::delay(kTaktWarteMs);
    leitungen.SetzeRts((steuerwort & maske) != 0);
    platform::delay(kTaktWarteMs);
    leitungen.SetzeDtr(true);
    platform::delay(kTaktWarteMs);
    int bit = leitungen.Cts() ? 0 : 1;
    summe += bit * wertigkeit;
    wertigkeit /= 2;
    maske = static_cast<uint16_t>(maske << 1);
  }
  return summe;
}

}  // namespace

void KalDat(int port) {
  if (Flag & FLAG_E) {
    printz(kModul, __LINE__, "8 Kanäle/10 Bit- Datenerfassung von Conrad Elektronik\n");
    if (port >= 1 && port <= 4) {
      const PortAdressen& a = kAdressen[port - 1];
      printz(kModul, __LINE__, "Com%d:  %04x   %04x  %04x\n", port, a.basis, a.modem_steuerung,
             a.modem_status);
    }
  }

  platform::ModemLeitungen& leitungen = platform::ModemLeitungenFuerPort(port);
  bool gemeldet = false;
  if (!leitungen.Bereit()) {
    printz(kModul, __LINE__, "Modemleitungen nicht nutzbar: %s\n", leitungen.Fehler().c_str());
    gemeldet = true;
  }

  for (int k = 0; k < kKanaele; ++k) {
    int summe = WortTakten(leitungen, kSteuerwort[k]);
    platform::delay(kTaktWarteMs);
    leitungen.SetzeRts(false);
    leitungen.SetzeRts(true);

    double volt = summe / kZaehlerMax * kVollausschlag;
    Werte[k]->Wert = static_cast<float>(volt);
    if (Flag & FLAG_E) {
      printz(kModul, __LINE__, "Kanal=%d wert=%8.2f Vin=%8.2f\n\n", k,
             static_cast<double>(Werte[k]->Wert), volt);
    }
    platform::delay(kKanalWarteMs);
  }

  for (int k = kKanaele; k < MAX_KANAELE; ++k) Werte[k]->Wert = 0.0f;

  // A device that failed during the pass is reported once as well.
  if (!gemeldet && !leitungen.Fehler().empty()) {
    printz(kModul, __LINE__, "Modemleitungen nicht nutzbar: %s\n", leitungen.Fehler().c_str());
  }
}

}  // namespace kalmo
