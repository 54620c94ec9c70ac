// The bits of a channel's 16-bit status word.
#pragma once
#include <cstdint>

namespace kalmo {

inline constexpr uint16_t RECHENFEHLER = 0x0001;   // scaling impossible (sticky)
inline constexpr uint16_t GUT = 0x0002;            // within upg .. opg
inline constexpr uint16_t NICHTGUT = 0x0004;       // outside upg .. opg, or scaling error
inline constexpr uint16_t UNTERUIG = 0x0008;       // below uig
inline constexpr uint16_t UNTERUPG = 0x0010;       // below upg
inline constexpr uint16_t UEBEROPG = 0x0020;       // above opg
inline constexpr uint16_t UEBEROIG = 0x0040;       // above oig
inline constexpr uint16_t GEAENDERT = 0x0080;      // counts as changed in this cycle
inline constexpr uint16_t MELDUNGWAREIN = 0x0100;  // message was on before this evaluation
inline constexpr uint16_t MELDUNGEIN = 0x0200;     // message is on
inline constexpr uint16_t MELDUNGAUS = 0x0400;     // message is off
inline constexpr uint16_t MELDUNGALT = 0x2000;     // on-state of the previous cycle
inline constexpr uint16_t SIMAUF = 0x4000;         // the simulation counts upward

// What an unchanged measured value and an unchanged message keep.
inline constexpr uint16_t WIEALT = 0xFF01;
inline constexpr uint16_t BWIEALT = 0x40FF;

// Channel types.
inline constexpr int16_t TYP_UNDEFINIERT = 0;
inline constexpr int16_t TYP_MESSWERT = 1;
inline constexpr int16_t TYP_MELDUNG = 2;
inline constexpr int16_t TYP_SKALIERT = 3;

}  // namespace kalmo
