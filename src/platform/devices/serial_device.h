// A serial device under the serial driver: POSIX termios in place of the UART
// registers, a thread in place of the interrupt service.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

namespace kalmo::platform {

// Line errors in the bits of a PC line status register.
inline constexpr uint8_t LEITUNG_UEBERLAUF = 0x02;
inline constexpr uint8_t LEITUNG_PARITAET = 0x04;
inline constexpr uint8_t LEITUNG_RAHMEN = 0x08;
inline constexpr uint8_t LEITUNG_BREAK = 0x10;

// Line settings as the driver has checked them.
struct SerielleEinstellung {
  uint32_t baud = 9600;  // one of 300 ... 115200
  int datenbits = 8;     // 5 to 8
  char paritaet = 'N';   // 'N', 'E' or 'O'
  int stopbits = 1;      // 1 or 2
};

// What the device's thread delivers to and takes from the driver. Every call
// comes from that thread.
class SeriellerEmpfaenger {
 public:
  virtual ~SeriellerEmpfaenger() = default;
  // One byte received intact.
  virtual void Empfangen(uint8_t byte) = 0;
  // One damaged byte with the error bits (LEITUNG_*) the device marked.
  virtual void Leitungsfehler(uint8_t byte, uint8_t status) = 0;
  // Up to max bytes to send; 0 when the transmit buffer has run empty, after
  // which the device sends nothing until SendenAnstossen.
  virtual size_t Abholen(uint8_t* ziel, size_t max) = 0;
  // The device has gone away (system error number); the thread has ended.
  virtual void Verloren(int fehler) = 0;
};

// Programs an open terminal raw with the settings, marking line errors in
// the byte stream (PARMRK); 0, or the system's error number.
int SerielleLeitungProgrammieren(int fd, const SerielleEinstellung& e);

// The device of COMn: KALMO_COMn when set, else /dev/ttyS(n-1).
std::string SeriellerGeraeteName(int port);

// Splits the byte stream of a terminal set to mark line errors (PARMRK):
// 0xFF 0xFF is a data byte 0xFF, 0xFF 0x00 0x00 a break, 0xFF 0x00 c the
// damaged byte c.
class FehlerMarkenLeser {
 public:
  enum class Art { Nichts, Byte, Fehler };
  struct Ergebnis {
    Art art = Art::Nichts;
    uint8_t byte = 0;
    uint8_t status = 0;  // LEITUNG_* for Art::Fehler
  };
  Ergebnis Weiter(uint8_t b);
  // A second data byte that the last call left behind (0xFF followed by a
  // byte that starts no mark), to be taken after its result.
  bool Nachlauf(uint8_t* b) {
    if (!nachlauf_) return false;
    nachlauf_ = false;
    *b = nachlauf_byte_;
    return true;
  }

 private:
  int stufe_ = 0;  // bytes of a mark seen so far
  bool nachlauf_ = false;
  uint8_t nachlauf_byte_ = 0;
};

class SeriellesGeraet {
 public:
  SeriellesGeraet() = default;
  SeriellesGeraet(const SeriellesGeraet&) = delete;
  SeriellesGeraet& operator=(const SeriellesGeraet&) = delete;
  ~SeriellesGeraet();

  // Opens the device (when not open yet) and programs the line; false with
  // Fehler() = the system's error number.
  bool Oeffnen(const std::string& pfad, const SerielleEinstellung& e);
  bool Offen() const { return fd_ >= 0; }
  int Fehler() const { return fehler_; }
  const std::string& Pfad() const { return pfad_; }

  // Starts the thread that receives into and sends for the driver.
  bool Starten(SeriellerEmpfaenger* empfaenger);
  bool Laeuft() const { return thread_.joinable(); }
  // The transmit buffer holds bytes: the thread sends until it runs empty.
  void SendenAnstossen();
  // Stops the thread (when running); the device stays open.
  void Anhalten();
  // Stops the thread and closes the device.
  void Schliessen();

 private:
  void Schleife();
  void Wecken();

  int fd_ = -1;
  int weck_fd_ = -1;  // eventfd: stop or send
  int fehler_ = 0;
  std::string pfad_;
  SeriellerEmpfaenger* empfaenger_ = nullptr;
  std::atomic<bool> stopp_{false};
  std::atomic<bool> senden_{false};
  std::thread thread_;
};

// A pseudo-terminal pair for the recorder emulator and for tests: the master
// side and the path of the slave device.
struct PtyPaar {
  int master = -1;
  std::string slave;
};
// Opens a pair with the slave side raw; false with the system's error number.
bool PtyOeffnen(PtyPaar* paar, int* fehler);
void PtySchliessen(PtyPaar* paar);

// The system's text for an error number.
std::string SystemFehlerText(int fehler);

}  // namespace kalmo::platform
