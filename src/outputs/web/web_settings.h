// The settings of the browser view, section [Web] of Kalmo.ini: the address
// to listen on (off without it), the TLS files, the token's file and the
// limits that keep many or slow viewers from costing the cycle anything.
#pragma once
#include <string>

#include "outputs/common/ini_settings.h"

namespace kalmo {

struct WebEinstellungen {
  bool an = false;
  std::string host;                    // without brackets for IPv6
  int port = 0;                        // 0: any free port (tests)
  std::string zertifikat, schluessel;  // both set: HTTPS
  std::string token;                   // empty: only loopback clients
  int zuschauer = 120;                 // live viewers at once
  int zeitlimit_s = 10;                // read and write time-out of a connection
  std::string historie_datei;          // the historian's file, read-only
};

// "127.0.0.1:8080", "[::1]:8080", "0.0.0.0:8080", "localhost:0"; false for
// anything else.
bool AdresseZerlegen(const std::string& adresse, std::string* host, int* port);

// Reads [Web]; a token file that cannot be read, or only one of the two TLS
// files, leaves the view off (one log line each, never the secret).
WebEinstellungen WebEinstellungenLesen(const IniDatei& ini);

}  // namespace kalmo
