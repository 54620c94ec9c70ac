#include "platform/menu/toolkit_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/menu/color_schemes.h"
#include "platform/os/dos_path.h"
#include "platform/os/log_sink.h"

namespace kalmo {
namespace {

constexpr const char* kModul = "KALMENUE";

// The tag that marks the record: 18 characters and the terminating zero.
constexpr char kKennung[DLG_OPTIONEN_KENNUNG_GROESSE] = "KALMO OPTIONEN V01";
static_assert(sizeof kKennung == DLG_OPTIONEN_KENNUNG_GROESSE);

constexpr DLG_OPTIONEN kStandard = {50, 0, 800, 100, 1};
DLG_OPTIONEN optionen = kStandard;

void Wort(uint8_t* p, uint16_t w) {
  p[0] = static_cast<uint8_t>(w & 0xFF);
  p[1] = static_cast<uint8_t>(w >> 8);
}

uint16_t Wort(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Creates the directories above the file; those it creates are private to
// the user, as a configuration directory should be.
bool VerzeichnisAnlegen(const std::string& datei) {
  namespace fs = std::filesystem;
  const fs::path ordner = fs::path(datei).parent_path();
  std::error_code fehler;
  std::vector<fs::path> neue;
  for (fs::path p = ordner; p.has_relative_path() && !fs::exists(p, fehler); p = p.parent_path())
    neue.push_back(p);
  fs::create_directories(ordner, fehler);
  if (fehler) return false;
  for (const fs::path& p : neue) fs::permissions(p, fs::perms::owner_all, fehler);
  return true;
}

// The stored record at the end of the file: true when the file ends in a
// record with the tag.
bool SatzLesen(const std::string& datei, DLG_OPTIONEN* o) {
  FILE* f = platform::DateiOeffnen(datei.c_str(), "rb");
  if (!f) return false;
  uint8_t satz[DLG_OPTIONEN_GROESSE];
  bool ok = std::fseek(f, -DLG_OPTIONEN_GROESSE, SEEK_END) == 0 &&
            std::fread(satz, 1, sizeof satz, f) == sizeof satz &&
            platform::OptionenDekodieren(satz, o);
  std::fclose(f);
  return ok;
}

// Replaces the record at the end of the file, or appends one when the file
// does not end in a record.
bool SatzSchreiben(const std::string& datei, const DLG_OPTIONEN& o) {
  uint8_t satz[DLG_OPTIONEN_GROESSE];
  platform::OptionenKodieren(o, satz);
  DLG_OPTIONEN alt;
  FILE* f = nullptr;
  if (SatzLesen(datei, &alt)) {
    f = platform::DateiOeffnen(datei.c_str(), "r+b");
    if (f && std::fseek(f, -DLG_OPTIONEN_GROESSE, SEEK_END) != 0) {
      std::fclose(f);
      f = nullptr;
    }
  } else if (VerzeichnisAnlegen(datei)) {
    f = platform::DateiOeffnen(datei.c_str(), "ab");
  }
  if (!f) return false;
  bool ok = std::fwrite(satz, 1, sizeof satz, f) == sizeof satz;
  if (std::fclose(f) != 0) ok = false;
  return ok;
}

}  // namespace

DLG_OPTIONEN& DlgOptionen() {
  return optionen;
}

DLG_OPTIONEN DlgStandardOptionen() {
  return kStandard;
}

bool DlgGetOptionen(const char* programm) {
  std::string datei = platform::OptionenDatei(programm);
  optionen = DlgStandardOptionen();
  if (datei.empty()) {
    platform::Notiz(kModul, __LINE__, "Kein Verzeichnis für die Menü-Optionen (HOME fehlt)\n");
    return false;
  }
  DLG_OPTIONEN gelesen;
  if (SatzLesen(datei, &gelesen)) {
    // A scheme this program does not have falls back to the first one.
    if (gelesen.farbschema >= platform::FarbSchemaAnzahl()) gelesen.farbschema = 0;
    optionen = gelesen;
    return true;
  }
  if (!SatzSchreiben(datei, optionen))
    platform::Notiz(kModul, __LINE__, "Menü-Optionen nicht schreibbar: %s\n", datei.c_str());
  return false;
}

bool DlgPutOptionen(const char* programm) {
  std::string datei = platform::OptionenDatei(programm);
  if (!datei.empty() && SatzSchreiben(datei, optionen)) return true;
  platform::Notiz(kModul, __LINE__, "Menü-Optionen nicht schreibbar: %s\n", datei.c_str());
  return false;
}

namespace platform {

std::string OptionenDatei(const char* programm) {
  std::string dir;
  // Only an absolute XDG_CONFIG_HOME counts; a relative one is ignored.
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && x[0] == '/') {
    dir = x;
  } else if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
    dir = std::string(h) + "/.config";
  } else {
    return {};
  }
  std::string name = programm ? programm : "";
  size_t schnitt = name.find_last_of("/\\");
  if (schnitt != std::string::npos) name.erase(0, schnitt + 1);
  if (name.empty() || name == "." || name == "..") name = "kalmo";
  return dir + "/kalmo/" + name + ".opt";
}

void OptionenKodieren(const DLG_OPTIONEN& o, uint8_t* satz) {
  std::memcpy(satz, kKennung, DLG_OPTIONEN_KENNUNG_GROESSE);
  uint8_t* p = satz + DLG_OPTIONEN_KENNUNG_GROESSE;
  Wort(p, o.maus_tempo);
  Wort(p + 2, o.farbschema);
  Wort(p + 4, o.ton_frequenz);
  Wort(p + 6, o.ton_dauer);
  Wort(p + 8, o.ton_an);
}

bool OptionenDekodieren(const uint8_t* satz, DLG_OPTIONEN* o) {
  if (std::memcmp(satz, kKennung, DLG_OPTIONEN_KENNUNG_GROESSE) != 0) return false;
  const uint8_t* p = satz + DLG_OPTIONEN_KENNUNG_GROESSE;
  *o = {Wort(p), Wort(p + 2), Wort(p + 4), Wort(p + 6), Wort(p + 8)};
  return true;
}

}  // namespace platform
}  // namespace kalmo
