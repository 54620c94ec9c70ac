#include "platform/devices/serial_device.h"

#include <fcntl.h>
#include <locale.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kalmo::platform {
namespace {

// The thread wakes at least this often to look at its stop flag, although a
// stop request also wakes it at once through the eventfd.
constexpr int kPollMs = 250;

bool Geschwindigkeit(uint32_t baud, speed_t* s) {
  switch (baud) {
    case 300:
      *s = B300;
      return true;
    case 600:
      *s = B600;
      return true;
    case 1200:
      *s = B1200;
      return true;
    case 2400:
      *s = B2400;
      return true;
    case 4800:
      *s = B4800;
      return true;
    case 9600:
      *s = B9600;
      return true;
    case 19200:
      *s = B19200;
      return true;
    case 38400:
      *s = B38400;
      return true;
    case 57600:
      *s = B57600;
      return true;
    case 115200:
      *s = B115200;
      return true;
    default:
      return false;
  }
}

// The slave side of a pseudo-terminal (major numbers 136 to 143).
bool Pseudoterminal(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  unsigned m = major(st.st_rdev);
  return m >= 136 && m <= 143;
}

}  // namespace

int SerielleLeitungProgrammieren(int fd, const SerielleEinstellung& e) {
  speed_t s;
  if (!Geschwindigkeit(e.baud, &s)) return EINVAL;
  struct termios t {};
  if (tcgetattr(fd, &t) != 0) return errno;
  cfmakeraw(&t);
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  switch (e.datenbits) {
    case 5:
      t.c_cflag |= CS5;
      break;
    case 6:
      t.c_cflag |= CS6;
      break;
    case 7:
      t.c_cflag |= CS7;
      break;
    case 8:
      t.c_cflag |= CS8;
      break;
    default:
      return EINVAL;
  }
  if (e.paritaet == 'E') t.c_cflag |= PARENB;
  if (e.paritaet == 'O') t.c_cflag |= PARENB | PARODD;
  if (e.stopbits == 2) t.c_cflag |= CSTOPB;
  t.c_cflag |= CREAD | CLOCAL;
  // Line errors and breaks arrive marked in the byte stream; nothing is
  // dropped, stripped or turned into a signal.
  t.c_iflag &= ~(IGNBRK | BRKINT | IGNPAR | ISTRIP | IXON | IXOFF);
  t.c_iflag |= INPCK | PARMRK;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  if (cfsetispeed(&t, s) != 0 || cfsetospeed(&t, s) != 0) return errno;
  if (tcsetattr(fd, TCSANOW, &t) != 0) {
    // A pseudo-terminal keeps 8 data bits without parity whatever it is
    // told, and the C library reports that as an invalid setting; the rest
    // of the settings has been taken.
    if (errno != EINVAL || !Pseudoterminal(fd)) return errno;
  }
  return 0;
}

std::string SeriellerGeraeteName(int port) {
  char name[32];
  std::snprintf(name, sizeof name, "KALMO_COM%d", port);
  if (const char* v = std::getenv(name); v && *v) return v;
  std::snprintf(name, sizeof name, "/dev/ttyS%d", port - 1);
  return name;
}

FehlerMarkenLeser::Ergebnis FehlerMarkenLeser::Weiter(uint8_t b) {
  Ergebnis e;
  switch (stufe_) {
    case 0:
      if (b == 0xFF) {
        stufe_ = 1;
      } else {
        e.art = Art::Byte;
        e.byte = b;
      }
      break;
    case 1:
      if (b == 0xFF) {
        stufe_ = 0;
        e.art = Art::Byte;
        e.byte = 0xFF;
      } else if (b == 0x00) {
        stufe_ = 2;
      } else {
        // Not a mark (the device does not mark): both bytes are data. The
        // 0xFF before is delivered first, this one on its own.
        stufe_ = 0;
        e.art = Art::Byte;
        e.byte = 0xFF;
        nachlauf_ = true;
        nachlauf_byte_ = b;
      }
      break;
    default:
      stufe_ = 0;
      e.art = Art::Fehler;
      e.byte = b;
      // The terminal does not say which error: a zero byte is a break, any
      // other damaged byte a parity or framing error; a parity error is only
      // possible with parity switched on.
      e.status = b == 0 ? LEITUNG_BREAK : LEITUNG_RAHMEN;
      break;
  }
  return e;
}

SeriellesGeraet::~SeriellesGeraet() {
  Schliessen();
}

bool SeriellesGeraet::Oeffnen(const std::string& pfad, const SerielleEinstellung& e) {
  fehler_ = 0;
  if (fd_ < 0) {
    int fd = ::open(pfad.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      fehler_ = errno;
      return false;
    }
    fd_ = fd;
    pfad_ = pfad;
  }
  if (int f = SerielleLeitungProgrammieren(fd_, e); f != 0) {
    fehler_ = f;
    Schliessen();
    return false;
  }
  return true;
}

