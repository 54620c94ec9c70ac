// Code page 437 inside, Unicode only at the glass: the conversions.
#pragma once
#include <string>
#include <string_view>

namespace kalmo::platform {

// The Unicode character of a CP437 byte as text: control bytes stay controls.
char32_t Cp437ZuUnicode(unsigned char c);
// The glyph a screen cell shows for a CP437 byte (0x01 is a smiley, 0x7F a house).
char32_t Cp437Glyphe(unsigned char c);
// The CP437 byte of a Unicode character, or -1 when code page 437 has none.
int UnicodeZuCp437(char32_t u);

std::string Cp437ZuUtf8(std::string_view text);
// The glyphs the screen shows for the bytes, as UTF-8 (control bytes as their symbols).
std::string Cp437GlyphenUtf8(std::string_view text);
// Characters without a CP437 form become '?'.
std::string Utf8ZuCp437(std::string_view text);
// For standard output: the character set of the user's locale (LC_ALL,
// LC_CTYPE, LANG), without changing the program's own locale. UTF-8 for a
// UTF-8 locale and for the plain C locale; characters that the locale's set
// lacks become '?'.
std::string Cp437ZuLocale(std::string_view text);
// The same for a named character set ("UTF-8", "ISO-8859-1", ...); an
// unknown set gets UTF-8.
std::string Cp437ZuZeichensatz(std::string_view text, const std::string& zeichensatz);

}  // namespace kalmo::platform
