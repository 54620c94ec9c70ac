/*
 * Checks who may use the web view, from the parts up to the whole: whether a peer address is
 * loopback, whether two tokens are equal, which token a request carries, and the decision drawn
 * from these. Each test but the token comparison walks a table of cases and prints the failing
 * input.
 */
#include "outputs/web/web_access.h"

#include <gtest/gtest.h>

namespace kalmo {
namespace {

TEST(WebAccess, OnlyLoopbackPeersCountAsLocal) {
  struct Fall {
    const char* adresse;
    bool lokal;
  };
  const Fall faelle[] = {
      {"127.0.0.1", true},   {"127.8.9.10", true},
      {"::1", true},         {"::ffff:127.0.0.1", true},
      {"10.0.0.1", false},   {"192.168.1.20", false},
      {"128.0.0.1", false},  {"::ffff:10.0.0.1", false},
      {"fe80::1", false},    {"0.0.0.0", false},
      {"", false},           {"localhost", false},
      {"127.0.0.1 ", false}, {"::2", false},
  };
  for (const Fall& f : faelle) EXPECT_EQ(IstLoopback(f.adresse), f.lokal) << f.adresse;
}

TEST(WebAccess, TheTokenMustMatchExactly) {
  EXPECT_TRUE(TokenGleich("geheim", "geheim"));
  // Covers a missing end, an added end, another case and a wrong first letter.
  for (const char* falsch : {"", "geheim ", "gehei", "Geheim", "geheimX", "xeheim"})
    EXPECT_FALSE(TokenGleich("geheim", falsch)) << falsch;
  // No token configured matches nothing, not even an empty one.
  EXPECT_FALSE(TokenGleich("", ""));
}

TEST(WebAccess, TheTokenComesFromTheBearerHeaderOrTheCookie) {
  struct Fall {
    const char* authorization;
    const char* cookie;
    const char* token;
  };
  // Hex keeps the token's semicolon from ending the cookie's value early.
  const std::string hex = HexKodieren("a;b c");
  const std::string cookie = "x=1; kalmo_token=" + hex + "; y=2";
  // The header wins when both carry a token. The last row has valid hex, so only the cookie's name
  // rules it out.
  const Fall faelle[] = {
      {"Bearer abc", "", "abc"},      {"bearer   abc  ", "", "abc"},
      {"Basic abc", "", ""},          {"Bearer", "", ""},
      {"", cookie.c_str(), "a;b c"},  {"Bearer vorrang", cookie.c_str(), "vorrang"},
      {"", "kalmo_token=zz", ""},   // no hex: matches nothing
      {"", "kalmo_token=abc", ""},  // odd length
      {"", "anderes_token=6162", ""},
  };
  for (const Fall& f : faelle)
    EXPECT_EQ(TokenDerAnfrage(f.authorization, f.cookie), f.token)
        << f.authorization << " | " << f.cookie;
}

TEST(WebAccess, TheDecisionByTokenAndPeer) {
  struct Fall {
    const char* token;
    const char* peer;
    const char* authorization;
    Zugang zugang;
  };
  // With no token configured the peer's address alone decides, and a sent token changes nothing.
  // With one configured, the address no longer helps.
  const Fall faelle[] = {
      {"", "127.0.0.1", "", Zugang::Erlaubt},
      {"", "::1", "", Zugang::Erlaubt},
      {"", "192.168.0.7", "", Zugang::NurLoopback},
      {"", "192.168.0.7", "Bearer irgendwas", Zugang::NurLoopback},
      {"t0k", "192.168.0.7", "Bearer t0k", Zugang::Erlaubt},
      {"t0k", "127.0.0.1", "", Zugang::OhneToken},  // a token binds loopback too
      {"t0k", "127.0.0.1", "Bearer t0K", Zugang::OhneToken},
  };
  for (const Fall& f : faelle)
    EXPECT_EQ(ZugangPruefen(f.token, f.peer, f.authorization, ""), f.zugang)
        << f.token << " " << f.peer << " " << f.authorization;
}

}  // namespace
}  // namespace kalmo
