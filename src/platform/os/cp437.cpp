/*
 * Converts between CP437 bytes, Unicode, UTF-8 and the locale's character set. Two lookup tables,
 * one for each direction, are built with iconv on first use and only read afterwards. For a
 * character set other than UTF-8, a table of 256 ready strings is derived from them and kept under
 * the set's name. UTF-8 input is decoded by hand and looked up in the reverse table. What cannot
 * be converted becomes '?' instead of an error.
 */
#include "platform/os/cp437.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <array>
#include <cctype>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace kalmo::platform {
namespace {

// The glyphs the PC shows for the control bytes 0x00..0x1F.
constexpr char32_t kSteuerGlyphen[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

struct Tabellen {
  std::array<char32_t, 256> zu_unicode{};
  std::unordered_map<char32_t, unsigned char> zu_cp437;
};

const Tabellen& HoleTabellen() {
  static Tabellen t;
  static std::once_flag einmal;
  std::call_once(einmal, [] {
    for (int c = 0; c < 128; ++c) t.zu_unicode[c] = static_cast<char32_t>(c);
    iconv_t cd = iconv_open("UTF-32LE", "CP437");
    for (int c = 128; c < 256; ++c) {
      char in = static_cast<char>(c);
      unsigned char out[8] = {};
      char* pin = &in;
      char* pout = reinterpret_cast<char*>(out);
      size_t nin = 1, nout = sizeof out;
      char32_t u = U'?';
      // The named byte order keeps iconv from writing a byte order mark, so one character is
      // exactly 4 of the 8 bytes. Byte 0x80 gives C7 00 00 00, which is put together as 0x00C7.
      if (cd != reinterpret_cast<iconv_t>(-1) &&
          iconv(cd, &pin, &nin, &pout, &nout) != static_cast<size_t>(-1) && nout == 4) {
        u = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
      }
      t.zu_unicode[c] = u;
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    // Counting down lets the lowest byte win when several share a character. If iconv fails, the
    // whole upper half is '?', and 0x3F, written later, still keeps '?' for itself.
    for (int c = 255; c >= 0; --c) t.zu_cp437[t.zu_unicode[c]] = static_cast<unsigned char>(c);
    // Screen glyphs typed back in map to their bytes too.
    for (int c = 1; c < 32; ++c)
      t.zu_cp437.emplace(kSteuerGlyphen[c], static_cast<unsigned char>(c));
    // emplace leaves an existing entry alone, so these extra forms only fill gaps and cannot
    // displace a regular character.
    t.zu_cp437.emplace(0x2302, 0x7F);
    t.zu_cp437.emplace(0x00DF, 0xE1);  // sharp s is the beta cell of the PC
  });
  return t;
}

void Utf8Anhaengen(std::string& s, char32_t u) {
  if (u < 0x80) {
    s += static_cast<char>(u);
  } else if (u < 0x800) {
    s += static_cast<char>(0xC0 | (u >> 6));
    s += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    // Example: 0x2302 becomes E2 8C 82.
    s += static_cast<char>(0xE0 | (u >> 12));
    s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (u >> 18));
    s += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (u & 0x3F));
  }
}

}  // namespace

char32_t Cp437ZuUnicode(unsigned char c) {
  return HoleTabellen().zu_unicode[c];
}

char32_t Cp437Glyphe(unsigned char c) {
  if (c < 32) return kSteuerGlyphen[c];
  if (c == 0x7F) return 0x2302;
  return HoleTabellen().zu_unicode[c];
}

int UnicodeZuCp437(char32_t u) {
  const auto& m = HoleTabellen().zu_cp437;
  auto it = m.find(u);
  // The result is an int so that -1 stays distinct from byte 0xFF.
  return it == m.end() ? -1 : it->second;
}

std::string Cp437ZuUtf8(std::string_view text) {
  std::string s;
  s.reserve(text.size() * 2);
  for (unsigned char c : text) Utf8Anhaengen(s, Cp437ZuUnicode(c));
  return s;
}

std::string Cp437GlyphenUtf8(std::string_view text) {
  std::string s;
  s.reserve(text.size() * 2);
  for (unsigned char c : text) Utf8Anhaengen(s, Cp437Glyphe(c));
  return s;
}

