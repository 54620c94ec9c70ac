#include "platform/os/file_system.h"

#include <sys/statvfs.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/os/dos_path.h"

namespace kalmo::platform {
namespace {

FreiMessung& Messung() {
  static FreiMessung m;
  return m;
}

// KALMO_FREE_KB=N: every drive reports N kB free. A fault run uses it to
// starve the program of disk space without a small file system of its own.
bool FreiAusUmgebung(uint64_t* bytes) {
  const char* wert = std::getenv("KALMO_FREE_KB");
  if (!wert || *wert < '0' || *wert > '9') return false;
  char* ende = nullptr;
  unsigned long long kb = std::strtoull(wert, &ende, 10);
  if (*ende != '\0' || kb > (UINT64_MAX >> 10)) return false;
  *bytes = static_cast<uint64_t>(kb) << 10;
  return true;
}

}  // namespace

void SetzeFreiMessung(FreiMessung messung) {
  Messung() = std::move(messung);
}

bool FreieBytes(const char* dos_pfad, uint64_t* bytes) {
  if (Messung()) return Messung()(dos_pfad, bytes);
  if (FreiAusUmgebung(bytes)) return true;
  std::string p = DosPfad(dos_pfad, PfadZweck::Anlegen);
  if (p.empty() || p == "PRN") p = ".";
  // The nearest existing directory holds the file (or will).
  std::filesystem::path dir = p;
  struct statvfs st;
  while (::statvfs(dir.c_str(), &st) != 0) {
    if (dir.empty() || dir == dir.root_path() || dir == ".") return false;
    dir = dir.has_parent_path() ? dir.parent_path() : std::filesystem::path(".");
  }
  *bytes = static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
  return true;
}

int AktuellesLaufwerk() {
  return 3;
}

}  // namespace kalmo::platform
