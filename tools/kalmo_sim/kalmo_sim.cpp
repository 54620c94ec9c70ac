// kalmo-sim: a sample external acquisition program for Kalmo.
//
// Called as  kalmo-sim VALUESFILE  (Kalmo passes exactly these two arguments:
// its configured path and the values file name). Writes one record
// "channel status value" per channel, values moving with the clock, and ends
// with 22 (values written).
//
// Its behaviour is set by an option file, read anew at every call so that the
// reactions can be tried while Kalmo runs: the file named by the environment
// variable KALMO_SIM_OPTIONEN, else "kalmo_sim.opt" in the working directory
// if there is one. One option a line, "#" starts a comment:
//   kanaele N          channels written, 1..128 (default 8)
//   periode S          seconds of one swing of the values (default 60)
//   ende CODE          exit code after writing (default 22; 0, 33, 44, any)
//   kanal_falsch P N   the record at position P carries the channel number N
//   signal N           after writing, end through signal N instead of a code
//   aufruf FILE        append the arguments of the call to FILE
// A named option file that cannot be read, or a bad option, ends with 44 (file
// error while starting); a values file that cannot be written with 33.
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/os/dos_path.h"

namespace {

constexpr int kDatenKorrekt = 22;
constexpr int kSchreibfehler = 33;
constexpr int kStartfehler = 44;
constexpr int kMaxKanaele = 128;

// Status bits the program sets for the -x mode: changed, good, not good and
// the warning bands.
constexpr unsigned kGut = 0x0002, kNichtGut = 0x0004, kUnterUpg = 0x0010, kUeberOpg = 0x0020,
                   kGeaendert = 0x0080;

struct Optionen {
  int kanaele = 8;
  double periode = 60.0;
  int ende = kDatenKorrekt;
  int falsch_position = -1;
  int falsch_kanal = 0;
  int signal = 0;
  std::string aufruf;
};

bool Zahl(const char* text, long unten, long oben, long* zahl) {
  if (!text) return false;
  char* ende = nullptr;
  errno = 0;
  long n = std::strtol(text, &ende, 10);
  if (errno != 0 || ende == text || *ende != '\0' || n < unten || n > oben) return false;
  *zahl = n;
  return true;
}

// Reads the option file; false (with a message) for a bad file or option.
bool OptionenLesen(Optionen* o) {
  const char* name = std::getenv("KALMO_SIM_OPTIONEN");
  bool benannt = name && *name;
  FILE* f = std::fopen(benannt ? name : "kalmo_sim.opt", "r");
  if (!f) {
    if (!benannt) return true;
    std::fprintf(stderr, "kalmo-sim: option file %s cannot be read\n", name);
    return false;
  }
  char zeile[512];
  bool ok = true;
  while (ok && std::fgets(zeile, sizeof zeile, f)) {
    if (char* kommentar = std::strchr(zeile, '#')) *kommentar = '\0';
    const char* trenner = " \t\r\n";
    char* rest = nullptr;
    char* wort = strtok_r(zeile, trenner, &rest);
    if (!wort) continue;
    char* a = strtok_r(nullptr, trenner, &rest);
    char* b = strtok_r(nullptr, trenner, &rest);
    long n = 0, m = 0;
    if (std::strcmp(wort, "kanaele") == 0 && Zahl(a, 1, kMaxKanaele, &n)) {
      o->kanaele = static_cast<int>(n);
    } else if (std::strcmp(wort, "periode") == 0 && Zahl(a, 1, 86400, &n)) {
      o->periode = static_cast<double>(n);
    } else if (std::strcmp(wort, "ende") == 0 && Zahl(a, 0, 255, &n)) {
      o->ende = static_cast<int>(n);
    } else if (std::strcmp(wort, "kanal_falsch") == 0 && Zahl(a, 0, kMaxKanaele - 1, &n) &&
               Zahl(b, -99999, 99999, &m)) {
      o->falsch_position = static_cast<int>(n);
      o->falsch_kanal = static_cast<int>(m);
    } else if (std::strcmp(wort, "signal") == 0 && Zahl(a, 1, 64, &n)) {
      o->signal = static_cast<int>(n);
    } else if (std::strcmp(wort, "aufruf") == 0 && a) {
      o->aufruf = a;
    } else {
      std::fprintf(stderr, "kalmo-sim: bad option line: %s\n", wort);
      ok = false;
    }
  }
  std::fclose(f);
  return ok;
}

void AufrufProtokollieren(const std::string& name, int argc, char** argv) {
  FILE* f = std::fopen(name.c_str(), "a");
  if (!f) return;
  std::fprintf(f, "argc=%d\n", argc);
  for (int i = 0; i < argc; ++i) std::fprintf(f, "argv[%d]=%s\n", i, argv[i]);
  std::fclose(f);
}

unsigned StatusWort(double wert) {
  if (wert > 80.0) return kGeaendert | kNichtGut | kUeberOpg;
  if (wert < 20.0) return kGeaendert | kNichtGut | kUnterUpg;
  return kGeaendert | kGut;
}

// Writes the values under a temporary name and then renames it, so that a
// reader never sees half a file.
bool WerteSchreiben(const char* dos_name, const Optionen& o) {
  std::string ziel = kalmo::platform::DosPfad(dos_name, kalmo::platform::PfadZweck::Anlegen);
  if (ziel.empty()) return false;
  std::string tmp = ziel + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "w");
  if (!f) return false;
  struct timespec jetzt {};
  clock_gettime(CLOCK_REALTIME, &jetzt);
  double t = static_cast<double>(jetzt.tv_sec % 86400) + jetzt.tv_nsec * 1e-9;
  for (int k = 0; k < o.kanaele; ++k) {
    double wert = 50.0 + 40.0 * std::sin(2.0 * M_PI * t / o.periode + 0.7 * k);
    int kanal = k == o.falsch_position ? o.falsch_kanal : k;
    std::fprintf(f, "%d %u %f\n", kanal, StatusWort(wert), wert);
  }
  bool ok = !std::ferror(f);
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(tmp.c_str(), ziel.c_str()) == 0;
  if (!ok) std::remove(tmp.c_str());
  return ok;
}

