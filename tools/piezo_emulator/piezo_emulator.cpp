// A Siemens Piezograph as far as the recorder source sees it: answers every
// request "START EIN\n\r" + "MESSE?\n\r" with a head and one record per
// channel, the values moving from reply to reply. It can be told to
// misbehave in the ways a real line or recorder does.
//
//   kalmo-piezo-emulator [--device PATH] [--baud N] [--parity E|N|O] [--channels N]
//                        [--dashes K] [--wrong-channel K] [--glued K] [--long-unit K]
//                        [--oversize] [--silent] [--break] [--help]
//
// Without --device a pseudo-terminal pair is opened. The first line on
// standard output is the device the program under test opens (for a pty, its
// slave side). K is a record number (1 to 31); the record options may be
// given more than once.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "platform/devices/serial_device.h"

namespace {

struct Optionen {
  std::string geraet;
  kalmo::platform::SerielleEinstellung leitung{19200, 8, 'E', 1};
  int kanaele = 31;
  std::set<int> striche, falscher_kanal, angeklebt, lange_einheit;
  bool ueberlang = false;
  bool stumm = false;
  bool leitungsfehler = false;
};

const char* const kEinheiten[] = {" °C", " bar", " mA", " %", " V"};

void BenutzungAusgeben(FILE* f) {
  std::fprintf(f,
               "Usage: kalmo-piezo-emulator [--device PATH] [--baud N] [--parity E|N|O]\n"
               "         [--channels N] [--dashes K] [--wrong-channel K] [--glued K]\n"
               "         [--long-unit K] [--oversize] [--silent] [--break]\n"
               "A Siemens Piezograph as Kalmo's recorder source sees it. Without --device it\n"
               "opens a pseudo-terminal; the first line on standard output is the device to\n"
               "give Kalmo as KALMO_COM1. K is a record number (1 to 31); the record options\n"
               "may be given more than once.\n"
               "  --device PATH       a real serial device instead of a pseudo-terminal\n"
               "  --baud N, --parity  the line settings of a real device (19200, E)\n"
               "  --channels N        records per reply (default 31)\n"
               "  --dashes K          record K carries dashes instead of a value\n"
               "  --wrong-channel K   record K carries the next channel's number\n"
               "  --glued K           record K has no blank before its value\n"
               "  --long-unit K       record K has an over-long unit\n"
               "  --oversize          an over-long head line\n"
               "  --silent            never answers\n"
               "  --break             sends a break before every reply (real devices)\n"
               "  -h, --help          this help\n");
}

[[noreturn]] void Benutzung() {
  BenutzungAusgeben(stderr);
  std::exit(2);
}

int Zahl(const char* s) {
  char* ende = nullptr;
  long v = std::strtol(s, &ende, 10);
  if (!ende || *ende || v < 0 || v > 1000000) Benutzung();
  return static_cast<int>(v);
}

Optionen Lesen(int argc, char** argv) {
  Optionen o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto wert = [&]() -> const char* {
      if (i + 1 >= argc) Benutzung();
      return argv[++i];
    };
    if (a == "--device") {
      o.geraet = wert();
    } else if (a == "--baud") {
      o.leitung.baud = static_cast<uint32_t>(Zahl(wert()));
    } else if (a == "--parity") {
      o.leitung.paritaet = wert()[0];
    } else if (a == "--channels") {
      o.kanaele = Zahl(wert());
    } else if (a == "--dashes") {
      o.striche.insert(Zahl(wert()));
    } else if (a == "--wrong-channel") {
      o.falscher_kanal.insert(Zahl(wert()));
    } else if (a == "--glued") {
      o.angeklebt.insert(Zahl(wert()));
    } else if (a == "--long-unit") {
      o.lange_einheit.insert(Zahl(wert()));
    } else if (a == "--oversize") {
      o.ueberlang = true;
    } else if (a == "--silent") {
      o.stumm = true;
    } else if (a == "--break") {
      o.leitungsfehler = true;
    } else if (a == "--help" || a == "-h") {
      BenutzungAusgeben(stdout);
      std::exit(0);
    } else {
      std::fprintf(stderr, "kalmo-piezo-emulator: unknown option: %s\n", a.c_str());
      Benutzung();
    }
  }
  return o;
}

