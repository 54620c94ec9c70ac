/*
 * Maps names to topic levels and discovery ids by replacing single bytes, never dropping any, so
 * different names can end up alike.
 */
#include "outputs/mqtt/topic_levels.h"

#include "platform/os/cp437.h"

namespace kalmo {

std::string ThemaEbene(std::string_view cp437) {
  std::string ebene = platform::Cp437ZuUtf8(cp437);
  for (char& c : ebene) {
    const auto b = static_cast<unsigned char>(c);
    // All of these are ASCII, so no multi-byte UTF-8 character is cut.
    if (b <= 0x20 || b == 0x7F || c == '/' || c == '+' || c == '#') c = '_';
  }
  return ebene.empty() ? "_" : ebene;
}

std::string HaKennung(std::string_view cp437) {
  std::string kennung(cp437);
  for (char& c : kennung) {
    const bool erlaubt = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!erlaubt) c = '_';
  }
  return kennung.empty() ? "_" : kennung;
}

}  // namespace kalmo
