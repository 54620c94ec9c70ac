// The toolkit's options file lives in the user's configuration directory and
// may hold anything. Reading it must give a valid record or the defaults, and
// what is then written must read back as the options in force.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "platform/menu/toolkit_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  using namespace kalmo;
  fuzz::Einrichten();
  static const bool umgebung = setenv("XDG_CONFIG_HOME", ".", 1) == 0;
  if (!umgebung) std::abort();
  const std::string datei = platform::OptionenDatei("fuzz");
  if (datei.empty()) std::abort();
  std::filesystem::create_directories(std::filesystem::path(datei).parent_path());
  fuzz::DateiSchreiben(datei.c_str(), daten, groesse);

  DlgGetOptionen("fuzz");
  const DLG_OPTIONEN gelesen = DlgOptionen();
  if (!DlgPutOptionen("fuzz")) std::abort();
  DlgOptionen() = DlgStandardOptionen();
  if (!DlgGetOptionen("fuzz")) std::abort();
  if (std::memcmp(&gelesen, &DlgOptionen(), sizeof gelesen) != 0) std::abort();

  // The record itself, decoded and coded again, is the same record.
  if (groesse >= DLG_OPTIONEN_GROESSE) {
    DLG_OPTIONEN o;
    if (platform::OptionenDekodieren(daten, &o)) {
      uint8_t satz[DLG_OPTIONEN_GROESSE];
      platform::OptionenKodieren(o, satz);
      DLG_OPTIONEN wieder;
      if (!platform::OptionenDekodieren(satz, &wieder)) std::abort();
      if (std::memcmp(&o, &wieder, sizeof o) != 0) std::abort();
    }
  }
  return 0;
}