void Benutzung(FILE* f) {
  std::fprintf(f,
               "Usage: kalmo-sim VALUESFILE\n"
               "A sample external acquisition program for Kalmo (\"P#rogramm\"): writes one\n"
               "record \"channel status value\" per channel to VALUESFILE and ends with 22.\n"
               "Its behaviour comes from the file named by KALMO_SIM_OPTIONEN, else from\n"
               "kalmo_sim.opt in the working directory, one option a line:\n"
               "  kanaele N          channels written, 1..128 (default 8)\n"
               "  periode S          seconds of one swing of the values (default 60)\n"
               "  ende CODE          exit code after writing (default 22)\n"
               "  kanal_falsch P N   the record at position P carries channel number N\n"
               "  signal N           end through signal N after writing\n"
               "  aufruf FILE        append the arguments of every call to FILE\n"
               "Exit codes: 22 values written, 33 values file not writable, 44 bad options\n"
               "or no VALUESFILE, 2 an unknown option.\n");
}

}  // namespace

int main(int argc, char** argv) {
  // Options first: a word that looks like one is never taken as the values file.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      Benutzung(stdout);
      return 0;
    }
    if (argv[i][0] == '-' && argv[i][1] != '\0') {
      std::fprintf(stderr, "kalmo-sim: unknown option: %s\n", argv[i]);
      Benutzung(stderr);
      return 2;
    }
  }
  Optionen o;
  if (!OptionenLesen(&o)) return kStartfehler;
  if (!o.aufruf.empty()) AufrufProtokollieren(o.aufruf, argc, argv);
  if (argc < 2 || !*argv[1]) {
    Benutzung(stderr);
    return kStartfehler;
  }
  if (!WerteSchreiben(argv[1], o)) {
    std::fprintf(stderr, "kalmo-sim: values file %s cannot be written\n", argv[1]);
    return kSchreibfehler;
  }
  if (o.signal != 0) {
    std::signal(o.signal, SIG_DFL);
    std::raise(o.signal);
    // A signal whose default is to go on (SIGCHLD, SIGURG ...) ends with a code.
    std::fprintf(stderr, "kalmo-sim: signal %d did not end the program\n", o.signal);
    return 1;
  }
  return o.ende;
}
