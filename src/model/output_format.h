// The check of a channel's output format, which comes from a user file.
#pragma once

namespace kalmo {

// True when fmt is literal text (with %%) around exactly one conversion
// %[flags][width][.precision]f|e|E|g|G and nothing else.
bool AusgabeFormatSicher(const char* fmt);

inline constexpr const char* STANDARD_AUSGABE = "%6.2f";

}  // namespace kalmo
