#include "platform/os/dos_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/devices/printer.h"

namespace kalmo::platform {
namespace {

std::string Grossbuchstaben(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool Existiert(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

// The entry of dir whose name equals name without regard to case.
bool FindeOhneGross(const std::string& dir, const std::string& name, std::string* gefunden) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  bool ok = false;
  while (dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0) {
      *gefunden = e->d_name;
      ok = true;
      break;
    }
  }
  ::closedir(d);
  return ok;
}

constexpr const char* kKonsole = "/dev/tty";

// The console: the controlling terminal, or without one (a service, CI)
// standard input or output.
FILE* KonsoleOeffnen(const char* modus) {
  bool lesen = modus[0] == 'r' && !std::strchr(modus, '+');
  int fd = ::open(kKonsole, (lesen ? O_RDONLY : O_WRONLY) | O_CLOEXEC);
  if (fd < 0) fd = ::fcntl(lesen ? 0 : 1, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  FILE* f = ::fdopen(fd, modus);
  if (!f) ::close(fd);
  return f;
}

// A DOS device name: "NUL", "PRN", "LPT1:", "CON" (a trailing colon allowed).
std::string Geraet(const std::string& name) {
  std::string n = Grossbuchstaben(name);
  if (!n.empty() && n.back() == ':') n.pop_back();
  if (n == "NUL") return "/dev/null";
  if (n == "CON") return kKonsole;
  if (n == "PRN" || n == "LPT1" || n == "LPT2" || n == "LPT3") return "PRN";
  return {};
}

}  // namespace

std::string DosPfad(const char* dos_name, PfadZweck /*zweck*/) {
  std::string s = dos_name ? dos_name : "";
  for (char& c : s)
    if (c == '\\') c = '/';
  if (s.size() >= 2 && std::isalpha(static_cast<unsigned char>(s[0])) && s[1] == ':') {
    s.erase(0, 2);
    // "C:\x" is the root of that drive: here the current directory's file system.
    if (!s.empty() && s[0] == '/') s.erase(0, 1);
  }
  if (s.empty()) return {};
  std::string letzter = s.substr(s.find_last_of('/') + 1);
  if (std::string g = Geraet(letzter); !g.empty() && letzter.size() == s.size()) return g;
  if (Existiert(s)) return s;

  // Match each component without regard to case.
  std::vector<std::string> teile;
  size_t start = 0;
  bool absolut = s[0] == '/';
  while (start <= s.size()) {
    size_t ende = s.find('/', start);
    if (ende == std::string::npos) ende = s.size();
    if (ende > start) teile.push_back(s.substr(start, ende - start));
    start = ende + 1;
  }
  std::string pfad = absolut ? "/" : "";
  for (size_t i = 0; i < teile.size(); ++i) {
    const std::string& t = teile[i];
    bool letzte = i + 1 == teile.size();
    std::string kandidat = pfad + t;
    std::string gefunden;
    // An existing file is rewritten under its own name; a new one is created
    // under the name as given.
    if (!Existiert(kandidat) && t != "." && t != ".." &&
        FindeOhneGross(pfad.empty() ? "." : pfad, t, &gefunden)) {
      kandidat = pfad + gefunden;
    }
    pfad = letzte ? kandidat : kandidat + "/";
  }
  return pfad;
}

FILE* DateiOeffnen(const char* dos_name, const char* modus) {
  bool anlegen = modus[0] == 'w';
  std::string p = DosPfad(dos_name, anlegen ? PfadZweck::Anlegen : PfadZweck::Vorhanden);
  if (p.empty()) return nullptr;
  if (p == "PRN") return modus[0] == 'r' ? nullptr : DruckerOeffnen();
  if (p == kKonsole) return KonsoleOeffnen(modus);
  // Every file is closed on exec: no child inherits it.
  if (modus[0] != 'r') return std::fopen(p.c_str(), (std::string(modus) + "e").c_str());
  // Opening does not wait for a FIFO's writer (one without reads as empty);
  // the reads themselves wait as usual.
  int fd =
      ::open(p.c_str(), (std::strchr(modus, '+') ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE* f = ::fdopen(fd, modus);
  if (!f) ::close(fd);
  return f;
}

bool DateiUnterNamen(FILE* f, const char* dos_name) {
  struct stat offen, benannt;
  if (::fstat(::fileno(f), &offen) != 0) return false;
  // Devices and pipes keep no name.
  if (!S_ISREG(offen.st_mode)) return true;
  std::string p = DosPfad(dos_name, PfadZweck::Vorhanden);
  return offen.st_nlink > 0 && !p.empty() && ::stat(p.c_str(), &benannt) == 0 &&
         benannt.st_dev == offen.st_dev && benannt.st_ino == offen.st_ino;
}

bool DateiVorhanden(const char* dos_name) {
  std::string p = DosPfad(dos_name, PfadZweck::Vorhanden);
  if (p.empty() || p == "PRN") return false;
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace kalmo::platform
