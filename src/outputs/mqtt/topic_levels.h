// Names in topics. A KKS code or a station name becomes one topic level:
// the text (code page 437) as UTF-8, with the characters that MQTT gives a
// meaning in topics (the separator '/', the wildcards '+' and '#') and blanks
// and control characters replaced by '_'. Home Assistant's discovery ids
// allow fewer characters still.
#pragma once
#include <string>
#include <string_view>

namespace kalmo {

// One topic level; "_" for an empty text.
std::string ThemaEbene(std::string_view cp437);
// An id for Home Assistant's discovery topics: ASCII letters, digits, '_'
// and '-' only.
std::string HaKennung(std::string_view cp437);

}  // namespace kalmo
