// The modem lines of a serial port, used as three wires: DTR and RTS driven by
// the program, CTS read back. The data-acquisition module is clocked over them.
#pragma once
#include <string>

namespace kalmo::platform {

class ModemLeitungen {
 public:
  virtual ~ModemLeitungen() = default;

  // Makes the lines usable for one pass (opens the device when it is not
  // open). False when they are not: Fehler() then names the device and the
  // system's reason, and the lines read as CTS clear.
  virtual bool Bereit() = 0;
  // Empty while the lines work.
  virtual const std::string& Fehler() const = 0;

  // Each changes only its own line, leaving the other lines as they are.
  virtual void SetzeDtr(bool an) = 0;
  virtual void SetzeRts(bool an) = 0;
  // True while CTS is set.
  virtual bool Cts() = 0;
};

// The device name COM n (1 to 4) stands for: KALMO_COMn, else /dev/ttyS(n-1).
std::string ComGeraet(int com);

// The device name that chooses the emulated module instead of a device.
inline constexpr const char* kEmulierterModulName = "emulated-module";

// The lines of the module on port number `port`; numbers other than 1 to 4
// use COM1. The object lives for the run, so a device stays open and an
// emulated module keeps its state between cycles; it is rebuilt when the
// port's device name changes.
ModemLeitungen& ModemLeitungenFuerPort(int port);

// Closes every device and forgets every emulated module.
void ModemLeitungenSchliessen();

// Replaces the lines of every port (tests); null restores the devices.
void SetzeModemLeitungen(ModemLeitungen* leitungen);

}  // namespace kalmo::platform