// The value of channel k in reply r: a ramp per channel, every fifth
// channel negative.
double Wert(int k, long r) {
  return (k % 5 == 0 ? -1.0 : 1.0) * (k * 1.5 + (r % 10) * 0.25);
}

std::string Antwort(const Optionen& o, long r) {
  std::string s = "#PIEZOGRAPH#SIEMENS#";
  if (o.ueberlang) s.append(700, '.');
  s += "\n";
  char satz[96];
  for (int k = 1; k <= o.kanaele; ++k) {
    int nummer = o.falscher_kanal.count(k) ? k + 1 : k;
    const char* einheit = o.lange_einheit.count(k) ? " Millibar_pro_Minute" : kEinheiten[k % 5];
    double w = Wert(k, r);
    if (o.striche.count(k)) {
      std::snprintf(satz, sizeof satz, "#%d ----%s\n", nummer, einheit);
    } else if (o.angeklebt.count(k)) {
      std::snprintf(satz, sizeof satz, "#%d-%.2f%s\n", nummer, w < 0 ? -w : w, einheit);
    } else {
      std::snprintf(satz, sizeof satz, "#%d %.2f%s\n", nummer, w, einheit);
    }
    s += satz;
  }
  return s;
}

bool AllesSchreiben(int fd, const std::string& s) {
  size_t pos = 0;
  while (pos < s.size()) {
    ssize_t n = ::write(fd, s.data() + pos, s.size() - pos);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      struct pollfd p = {fd, POLLOUT, 0};
      ::poll(&p, 1, 100);
      continue;
    }
    if (n <= 0) return false;
    pos += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Optionen o = Lesen(argc, argv);
  // The emulator ends with the program that started it (a test that ends
  // early leaves no emulator behind).
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  int fd = -1;
  int halter = -1;  // the pty's slave held open, so that the line lives between two users
  bool pty = o.geraet.empty();
  if (pty) {
    kalmo::platform::PtyPaar paar;
    int fehler = 0;
    if (!kalmo::platform::PtyOeffnen(&paar, &fehler)) {
      std::fprintf(stderr, "kalmo-piezo-emulator: pty: %s\n", std::strerror(fehler));
      return 1;
    }
    fd = paar.master;
    halter = ::open(paar.slave.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    std::printf("%s\n", paar.slave.c_str());
    if (o.leitungsfehler)
      std::fprintf(stderr, "kalmo-piezo-emulator: a pty carries no line errors\n");
  } else {
    fd = ::open(o.geraet.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      std::fprintf(stderr, "kalmo-piezo-emulator: %s: %s\n", o.geraet.c_str(),
                   std::strerror(errno));
      return 1;
    }
    if (int f = kalmo::platform::SerielleLeitungProgrammieren(fd, o.leitung)) {
      std::fprintf(stderr, "kalmo-piezo-emulator: %s: %s\n", o.geraet.c_str(), std::strerror(f));
      return 1;
    }
    std::printf("%s\n", o.geraet.c_str());
  }
  std::fflush(stdout);

  std::string eingang;
  long antworten = 0;
  for (;;) {
    char puffer[256];
    ssize_t n = ::read(fd, puffer, sizeof puffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      std::fprintf(stderr, "kalmo-piezo-emulator: line closed\n");
      break;
    }
    eingang.append(puffer, static_cast<size_t>(n));
    // A request is the start command followed by the measure command.
    size_t start = eingang.find("START EIN\n\r");
    if (start == std::string::npos) {
      if (eingang.size() > 4096) eingang.erase(0, eingang.size() - 16);
      continue;
    }
    size_t messe = eingang.find("MESSE?\n\r", start);
    if (messe == std::string::npos) continue;
    eingang.erase(0, messe + 8);
    ++antworten;
    if (o.stumm) continue;
    if (o.leitungsfehler && !pty) tcsendbreak(fd, 0);
    if (!AllesSchreiben(fd, Antwort(o, antworten))) break;
  }
  if (halter >= 0) ::close(halter);
  ::close(fd);
  return 0;
}
