/*
 * Reads the [Web] section into a WebEinstellungen and decides whether the view may run.
 * AdresseZerlegen splits host and port and leaves the number to PortLesen. The flag an is set only
 * after address, TLS pair and token have passed, so each early return leaves the view off.
 */
#include "outputs/web/web_settings.h"

#include <cctype>

#include "logging/error_file.h"

namespace kalmo {
namespace {
constexpr const char* kModul = "KALWEB";

bool PortLesen(const std::string& s, int* port) {
  // Five digits at most keep std::stoi within range; 65536 to 99999 are rejected after the
  // conversion. 0 is accepted.
  if (s.empty() || s.size() > 5) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  int p = std::stoi(s);
  if (p > 65535) return false;
  *port = p;
  return true;
}
}  // namespace

// Both results are written only on success, so a rejected address leaves host and port as they
// were.
bool AdresseZerlegen(const std::string& adresse, std::string* host, int* port) {
  size_t doppelpunkt;
  std::string h;
  if (!adresse.empty() && adresse[0] == '[') {
    size_t zu = adresse.find(']');
    if (zu == std::string::npos || zu + 1 >= adresse.size() || adresse[zu + 1] != ':') return false;
    // For "[::1]:8080" the bracket closes at 4, h becomes "::1" and the port starts after the
    // colon at 5.
    h = adresse.substr(1, zu - 1);
    doppelpunkt = zu + 1;
  } else {
    doppelpunkt = adresse.rfind(':');
    if (doppelpunkt == std::string::npos) return false;
    h = adresse.substr(0, doppelpunkt);
    if (h.find(':') != std::string::npos) return false;  // IPv6 needs brackets
  }
  if (h.empty()) return false;
  for (char c : h)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':')
      return false;
  if (!PortLesen(adresse.substr(doppelpunkt + 1), port)) return false;
  *host = h;
  return true;
}

WebEinstellungen WebEinstellungenLesen(const IniDatei& ini) {
  WebEinstellungen w;
  IniAbschnitt a(ini, "Web", kModul);
  const std::string adresse = a.Text("adresse", "");
  w.zertifikat = a.Text("zertifikat", "");
  w.schluessel = a.Text("schluessel", "");
  const std::string token_datei = a.Text("token_datei", "");
  w.zuschauer = static_cast<int>(a.Zahl("zuschauer", w.zuschauer, 1, 1000));
  w.zeitlimit_s = static_cast<int>(a.Zahl("zeitlimit", w.zeitlimit_s, 1, 300));
  a.UnbekannteMelden();
  // The historian's own section names its file; it reports its own keys.
  const IniEintrag* historie = ini.Finden("Historie", "datei");
  // Set before the address is checked, so the file name is filled in even when the view stays off;
  // a missing or empty entry gives the default.
  w.historie_datei = historie && !historie->wert.empty() ? historie->wert : "Historie.db";
  if (adresse.empty()) return w;
  if (!AdresseZerlegen(adresse, &w.host, &w.port)) {
    a.Falsch("adresse", "keine Adresse der Form Host:Port");
    return w;
  }
  // True when exactly one of the two is given; both empty is allowed.
  if (w.zertifikat.empty() != w.schluessel.empty()) {
    printz(kModul, __LINE__,
           "Web-Ansicht: zertifikat und schluessel nur zusammen, sie bleibt aus\n");
    return w;
  }
  if (!token_datei.empty() && !GeheimnisLesen(token_datei, &w.token)) {
    printz(kModul, __LINE__, "Web-Ansicht: die token_datei ist nicht lesbar, sie bleibt aus\n");
    return w;
  }
  w.an = true;
  return w;
}

}  // namespace kalmo
