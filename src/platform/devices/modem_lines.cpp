/*
 * Hands out, per COM port, the object that drives the module's lines: a serial device worked by
 * ioctl, or the emulation when the port's device name asks for it. ModemLeitungenFuerPort builds
 * the object on first use and keeps it in a table; a device is opened only by Bereit, which must
 * come before each pass. A device that fails is closed, and until Bereit succeeds again its line
 * changes are ignored and CTS reads false.
 */
#include "platform/devices/modem_lines.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/devices/emulated_module.h"

namespace kalmo::platform {
namespace {

constexpr int kComPorts = 4;

std::string SystemGrund(int fehlernummer) {
  char puffer[128];
  // The GNU strerror_r may return a fixed text and leave puffer unused, so the return value
  // counts.
  return strerror_r(fehlernummer, puffer, sizeof puffer);
}

// The modem lines of a real serial device. Each change is one TIOCMBIS or
// TIOCMBIC, which sets or clears only that line in the driver's line state.
class GeraeteLeitungen : public ModemLeitungen {
 public:
  explicit GeraeteLeitungen(std::string geraet) : geraet_(std::move(geraet)) {}
  ~GeraeteLeitungen() override { Schliessen(); }

  bool Bereit() override {
    if (fd_ >= 0) return true;
    // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the port from
    // becoming the controlling terminal.
    fd_ = ::open(geraet_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
      fehler_ = geraet_ + ": " + SystemGrund(errno);
      return false;
    }
    int zustand = 0;
    // A path can open and still have no modem lines; this query finds that out before the pass
    // starts.
    if (::ioctl(fd_, TIOCMGET, &zustand) != 0) {
      fehler_ = geraet_ + ": keine Modemleitungen (" + SystemGrund(errno) + ")";
      Schliessen();
      return false;
    }
    fehler_.clear();
    return true;
  }

  const std::string& Fehler() const override { return fehler_; }

  void SetzeDtr(bool an) override { Aendern(TIOCM_DTR, an); }
  void SetzeRts(bool an) override { Aendern(TIOCM_RTS, an); }

  bool Cts() override {
    if (fd_ < 0) return false;
    int zustand = 0;
    if (::ioctl(fd_, TIOCMGET, &zustand) != 0) {
      Ausgefallen(errno);
      return false;
    }
    return (zustand & TIOCM_CTS) != 0;
  }

 private:
  void Aendern(int leitung, bool an) {
    if (fd_ < 0) return;
    if (::ioctl(fd_, an ? TIOCMBIS : TIOCMBIC, &leitung) != 0) Ausgefallen(errno);
  }

  // A device that fails during a pass (unplugged) is closed; the next pass
  // opens it again.
  void Ausgefallen(int fehlernummer) {
    fehler_ = geraet_ + ": " + SystemGrund(fehlernummer);
    Schliessen();
  }

  void Schliessen() {
    if (fd_ >= 0) ::close(fd_);
    // Keeps a later call or the destructor from closing a descriptor number that may be in use
    // again.
    fd_ = -1;
  }

  std::string geraet_;
  int fd_ = -1;
  std::string fehler_;
};

struct PortLeitungen {
  std::string geraet;
  std::unique_ptr<ModemLeitungen> leitungen;
};

std::array<PortLeitungen, kComPorts> port_leitungen;
ModemLeitungen* ersatz = nullptr;

}  // namespace

std::string ComGeraet(int com) {
  std::string variable = "KALMO_COM" + std::to_string(com);
  const char* wert = std::getenv(variable.c_str());
  // An empty variable counts as unset.
  if (wert && *wert) return wert;
  return "/dev/ttyS" + std::to_string(com - 1);
}

ModemLeitungen& ModemLeitungenFuerPort(int port) {
  if (ersatz) return *ersatz;
  int com = (port >= 1 && port <= kComPorts) ? port : 1;
  std::string geraet = ComGeraet(com);
  PortLeitungen& p = port_leitungen[com - 1];
  // The name is looked up on every call; a rebuild destroys the old object, so a reference to it
  // must not be kept across a name change.
  if (!p.leitungen || p.geraet != geraet) {
    p.geraet = geraet;
    if (geraet == kEmulierterModulName) {
      const char* eingaben = std::getenv("KALMO_MODULE_INPUTS");
      p.leitungen = std::make_unique<EmulierterModul>(eingaben ? eingaben : "");
    } else {
      p.leitungen = std::make_unique<GeraeteLeitungen>(geraet);
    }
  }
  return *p.leitungen;
}

void ModemLeitungenSchliessen() {
  for (PortLeitungen& p : port_leitungen) {
    p.leitungen.reset();
    p.geraet.clear();
  }
}

void SetzeModemLeitungen(ModemLeitungen* leitungen) {
  ersatz = leitungen;
}

}  // namespace kalmo::platform
