// The check of a channel's output format, which comes from a user file, and
// the formatting of a value with it.
#pragma once
#include <string>

namespace kalmo {

// True when fmt is literal text (with %%) around exactly one conversion
// %[flags][width][.precision]f|e|E|g|G and nothing else; width and precision
// have at most three digits each, so no format asks for a huge field.
bool AusgabeFormatSicher(const char* fmt);

// The whole text of wert in fmt, however wide the field; fmt must have passed
// AusgabeFormatSicher.
std::string AusgabeFormatieren(const char* fmt, double wert);

inline constexpr const char* STANDARD_AUSGABE = "%6.2f";

}  // namespace kalmo
