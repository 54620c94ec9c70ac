/*
 * Reads the MQTT section into a settings struct and checks what it finds. A bad prefix is reported
 * and the default kept, half a certificate pair is reported and dropped, and only a missing or
 * unusable broker makes the result empty. For the prefix, keepalive, totband and homeassistant the
 * fallback is the struct's own initial value.
 */
#include "outputs/mqtt/mqtt_settings.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "outputs/mqtt/topic_levels.h"

namespace kalmo {
namespace {

constexpr const char* kModul = "KALMQTT";

std::string RechnerName() {
  char name[HOST_NAME_MAX + 1] = {};
  // The buffer is zeroed and its last byte withheld from gethostname, so a truncated name still
  // ends in zero.
  if (gethostname(name, sizeof name - 1) != 0 || !name[0]) return "kalmo";
  return name;
}

// host:port, [v6-address]:port or a host alone.
bool BrokerZerlegen(const std::string& text, std::string* host, int* port) {
  std::string rest;
  if (!text.empty() && text[0] == '[') {
    size_t zu = text.find(']');
    if (zu == std::string::npos || zu == 1) return false;
    *host = text.substr(1, zu - 1);
    rest = text.substr(zu + 1);
    if (!rest.empty() && rest[0] != ':') return false;
  } else {
    size_t doppelpunkt = text.rfind(':');
    // First and last colon differ when there are several, as in fe80::1; a port after such an
    // address needs the brackets.
    if (doppelpunkt != std::string::npos && text.find(':') != doppelpunkt) {
      *host = text;  // an IPv6 address without a port
      return true;
    }
    *host = text.substr(0, doppelpunkt);
    if (doppelpunkt != std::string::npos) rest = text.substr(doppelpunkt);
  }
  if (host->empty()) return false;
  // Without a port the caller's value stays, here the default 1883.
  if (rest.empty()) return true;
  std::string ziffern = rest.substr(1);
  char* ende = nullptr;
  long p = std::strtol(ziffern.c_str(), &ende, 10);
  // Trailing characters fail, and so does a number too large for long, which strtol clamps to a
  // limit outside 1 to 65535.
  if (ziffern.empty() || *ende != '\0' || p < 1 || p > 65535) return false;
  *port = static_cast<int>(p);
  return true;
}

// A prefix may hold several levels, but no wildcard and no empty level.
bool PraefixGueltig(const std::string& p) {
  if (p.empty() || p.front() == '/' || p.back() == '/') return false;
  if (p.find("//") != std::string::npos) return false;
  return p.find_first_of("+#") == std::string::npos;
}

}  // namespace

std::optional<MqttEinstellungen> MqttEinstellungenLesen(const IniDatei& datei) {
  IniAbschnitt a(datei, "MQTT", kModul);
  MqttEinstellungen e;
  std::string broker = a.Text("broker", "");
  bool an = !broker.empty();
  if (an && !BrokerZerlegen(broker, &e.host, &e.port)) {
    a.Falsch("broker", "nicht host:port, das MQTT bleibt aus");
    an = false;
  }
  e.station = ThemaEbene(a.Text("station", RechnerName()));
  std::string praefix = a.Text("praefix", e.praefix);
  if (PraefixGueltig(praefix)) {
    e.praefix = praefix;
  } else {
    a.Falsch("praefix", "kein gültiger Themenanfang");
  }
  e.benutzer = a.Text("benutzer", "");
  e.passwort_datei = a.Text("passwort_datei", "");
  e.ca_datei = a.Text("ca_datei", "");
  e.zertifikat = a.Text("zertifikat", "");
  e.schluessel = a.Text("schluessel", "");
  // True when exactly one of the two is set; the message goes to the missing key.
  if (e.zertifikat.empty() != e.schluessel.empty()) {
    a.Falsch(e.zertifikat.empty() ? "schluessel" : "zertifikat",
             "Zertifikat und Schlüssel nur zusammen, beide bleiben unbenutzt");
    e.zertifikat.clear();
    e.schluessel.clear();
  }
  e.keepalive = static_cast<int>(a.Zahl("keepalive", e.keepalive, 5, 3600));
  e.totband = a.Dezimal("totband", e.totband, 0, 1e30);
  e.homeassistant = a.JaNein("homeassistant", e.homeassistant);
  a.UnbekannteMelden();
  // Checked only here, so the other keys are read and reported even when the broker is missing or
  // bad.
  if (!an) return std::nullopt;
  return e;
}

}  // namespace kalmo