std::string Utf8ZuCp437(std::string_view text) {
  std::string s;
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    char32_t u;
    size_t n;
    if (c < 0x80) {
      u = c, n = 1;
    } else if ((c & 0xE0) == 0xC0) {
      u = c & 0x1F, n = 2;
    } else if ((c & 0xF0) == 0xE0) {
      u = c & 0x0F, n = 3;
    } else if ((c & 0xF8) == 0xF0) {
      u = c & 0x07, n = 4;
    } else {
      // A stray continuation byte or an impossible lead byte costs one '?' and one byte.
      s += '?';
      ++i;
      continue;
    }
    if (i + n > text.size()) {
      s += '?';
      break;
    }
    bool gut = true;
    for (size_t k = 1; k < n; ++k) {
      unsigned char f = static_cast<unsigned char>(text[i + k]);
      if ((f & 0xC0) != 0x80) gut = false;
      // Each following byte adds six bits: C3 9F starts with 3 and gives 3 * 64 + 0x1F = 0xDF.
      u = (u << 6) | (f & 0x3F);
    }
    if (!gut) {
      s += '?';
      // Only the lead byte is skipped, so the byte that broke the sequence is read afresh: C3 41
      // gives '?' and then 'A'.
      ++i;
      continue;
    }
    int b = UnicodeZuCp437(u);
    s += b < 0 ? '?' : static_cast<char>(b);
    i += n;
  }
  return s;
}

namespace {

// The locale's character set as the C library names it ("UTF-8",
// "ISO-8859-1", "ANSI_X3.4-1968" for the C locale).
std::string LocaleZeichensatz() {
  locale_t l = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (!l) return "UTF-8";
  // The name belongs to the locale object, so it is copied before that is freed.
  std::string name = ::nl_langinfo_l(CODESET, l);
  ::freelocale(l);
  return name;
}

bool IstUtf8(const std::string& name) {
  // Case, '-' and '_' are dropped before comparing: "utf-8" becomes "UTF8" and "ANSI_X3.4-1968"
  // becomes "ANSIX3.41968".
  std::string n;
  for (char c : name)
    if (c != '-' && c != '_') n += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A C locale (a service, a CI log) gets UTF-8 too: it is what every modern
  // terminal and log reader shows.
  return n.empty() || n == "UTF8" || n == "ANSIX3.41968" || n == "ASCII" || n == "POSIX";
}

// The 256 bytes in the target set, built once per set.
std::array<std::string, 256> ZeichensatzTabelle(const std::string& name) {
  std::array<std::string, 256> t;
  iconv_t cd = ::iconv_open(name.c_str(), "UTF-8");
  for (int c = 0; c < 256; ++c) {
    std::string utf8;
    Utf8Anhaengen(utf8, Cp437ZuUnicode(static_cast<unsigned char>(c)));
    if (cd == reinterpret_cast<iconv_t>(-1)) {
      // Without a converter for this name the entry stays UTF-8.
      t[c] = utf8;
      continue;
    }
    char* pin = utf8.data();
    size_t nin = utf8.size();
    char out[8];
    char* pout = out;
    size_t nout = sizeof out;
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // A character may take several bytes in the target set, so the length comes from how far pout
    // has moved.
    if (::iconv(cd, &pin, &nin, &pout, &nout) == static_cast<size_t>(-1) || nin != 0) {
      t[c] = "?";
    } else {
      t[c].assign(out, static_cast<size_t>(pout - out));
    }
  }
  if (cd != reinterpret_cast<iconv_t>(-1)) ::iconv_close(cd);
  return t;
}

}  // namespace

std::string Cp437ZuZeichensatz(std::string_view text, const std::string& zeichensatz) {
  if (IstUtf8(zeichensatz)) return Cp437ZuUtf8(text);
  static std::mutex sperre;
  static std::unordered_map<std::string, std::array<std::string, 256>> tabellen;
  // Held until the text is converted, because another thread's insert could rehash the map and
  // invalidate the iterator.
  std::lock_guard<std::mutex> halten(sperre);
  auto it = tabellen.find(zeichensatz);
  if (it == tabellen.end())
    it = tabellen.emplace(zeichensatz, ZeichensatzTabelle(zeichensatz)).first;
  std::string s;
  s.reserve(text.size());
  for (unsigned char c : text) s += it->second[c];
  return s;
}

std::string Cp437ZuLocale(std::string_view text) {
  // Determined once, at the first call; later changes to the environment have no effect.
  static const std::string zeichensatz = LocaleZeichensatz();
  return Cp437ZuZeichensatz(text, zeichensatz);
}

}  // namespace kalmo::platform
