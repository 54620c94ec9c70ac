// The ids of the menu items whose check marks hold the system's switches:
// the menu toolkit's marks are the settings store that every subsystem reads.
#pragma once
#include <cstdint>

namespace kalmo {

// Display switches.
inline constexpr uint16_t MARKE_KANAELE = 201;
inline constexpr uint16_t MARKE_ZEIT = 202;
inline constexpr uint16_t MARKE_INFOZEILE = 203;
inline constexpr uint16_t MARKE_NAME = 206;
inline constexpr uint16_t MARKE_TEXT = 207;
inline constexpr uint16_t MARKE_EINHEIT = 208;
inline constexpr uint16_t MARKE_ALLE = 209;
inline constexpr uint16_t MARKE_ENDE = 210;
// File outputs.
inline constexpr uint16_t MARKE_ARCHIV = 301;
inline constexpr uint16_t MARKE_PROTOKOLL = 302;
inline constexpr uint16_t MARKE_ABLAUF = 303;
// Data sources.
inline constexpr uint16_t MARKE_SIMULATION = 401;
inline constexpr uint16_t MARKE_PIEZO = 402;
inline constexpr uint16_t MARKE_CONRAD = 403;
inline constexpr uint16_t MARKE_WERTE_FILE = 404;
inline constexpr uint16_t MARKE_PROGRAMM = 405;
inline constexpr uint16_t MARKE_SIMATIC = 406;
inline constexpr uint16_t MARKE_ANDERE = 407;
// Help and diagnostics.
inline constexpr uint16_t MARKE_HILFE = 31001;
inline constexpr uint16_t MARKE_KOORDINATEN = 31002;
inline constexpr uint16_t MARKE_TASTEN = 31003;
inline constexpr uint16_t MARKE_FARBPALETTE = 31004;
inline constexpr uint16_t MARKE_SPEICHER_TEST = 31006;
inline constexpr uint16_t MARKE_SPEICHER_FILE = 31007;
inline constexpr uint16_t MARKE_ARCHIV_TEST = 31010;

}  // namespace kalmo
