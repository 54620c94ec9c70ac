/*
 * Checks how the [Web] section of the ini file becomes the settings of the browser view. Addresses
 * are split directly from strings, while the other tests write an ini file into the fresh
 * directory, read it back and look at the result. What cannot be used must leave the view off and
 * a line in the error log, so those tests open the log before they read the settings.
 */
#include "outputs/web/web_settings.h"

#include <gtest/gtest.h>

#include "../../support/log_fixture.h"

namespace kalmo {
namespace {

TEST(WebSettings, AddressesWithHostAndPort) {
  struct Fall {
    const char* adresse;
    bool gut;
    const char* host;
    int port;
  };
  // An IPv6 host needs brackets, since in "::1:8080" the port cannot be told from the address.
  // Port 0 is accepted; 65536 is one more than a port can hold.
  const Fall faelle[] = {
      {"127.0.0.1:8080", true, "127.0.0.1", 8080},
      {"0.0.0.0:80", true, "0.0.0.0", 80},
      {"[::1]:8443", true, "::1", 8443},
      {"localhost:0", true, "localhost", 0},
      {"127.0.0.1", false, "", 0},
      {":8080", false, "", 0},
      {"::1:8080", false, "", 0},
      {"127.0.0.1:65536", false, "", 0},
      {"127.0.0.1:80a", false, "", 0},
      {"127.0.0.1:", false, "", 0},
      {"[::1]8080", false, "", 0},
      {"a/b:80", false, "", 0},
  };
  for (const Fall& f : faelle) {
    std::string host;
    // On a refused address only the return value is checked, so nothing may be concluded about
    // what host and port then hold.
    int port = -1;
    EXPECT_EQ(AdresseZerlegen(f.adresse, &host, &port), f.gut) << f.adresse;
    if (f.gut) {
      EXPECT_EQ(host, f.host) << f.adresse;
      EXPECT_EQ(port, f.port) << f.adresse;
    }
  }
}

class WebSettingsFile : public testhilfe::ImTempVerzeichnis {
 protected:
  // The file is written as KALMO.INI and asked for as Kalmo.ini, so the lookup must not depend on
  // upper and lower case.
  WebEinstellungen Lesen(const std::string& ini) {
    dir_.Schreiben("KALMO.INI", ini);
    IniDatei d;
    EXPECT_TRUE(d.Lesen("Kalmo.ini"));
    return WebEinstellungenLesen(d);
  }
};

TEST_F(WebSettingsFile, OffWithoutAnAddressOnWithOne) {
  FehlerFileOeffnen();
  EXPECT_FALSE(Lesen("[Web]\nzuschauer=5\n").an);
  WebEinstellungen e = Lesen("[Web]\nadresse=127.0.0.1:9000\nzuschauer=5\n");
  EXPECT_TRUE(e.an);
  EXPECT_EQ(e.port, 9000);
  EXPECT_EQ(e.zuschauer, 5);
  EXPECT_TRUE(e.token.empty());
}

TEST_F(WebSettingsFile, TheTokenIsReadFromItsFileAndNeverLogged) {
  FehlerFileOeffnen();
  dir_.Schreiben("token.txt", "  s3hr-geheim \n");
  // The unknown key carries the same value as the token. The log must name the key but leave out
  // its value, or a token entered under a mistyped key would end up there.
  WebEinstellungen e =
      Lesen("[Web]\nadresse=127.0.0.1:9000\ntoken_datei=token.txt\nunbekannt=s3hr-geheim\n");
  EXPECT_TRUE(e.an);
  // The blanks and the line feed around the token in its file are not part of it.
  EXPECT_EQ(e.token, "s3hr-geheim");
  const std::string log = FehlerFileLesen();
  EXPECT_NE(log.find("unbekannt"), std::string::npos) << log;
  EXPECT_EQ(log.find("s3hr-geheim"), std::string::npos) << log;
}

TEST_F(WebSettingsFile, WhatCannotBeUsedLeavesTheViewOff) {
  FehlerFileOeffnen();
  const char* faelle[] = {
      "[Web]\nadresse=127.0.0.1:9000\ntoken_datei=fehlt.txt\n",
      "[Web]\nadresse=127.0.0.1:9000\nzertifikat=c.pem\n",
      "[Web]\nadresse=kein-port\n",
  };
  // The three runs write to one log, which is searched afterwards for the reason of each:
  // unreadable token file, certificate without its key, address without a port.
  for (const char* ini : faelle) EXPECT_FALSE(Lesen(ini).an) << ini;
  const std::string log = FehlerFileLesen();
  EXPECT_NE(log.find("token_datei ist nicht lesbar"), std::string::npos) << log;
  EXPECT_NE(log.find("nur zusammen"), std::string::npos) << log;
  EXPECT_NE(log.find("adresse"), std::string::npos) << log;
}

}  // namespace
}  // namespace kalmo
