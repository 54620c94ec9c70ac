/*
 * Decides whether a web request may be served. ZugangPruefen is the gate: without a configured
 * token the client's address decides; with one, only the token found by TokenDerAnfrage counts, so
 * a loopback client must send it too. The token arrives either as plain text in a Bearer header or
 * in a cookie as hex, the form HexKodieren makes and HexDekodieren reads back.
 */
#include "outputs/web/web_access.h"

#include <arpa/inet.h>

#include <cstring>

namespace kalmo {

bool IstLoopback(std::string_view adresse) {
  const std::string a(adresse);
  in_addr v4{};
  // After ntohl the first octet is on top, so every IPv4 address beginning with 127 matches.
  if (inet_pton(AF_INET, a.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, a.c_str(), &v6) != 1) return false;
  if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
  // An IPv4 client on an IPv6 socket appears as a mapped address, whose bytes 12 to 15 hold the
  // IPv4 one.
  return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

bool TokenGleich(std::string_view erwartet, std::string_view gegeben) {
  // Every byte of the expected token is compared, whatever the given length.
  unsigned char unterschied = erwartet.size() == gegeben.size() ? 0 : 1;
  for (size_t i = 0; i < erwartet.size(); ++i) {
    // A missing byte counts as 0; the differing length has already set unterschied, and nothing
    // clears it.
    const unsigned char g = i < gegeben.size() ? static_cast<unsigned char>(gegeben[i]) : 0;
    unterschied |= static_cast<unsigned char>(erwartet[i]) ^ g;
  }
  return !erwartet.empty() && unterschied == 0;
}

namespace {
std::string_view Getrimmt(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}
int HexZiffer(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Bad digits give an empty token, which matches nothing.
std::string HexDekodieren(std::string_view hex) {
  std::string aus;
  if (hex.size() % 2) return aus;
  for (size_t i = 0; i < hex.size(); i += 2) {
    int h = HexZiffer(hex[i]), l = HexZiffer(hex[i + 1]);
    if (h < 0 || l < 0) return "";
    aus += static_cast<char>(h * 16 + l);
  }
  return aus;
}
}  // namespace

// Hex digits contain no semicolon or blank that would end the cookie's value early.
std::string HexKodieren(std::string_view text) {
  static const char ziffern[] = "0123456789abcdef";
  std::string aus;
  for (unsigned char c : text) {
    aus += ziffern[c >> 4];
    aus += ziffern[c & 15];
  }
  return aus;
}

std::string TokenDerAnfrage(std::string_view authorization, std::string_view cookie) {
  std::string_view a = Getrimmt(authorization);
  // The size test comes first because strncasecmp may read seven bytes and the view has no ending
  // zero. A Bearer header wins: the cookie is then not looked at, even if the token is wrong.
  if (a.size() > 7 && strncasecmp(a.data(), "Bearer ", 7) == 0)
    return std::string(Getrimmt(a.substr(7)));
  const std::string name = std::string(kTokenCookie) + "=";
  while (!cookie.empty()) {
    size_t ende = cookie.find(';');
    std::string_view teil = Getrimmt(cookie.substr(0, ende));
    if (teil.substr(0, name.size()) == name) return HexDekodieren(teil.substr(name.size()));
    if (ende == std::string_view::npos) break;
    cookie.remove_prefix(ende + 1);
  }
  return "";
}

Zugang ZugangPruefen(std::string_view token, std::string_view client_adresse,
                     std::string_view authorization, std::string_view cookie) {
  if (token.empty()) return IstLoopback(client_adresse) ? Zugang::Erlaubt : Zugang::NurLoopback;
  return TokenGleich(token, TokenDerAnfrage(authorization, cookie)) ? Zugang::Erlaubt
                                                                    : Zugang::OhneToken;
}

}  // namespace kalmo
