/*
 * Measures the free space for a DOS path, through the function set with SetzeFreiMessung if there
 * is one, otherwise with statvfs.
 */
#include "platform/file_system.h"

#include <sys/statvfs.h>

#include <filesystem>
#include <string>

#include "platform/dos_path.h"

namespace kalmo::platform {
namespace {

FreiMessung& Messung() {
  static FreiMessung m;
  return m;
}

}  // namespace

void SetzeFreiMessung(FreiMessung messung) { Messung() = std::move(messung); }

bool FreieBytes(const char* dos_pfad, uint64_t* bytes) {
  if (Messung()) return Messung()(dos_pfad, bytes);
  std::string p = DosPfad(dos_pfad, PfadZweck::Anlegen);
  if (p.empty() || p == "PRN") p = ".";
  // The nearest existing directory holds the file (or will).
  std::filesystem::path dir = p;
  struct statvfs st;
  // The file may not exist yet, so a/b/neu.dat is tried first, then a/b, a and ".".
  while (::statvfs(dir.c_str(), &st) != 0) {
    // Nothing is left to climb to; *bytes stays unwritten.
    if (dir.empty() || dir == dir.root_path() || dir == ".") return false;
    dir = dir.has_parent_path() ? dir.parent_path() : std::filesystem::path(".");
  }
  *bytes = static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
  return true;
}

int AktuellesLaufwerk() { return 3; }

}  // namespace kalmo::platform
