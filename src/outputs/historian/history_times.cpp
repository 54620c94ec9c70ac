/*
 * Converts between text and milliseconds since 1970, with local time on the text side.
 * HistorieZeitLesen tries the fixed words first, then an offset back from jetzt_ms, and leaves the
 * rest to Datum; LokalMs turns local calendar fields into a time for both words and dates.
 * HistorieZeitText goes the other way and adds the UTC offset.
 */
#include "outputs/historian/history_times.h"

#include <cctype>
#include <cstdio>
#include <ctime>

namespace kalmo {
namespace {

// A tm_isdst of -1 makes mktime work out itself whether summer time applies on that date.
int64_t LokalMs(struct tm tm, int ms) {
  tm.tm_isdst = -1;
  const time_t t = std::mktime(&tm);
  return static_cast<int64_t>(t) * 1000 + ms;
}

// Checks the length itself, so callers may ask beyond the end of a short text. *wert is set only
// when all n characters are digits.
bool Ziffern(const std::string& s, size_t pos, size_t n, int* wert) {
  if (pos + n > s.size()) return false;
  int v = 0;
  for (size_t i = pos; i < pos + n; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    v = v * 10 + (s[i] - '0');
  }
  *wert = v;
  return true;
}

bool Datum(const std::string& s, int64_t* ms) {
  // YYYY-MM-DD[( |T)HH:MM[:SS[.mmm]]]
  struct tm tm {};
  int j, mo, t, h = 0, mi = 0, se = 0, milli = 0;
  // The order of the tests matters: the length is checked before s[4] and s[7] are read.
  if (!Ziffern(s, 0, 4, &j) || s.size() < 10 || s[4] != '-' || !Ziffern(s, 5, 2, &mo) ||
      s[7] != '-' || !Ziffern(s, 8, 2, &t))
    return false;
  size_t p = 10;
  if (p < s.size()) {
    if ((s[p] != ' ' && s[p] != 'T') || !Ziffern(s, p + 1, 2, &h) || s.size() < p + 6 ||
        s[p + 3] != ':' || !Ziffern(s, p + 4, 2, &mi))
      return false;
    p += 6;
    if (p < s.size()) {
      if (s[p] != ':' || !Ziffern(s, p + 1, 2, &se)) return false;
      p += 3;
      if (p < s.size()) {
        if (s[p] != '.' || !Ziffern(s, p + 1, 3, &milli) || p + 4 != s.size()) return false;
      }
    }
  }
  // Second 60 is let through for leap seconds.
  if (mo < 1 || mo > 12 || t < 1 || t > 31 || h > 23 || mi > 59 || se > 60) return false;
  tm.tm_year = j - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = t;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = se;
  *ms = LokalMs(tm, milli);
  return true;
}

}  // namespace

bool HistorieZeitLesen(const std::string& text, int64_t jetzt_ms, int64_t* ms) {
  if (text == "now" || text == "jetzt") {
    *ms = jetzt_ms;
    return true;
  }
  if (text == "today" || text == "heute") {
    const time_t t = static_cast<time_t>(jetzt_ms / 1000);
    struct tm tm {};
    localtime_r(&t, &tm);
    // The offset at midnight can differ from the present one on a day the clocks change; LokalMs
    // determines it afresh.
    tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
    *ms = LokalMs(tm, 0);
    return true;
  }
  if (text.size() >= 3 && text[0] == '-') {
    int64_t n = 0;
    size_t i = 1;
    for (; i + 1 < text.size(); ++i) {
      // The limit is tested before the multiplication, so n stays below about 10^10, and even in
      // days the product fits into 64 bits. Example: "-90m" gives 90 * 60000 = 5400000 ms before
      // jetzt_ms.
      if (!std::isdigit(static_cast<unsigned char>(text[i])) || n > 1000000000) return false;
      n = n * 10 + (text[i] - '0');
    }
    int64_t einheit = 0;
    switch (text.back()) {
      case 's':
        einheit = 1000;
        break;
      case 'm':
        einheit = 60 * 1000;
        break;
      case 'h':
        einheit = 3600 * 1000;
        break;
      case 'd':
        einheit = 24 * 3600 * 1000;
        break;
      default:
        return false;
    }
    *ms = jetzt_ms - n * einheit;
    return true;
  }
  return Datum(text, ms);
}

std::string HistorieZeitText(int64_t ms) {
  int64_t s = ms / 1000;
  int milli = static_cast<int>(ms % 1000);
  // Division rounds towards zero, so times before 1970 need a step back: -1 ms gives second 0 and
  // -1 ms, which becomes second -1 and 999 ms.
  if (milli < 0) {
    milli += 1000;
    --s;
  }
  const time_t t = static_cast<time_t>(s);
  struct tm tm {};
  localtime_r(&t, &tm);
  // Offset in minutes; the remainder keeps the hours to two digits. The sign is printed separately
  // from the amount: -12600 s is -210 minutes and prints as -03:30.
  const int versatz = static_cast<int>(tm.tm_gmtoff / 60) % (100 * 60);
  const int av = versatz < 0 ? -versatz : versatz;
  char b[96];
  std::snprintf(b, sizeof b, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, milli,
                versatz < 0 ? '-' : '+', av / 60, av % 60);
  return b;
}

}  // namespace kalmo
