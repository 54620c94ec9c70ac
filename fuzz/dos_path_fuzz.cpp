// Every file name of an installation goes through the DOS path resolver: the
// lists, the configuration and the command line give it any bytes. A name
// it resolves is a Linux path without a DOS separator, and resolving for
// reading never creates anything. The input is the name, and its first byte
// chooses what the name is resolved for.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "platform/os/dos_path.h"

namespace {

// A small tree of mixed case for the case-blind matching.
void BaumAnlegen() {
  namespace fs = std::filesystem;
  fs::create_directories("Bilder/Alt");
  kalmo::fuzz::DateiSchreiben("Bilder/Alt/B1.PCX", nullptr, 0);
  kalmo::fuzz::DateiSchreiben("kalmo.CNF", nullptr, 0);
  kalmo::fuzz::DateiSchreiben("KALMO.cnf", nullptr, 0);
}

size_t Eintraege() {
  size_t n = 0;
  for (auto it = std::filesystem::recursive_directory_iterator("."); it != decltype(it)(); ++it)
    ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  using namespace kalmo;
  if (groesse == 0) return 0;
  fuzz::Einrichten();
  static const size_t vorher = (BaumAnlegen(), Eintraege());
  const auto zweck = (daten[0] & 1) ? platform::PfadZweck::Anlegen : platform::PfadZweck::Vorhanden;
  std::string name(reinterpret_cast<const char*>(daten + 1), groesse - 1);
  name = name.c_str();  // a C string ends at its first NUL
  const std::string pfad = platform::DosPfad(name.c_str(), zweck);
  if (pfad.find('\\') != std::string::npos) std::abort();
  if (Eintraege() != vorher) std::abort();
  return 0;
}