bool SeriellesGeraet::Starten(SeriellerEmpfaenger* empfaenger) {
  if (fd_ < 0 || thread_.joinable()) return false;
  // Bytes that waited in the device before must not garble the first reply.
  ::tcflush(fd_, TCIFLUSH);
  if (weck_fd_ < 0) {
    weck_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (weck_fd_ < 0) {
      fehler_ = errno;
      return false;
    }
  }
  empfaenger_ = empfaenger;
  stopp_ = false;
  senden_ = false;
  thread_ = std::thread([this] { Schleife(); });
  return true;
}

void SeriellesGeraet::Wecken() {
  if (weck_fd_ < 0) return;
  uint64_t eins = 1;
  ssize_t r = ::write(weck_fd_, &eins, sizeof eins);
  (void)r;  // a counter that is already set wakes the thread as well
}

void SeriellesGeraet::SendenAnstossen() {
  senden_ = true;
  Wecken();
}

void SeriellesGeraet::Anhalten() {
  if (thread_.joinable()) {
    stopp_ = true;
    Wecken();
    thread_.join();
  }
  empfaenger_ = nullptr;
}

void SeriellesGeraet::Schliessen() {
  Anhalten();
  if (weck_fd_ >= 0) {
    ::close(weck_fd_);
    weck_fd_ = -1;
  }
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

void SeriellesGeraet::Schleife() {
  uint8_t ein[512];
  uint8_t aus[256];
  size_t aus_laenge = 0;
  size_t aus_pos = 0;
  bool sendet = false;  // until the driver's transmit buffer is found empty
  FehlerMarkenLeser leser;
  auto verloren = [this](int fehler) { empfaenger_->Verloren(fehler ? fehler : EIO); };

  while (!stopp_) {
    sendet = sendet || senden_;
    struct pollfd p[2] = {{fd_, static_cast<short>(POLLIN | (sendet ? POLLOUT : 0)), 0},
                          {weck_fd_, POLLIN, 0}};
    int r = ::poll(p, 2, kPollMs);
    if (r < 0) {
      if (errno == EINTR) continue;
      verloren(errno);
      return;
    }
    if (p[1].revents & POLLIN) {
      uint64_t wert;
      ssize_t n = ::read(weck_fd_, &wert, sizeof wert);
      (void)n;
    }
    if (stopp_) break;
    if (p[0].revents & (POLLERR | POLLNVAL)) {
      verloren(EIO);
      return;
    }
    if (p[0].revents & (POLLIN | POLLHUP)) {
      ssize_t n = ::read(fd_, ein, sizeof ein);
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        verloren(n == 0 ? EIO : errno);
        return;
      }
      for (ssize_t i = 0; i < n; ++i) {
        FehlerMarkenLeser::Ergebnis e = leser.Weiter(ein[i]);
        if (e.art == FehlerMarkenLeser::Art::Byte) empfaenger_->Empfangen(e.byte);
        if (e.art == FehlerMarkenLeser::Art::Fehler) empfaenger_->Leitungsfehler(e.byte, e.status);
        if (uint8_t b; leser.Nachlauf(&b)) empfaenger_->Empfangen(b);
      }
    }
    if (sendet && (p[0].revents & POLLOUT)) {
      if (aus_pos == aus_laenge) {
        // Cleared before asking, so that a send request that comes while the
        // buffer is found empty is not lost.
        senden_ = false;
        aus_laenge = empfaenger_->Abholen(aus, sizeof aus);
        aus_pos = 0;
        if (aus_laenge == 0) sendet = false;
      }
      if (aus_pos < aus_laenge) {
        ssize_t n = ::write(fd_, aus + aus_pos, aus_laenge - aus_pos);
        if (n > 0) {
          aus_pos += static_cast<size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
          verloren(errno);
          return;
        }
      }
    }
  }
}

bool PtyOeffnen(PtyPaar* paar, int* fehler) {
  int m = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (m < 0 || grantpt(m) != 0 || unlockpt(m) != 0) {
    *fehler = errno;
    if (m >= 0) ::close(m);
    return false;
  }
  char name[128];
  if (ptsname_r(m, name, sizeof name) != 0) {
    *fehler = errno;
    ::close(m);
    return false;
  }
  // The master's terminal settings are the slave's: raw, so that nothing is
  // echoed or translated before the other side has programmed the line.
  struct termios t {};
  if (tcgetattr(m, &t) == 0) {
    cfmakeraw(&t);
    tcsetattr(m, TCSANOW, &t);
  }
  paar->master = m;
  paar->slave = name;
  return true;
}

void PtySchliessen(PtyPaar* paar) {
  if (paar->master >= 0) ::close(paar->master);
  paar->master = -1;
}

std::string SystemFehlerText(int fehler) {
  // The C locale's text: plain ASCII whatever locale a presenter has set.
  static locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
  if (!c_locale) return "error " + std::to_string(fehler);
  return strerror_l(fehler, c_locale);
}

}  // namespace kalmo::platform
