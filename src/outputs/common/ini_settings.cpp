/*
 * Reads an INI file through inih into nested maps of section, key and value with line number, and
 * gives typed access to one section at a time. Section and key names are lower-cased both on
 * storing and on looking up, so case does not matter. The typed getters return the caller's
 * default when a key is absent, and also log a message when its value is unusable. Each getter
 * notes the key it was asked for; UnbekannteMelden compares these notes with the file and
 * therefore belongs after the last getter call.
 */
#include "outputs/common/ini_settings.h"

#include <ini.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "logging/error_file.h"
#include "model/settings.h"
#include "platform/os/dos_path.h"

namespace kalmo {
namespace {

constexpr const char* kModul = "KALINI";

std::string Klein(std::string s) {
  // The cast matters: tolower is undefined for a negative char, which an umlaut byte can be.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Getrimmt(const std::string& s) {
  size_t a = 0;
  size_t e = s.size();
  while (a < e && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (e > a && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  // For a text of blanks only, a has reached e and the result is empty.
  return s.substr(a, e - a);
}

// Passed to inih both as the stream and as the user pointer, so that Eintragen sees the line
// number ZeileLesen has just counted.
struct Leser {
  FILE* f;
  int zeile;
  std::map<std::string, std::map<std::string, IniEintrag>>* werte;
  std::vector<std::string>* reihenfolge;
};

// inih reads line by line through this function: counting here gives the
// line of every key.
char* ZeileLesen(char* puffer, int groesse, void* strom) {
  auto* l = static_cast<Leser*>(strom);
  char* r = std::fgets(puffer, groesse, l->f);
  if (r) {
    ++l->zeile;
    // A DOS end-of-file byte ends the file.
    if (char* ende = std::strchr(puffer, 0x1A)) {
      *ende = '\0';
      // Reads away everything behind the end mark, so that the next call meets the real end of the
      // file. The text before the mark on this line is still parsed.
      char rest[64];
      while (std::fgets(rest, sizeof rest, l->f)) {
      }
    }
  }
  return r;
}

// Called by inih for each key, and with a null name for a section header if the library is built
// to report those. A nonzero return means success.
int Eintragen(void* user, const char* abschnitt, const char* name, const char* wert) {
  auto* l = static_cast<Leser*>(user);
  std::string a = Klein(abschnitt ? abschnitt : "");
  if (!name) {  // a section header
    // A section that appears twice keeps its first place and its keys are merged; for a repeated
    // key the later value wins.
    if (std::find(l->reihenfolge->begin(), l->reihenfolge->end(), a) == l->reihenfolge->end())
      l->reihenfolge->push_back(a);
    return 1;
  }
  (*l->werte)[a][Klein(name)] = {wert ? wert : "", l->zeile};
  return 1;
}

// Kalmo.ini in the directory of the configuration file.
std::string NameNebenKonfiguration() {
  std::string cnf = p_cnf_file[0] ? p_cnf_file : cnf_file;
  // Keeps everything up to the last separator: "C:\ANL\Kalmo.cnf" gives "C:\ANL\Kalmo.ini", and
  // "D:Kalmo.cnf" gives "D:Kalmo.ini". A bare name has no separator and leads to the current
  // directory.
  size_t schnitt = cnf.find_last_of("/\\:");
  return schnitt == std::string::npos ? "Kalmo.ini" : cnf.substr(0, schnitt + 1) + "Kalmo.ini";
}

IniDatei& Geladene() {
  static IniDatei datei;
  return datei;
}
bool geladen = false;

}  // namespace

bool IniDatei::Lesen(const std::string& dos_name) {
  name_ = dos_name;
  // Cleared before the file is opened, so after a failure the object is empty and does not show
  // the previous file's keys.
  werte_.clear();
  reihenfolge_.clear();
  FILE* f = platform::DateiOeffnen(dos_name.c_str(), "r");
  if (!f) return false;
  Leser l{f, 0, &werte_, &reihenfolge_};
#if INI_HANDLER_LINENO
#error "inih with line numbers in the handler: adapt Eintragen"
#endif
  int fehler = ini_parse_stream(ZeileLesen, &l, Eintragen, &l);
  std::fclose(f);
  // A positive result is the line of the first error. It is only logged: the entries that were
  // stored stay valid and Lesen still returns true.
  if (fehler > 0) printz(kModul, __LINE__, "%s, Zeile %d: nicht lesbar\n", name_.c_str(), fehler);
  return true;
}

// The pointer leads into the map and is void after the next Lesen.
const IniEintrag* IniDatei::Finden(const std::string& abschnitt,
                                   const std::string& schluessel) const {
  auto a = werte_.find(Klein(abschnitt));
  if (a == werte_.end()) return nullptr;
  auto k = a->second.find(Klein(schluessel));
  return k == a->second.end() ? nullptr : &k->second;
}

std::vector<std::string> IniDatei::Schluessel(const std::string& abschnitt) const {
  std::vector<std::string> namen;
  auto a = werte_.find(Klein(abschnitt));
  if (a != werte_.end())
    for (const auto& [name, eintrag] : a->second) namen.push_back(name);
  return namen;
}

std::vector<std::string> IniDatei::Abschnitte() const {
  std::vector<std::string> namen = reihenfolge_;
  // Adds sections that have keys but no recorded header, such as the nameless one for keys above
  // the first header. They follow in alphabetical order.
  for (const auto& [name, schluessel] : werte_)
    if (std::find(namen.begin(), namen.end(), name) == namen.end()) namen.push_back(name);
  return namen;
}

// Reads the file at the first call. Later calls return the same object, whose contents
// KalmoIniNeuLesen replaces.
const IniDatei& KalmoIni() {
  if (!geladen) KalmoIniNeuLesen();
  return Geladene();
}

void KalmoIniNeuLesen() {
  Geladene().Lesen(NameNebenKonfiguration());
  // Set even if the file could not be opened, so a missing file is not tried again at every call;
  // the getters then return their defaults.
  geladen = true;
}

IniAbschnitt::IniAbschnitt(const IniDatei& datei, const char* abschnitt, const char* modul)
    : datei_(datei), abschnitt_(abschnitt), modul_(modul) {}

// Does not note the key as asked for: one that is only tested here still counts as unknown in
// UnbekannteMelden.
bool IniAbschnitt::Vorhanden(const char* schluessel) const {
  return datei_.Finden(abschnitt_, schluessel) != nullptr;
}

const IniEintrag* IniAbschnitt::Eintrag(const char* schluessel) {
  // Noted before the search and in lower case, the form in which Schluessel returns the names.
  gefragt_.push_back(Klein(schluessel));
  return datei_.Finden(abschnitt_, schluessel);
}

void IniAbschnitt::Falsch(const char* schluessel, const char* warum) {
  // Searches again only for the line number; the message shows 0 if there is no entry.
  const IniEintrag* e = datei_.Finden(abschnitt_, schluessel);
  printz(modul_, __LINE__, "%s, Zeile %d: [%s] %s: %s, die Voreinstellung gilt\n",
         datei_.Name().c_str(), e ? e->zeile : 0, abschnitt_.c_str(), schluessel, warum);
}

std::string IniAbschnitt::Text(const char* schluessel, const std::string& vorgabe) {
  const IniEintrag* e = Eintrag(schluessel);
  if (!e) return vorgabe;
  std::string t = Getrimmt(e->wert);
  if (t.empty()) {
    Falsch(schluessel, "kein Wert");
    return vorgabe;
  }
  return t;
}

long IniAbschnitt::Zahl(const char* schluessel, long vorgabe, long kleinste, long groesste) {
  const IniEintrag* e = Eintrag(schluessel);
  if (!e) return vorgabe;
  std::string t = Getrimmt(e->wert);
  char* ende = nullptr;
  // strtol sets errno on overflow but does not reset it, so an old ERANGE would reject a good
  // number.
  errno = 0;
  long v = std::strtol(t.c_str(), &ende, 10);
  // The whole text must be used up: "12a" stops at the a and is refused. Empty text needs its own
  // test, since there ende already points at the terminator.
  if (t.empty() || *ende != '\0' || errno == ERANGE) {
    Falsch(schluessel, "keine ganze Zahl");
    return vorgabe;
  }
  if (v < kleinste || v > groesste) {
    char warum[96];
    std::snprintf(warum, sizeof warum, "nicht zwischen %ld und %ld", kleinste, groesste);
    Falsch(schluessel, warum);
    return vorgabe;
  }
  return v;
}

double IniAbschnitt::Dezimal(const char* schluessel, double vorgabe, double kleinste,
                             double groesste) {
  const IniEintrag* e = Eintrag(schluessel);
  if (!e) return vorgabe;
  std::string t = Getrimmt(e->wert);
  std::replace(t.begin(), t.end(), ',', '.');  // a German decimal comma is accepted
  char* ende = nullptr;
  double v = std::strtod(t.c_str(), &ende);
  // Written as a negated range test so that "nan" fails too, because every comparison with it is
  // false.
  if (t.empty() || *ende != '\0' || !(v >= kleinste && v <= groesste)) {
    char warum[96];
    std::snprintf(warum, sizeof warum, "keine Zahl zwischen %g und %g", kleinste, groesste);
    Falsch(schluessel, warum);
    return vorgabe;
  }
  return v;
}

bool IniAbschnitt::JaNein(const char* schluessel, bool vorgabe) {
  const IniEintrag* e = Eintrag(schluessel);
  if (!e) return vorgabe;
  std::string t = Klein(Getrimmt(e->wert));
  if (t == "ja" || t == "an" || t == "1" || t == "yes" || t == "true") return true;
  if (t == "nein" || t == "aus" || t == "0" || t == "no" || t == "false") return false;
  Falsch(schluessel, "weder ja noch nein");
  return vorgabe;
}

void IniAbschnitt::UnbekannteMelden() {
  for (const std::string& s : datei_.Schluessel(abschnitt_)) {
    if (std::find(gefragt_.begin(), gefragt_.end(), s) != gefragt_.end()) continue;
    const IniEintrag* e = datei_.Finden(abschnitt_, s);
    printz(modul_, __LINE__, "%s, Zeile %d: [%s] %s: unbekannter Schlüssel\n",
           datei_.Name().c_str(), e ? e->zeile : 0, abschnitt_.c_str(), s.c_str());
  }
}

// Takes the first line only, without surrounding blanks. If the file can't be opened or read,
// *geheimnis keeps its old content; a blank line empties it and also gives false.
bool GeheimnisLesen(const std::string& pfad, std::string* geheimnis) {
  FILE* f = platform::DateiOeffnen(pfad.c_str(), "r");
  if (!f) return false;
  char zeile[1024];
  bool gelesen = std::fgets(zeile, sizeof zeile, f) != nullptr;
  std::fclose(f);
  if (!gelesen) return false;
  *geheimnis = Getrimmt(zeile);
  std::memset(zeile, 0, sizeof zeile);
  return !geheimnis->empty();
}

}  // namespace kalmo
