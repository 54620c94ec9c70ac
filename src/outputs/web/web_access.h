// Who may see the view. With a token every request must bring it, as a
// bearer header or as the cookie /anmelden sets; the comparison takes the
// same time wherever the first difference lies. Without a token only clients
// on the loopback interface are served.
#pragma once
#include <string>
#include <string_view>

namespace kalmo {

enum class Zugang {
  Erlaubt,
  OhneToken,   // 401: the token is missing or wrong
  NurLoopback  // 403: no token configured and the client is not local
};

inline constexpr const char* kTokenCookie = "kalmo_token";

// 127.0.0.0/8, ::1 and IPv4-mapped 127.x addresses.
bool IstLoopback(std::string_view adresse);
// Constant time in the length of the expected token.
bool TokenGleich(std::string_view erwartet, std::string_view gegeben);
// The cookie carries the token hex-coded: any byte of it fits a cookie.
std::string HexKodieren(std::string_view text);
// The token of a request: "Authorization: Bearer X", else the cookie.
std::string TokenDerAnfrage(std::string_view authorization, std::string_view cookie);

Zugang ZugangPruefen(std::string_view token, std::string_view client_adresse,
                     std::string_view authorization, std::string_view cookie);

}  // namespace kalmo
