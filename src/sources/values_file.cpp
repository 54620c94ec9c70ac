#include "sources/values_file.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "logging/error_file.h"
#include "logging/fatal_exit.h"
#include "model/options.h"
#include "model/tables.h"
#include "platform/os/dos_path.h"
#include "platform/os/dos_text_file.h"
#include "platform/os/signals.h"
#include "platform/os/stream_read.h"

namespace kalmo {
namespace {

constexpr const char* kModul = "KALWFILE";

// Longest number text taken into a field; a longer one cannot be read.
constexpr size_t kMaxZahlLaenge = 256;
// Bytes a record may take: a stream of blanks (a FIFO fed with them) is no
// record and must not keep the reader for ever.
constexpr size_t kMaxSatzBytes = 1 << 20;

enum class Feld {
  Gelesen,  // a number was read
  Fehlt,    // the text there is no number (or none that fits the field)
  Ende,     // the file ended before the field
};

bool IstLeer(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool IstZiffer(int c) {
  return c >= '0' && c <= '9';
}

// Reads the fields of the values file from a stream the way the formatted
// input of "%d %d %f" does: white space before a number is skipped, a number
// ends at the first character that cannot continue it, and that character
// stays in the stream (one character of look-ahead, as with the stream's own
// push-back). Only decimal numbers are taken: "inf", "nan" and hexadecimal
// forms are text.
class FeldLeser {
 public:
  explicit FeldLeser(FILE* f) : f_(f) {}

  bool Ende() const { return ende_; }
  // The record took more than kMaxSatzBytes: it counts as a bad record.
  bool ZuLang() const { return satz_zu_lang_; }
  // An end request came while the reader waited for data.
  bool Abgebrochen() const { return abgebrochen_; }
  void NeuerSatz() { satz_bytes_ = 0; }

  // Whole number; *zahl is clamped to +-10^15 so that a long digit string
  // cannot overflow (every such number is out of range for both fields).
  Feld Ganzzahl(long long* zahl) {
    int c = ErstesZeichen();
    if (c == EOF) return Feld::Ende;
    bool negativ = false;
    if (c == '+' || c == '-') {
      negativ = c == '-';
      c = Naechstes();
    }
    if (!IstZiffer(c)) {
      Zurueck(c);
      return Feld::Fehlt;
    }
    constexpr long long kGrenze = 1000000000000000LL;
    long long n = 0;
    while (IstZiffer(c)) {
      if (n < kGrenze) n = n * 10 + (c - '0');
      c = Naechstes();
    }
    Zurueck(c);
    if (n > kGrenze) n = kGrenze;
    *zahl = negativ ? -n : n;
    return Feld::Gelesen;
  }

  // Decimal number: [sign] digits [. digits] [e [sign] digits], or with the
  // digits only after the point. A number beyond the float range cannot be
  // read; one too small for it becomes 0 (or the nearest subnormal).
  Feld Kommazahl(float* zahl) {
    int c = ErstesZeichen();
    if (c == EOF) return Feld::Ende;
    text_.clear();
    zu_lang_ = false;
    if (c == '+' || c == '-') {
      if (c == '-') Merken(c);
      c = Naechstes();
    }
    int mantisse = ZiffernMerken(&c);
    if (c == '.') {
      Merken(c);
      c = Naechstes();
      mantisse += ZiffernMerken(&c);
    }
    if (mantisse == 0) {
      Zurueck(c);
      return Feld::Fehlt;
    }
    if (c == 'e' || c == 'E') {
      Merken(c);
      c = Naechstes();
      if (c == '+' || c == '-') {
        Merken(c);
        c = Naechstes();
      }
      int exponent = ZiffernMerken(&c);
      // "1e" without digits: what was taken is gone, as with the stream's
      // formatted input, and the field is not read.
      if (exponent == 0) {
        Zurueck(c);
        return Feld::Fehlt;
      }
    }
    Zurueck(c);
    if (zu_lang_) return Feld::Fehlt;
    return Umwandeln(zahl) ? Feld::Gelesen : Feld::Fehlt;
  }

 private:
  // A DOS end-of-file byte ends the file as its real end does.
  int Naechstes() {
    if (ende_) return EOF;
    int c = EOF;
    if (++satz_bytes_ > kMaxSatzBytes) {
      satz_zu_lang_ = true;
    } else {
      c = platform::ZeichenHolen(f_, &abgebrochen_);
    }
    if (c == platform::DOS_DATEIENDE) c = EOF;
    if (c == EOF) ende_ = true;
    return c;
  }
  void Zurueck(int c) {
    if (c != EOF) std::ungetc(c, f_);
  }
  int ErstesZeichen() {
    int c = Naechstes();
    while (IstLeer(c)) c = Naechstes();
    return c;
  }
  // Takes the digits from *c on into the number text; *c is then the first
  // character after them. Returns how many there were.
  int ZiffernMerken(int* c) {
    int n = 0;
    for (; IstZiffer(*c); ++n) {
      Merken(*c);
      *c = Naechstes();
    }
    return n;
  }
  void Merken(int c) {
    if (text_.size() < kMaxZahlLaenge) {
      text_.push_back(static_cast<char>(c));
    } else {
      zu_lang_ = true;
    }
  }

  bool Umwandeln(float* zahl) {
    const char* anfang = text_.data();
    const char* ende = anfang + text_.size();
    float f = 0.0f;
    auto [p, ec] = std::from_chars(anfang, ende, f, std::chars_format::general);
    if (ec == std::errc() && p == ende) {
      *zahl = f;
      return true;
    }
    // Out of the float range: too large cannot be read, too small is 0 or a
    // subnormal, which the double conversion gives.
    double d = 0.0;
    auto [pd, ecd] = std::from_chars(anfang, ende, d, std::chars_format::general);
    if (ecd == std::errc() && pd == ende) {
      f = static_cast<float>(d);
      if (std::isinf(f)) return false;
      *zahl = f;
      return true;
    }
    if (Zehnerpotenz() > 0) return false;
    *zahl = text_[0] == '-' ? -0.0f : 0.0f;
    return true;
  }

  // Sign of the decimal order of magnitude of the number text (which beyond
  // the double range is all that matters): > 0 large, <= 0 small.
  long long Zehnerpotenz() const {
    constexpr long long kGrosserExponent = 1000000;
    size_t i = text_[0] == '-' ? 1 : 0;
    long long vor_komma = 0, fuehrende_nullen = 0;
    bool ziffer_gesehen = false, nach_komma = false;
    for (; i < text_.size() && text_[i] != 'e' && text_[i] != 'E'; ++i) {
      char c = text_[i];
      if (c == '.') {
        nach_komma = true;
      } else if (!ziffer_gesehen && c == '0') {
        if (nach_komma) ++fuehrende_nullen;
      } else {
        ziffer_gesehen = true;
        if (!nach_komma) ++vor_komma;
      }
    }
    long long exponent = 0;
    if (i < text_.size()) {
      bool minus = text_[i + 1] == '-';
      const char* von = text_.data() + i + (text_[i + 1] == '+' ? 2 : 1);
      auto r = std::from_chars(von, text_.data() + text_.size(), exponent);
      // An exponent beyond long long decides alone.
      if (r.ec != std::errc()) return minus ? -1 : 1;
      if (exponent > kGrosserExponent) exponent = kGrosserExponent;
      if (exponent < -kGrosserExponent) exponent = -kGrosserExponent;
    }
    return (vor_komma > 0 ? vor_komma : -fuehrende_nullen) + exponent;
  }

  FILE* f_;
  bool ende_ = false;
  bool zu_lang_ = false;
  size_t satz_bytes_ = 0;
  bool satz_zu_lang_ = false;
  bool abgebrochen_ = false;
  std::string text_;
};

// One record; fields that cannot be read keep these values.
struct Satz {
  long long kanal = 0;
  long long status = 0;
  float wert = 0.0f;
  bool vorhanden = false;  // false: the file ended before the channel number
};

Satz SatzLesen(FeldLeser& leser) {
  Satz s;
  leser.NeuerSatz();
  Feld k = leser.Ganzzahl(&s.kanal);
  if (k == Feld::Ende) return s;
  s.vorhanden = true;
  // Like "%d %d %f": the first field that is no number ends the record.
  if (k != Feld::Gelesen) return s;
  long long status = 0;
  if (leser.Ganzzahl(&status) != Feld::Gelesen) return s;
  // The status word has 16 bits; a number outside -32768..65535 does not fit
  // and counts as not read (its digits are gone all the same).
  if (status >= -32768 && status <= 65535) s.status = status;
  float wert = 0.0f;
  if (leser.Kommazahl(&wert) == Feld::Gelesen) s.wert = wert;
  return s;
}

int AlsInt(long long n) {
  if (n > INT32_MAX) return INT32_MAX;
  if (n < INT32_MIN) return INT32_MIN;
  return static_cast<int>(n);
}

const WerteFileArt kFileQuelle{kModul, false, "Kanal ungleich eingelesener Kanal !"};

}  // namespace

namespace {

[[noreturn]] void NichtGelesen(const char* file_name, const WerteFileArt& art) {
  printz(art.modul, __LINE__, "Der File %s konnte nicht gelesen werden !\n", file_name);
  ppexit(art.modul, __LINE__, PPEXIT_FILE, file_name);
}

// A record that is not the one of its position.
[[noreturn]] void Unpassend(FILE* f, const WerteFileArt& art) {
  printz(art.modul, __LINE__, "%s\n", art.kanal_ungleich);
  std::fclose(f);
  ppexit(art.modul, __LINE__, PPEXIT_ALLGEMEIN, art.kanal_ungleich);
}

}  // namespace

void WerteFileEinlesen(const char* file_name, const WerteFileArt& art) {
  FILE* f = platform::DateiOeffnen(file_name, "r");
  if (!f) NichtGelesen(file_name, art);
  if (art.alle_werte_loeschen) {
    for (int k = 0; k < MAX_KANAELE; ++k) Werte[k]->Wert = 0.0f;
  }
  const bool mit_status = (Flag & FLAG_X) != 0;
  const bool echo = (Flag & FLAG_SIM) != 0;
  platform::OhneBlockierenLesen(f);
  FeldLeser leser(f);
  for (int i = 0; i < MAX_KANAELE && !leser.Ende(); ++i) {
    Satz s = SatzLesen(leser);
    if (leser.Abgebrochen()) break;
    if (leser.ZuLang()) Unpassend(f, art);
    // A line end after the last record is no record: the channel after it
    // keeps its value and status.
    if (!s.vorhanden) break;
    WerteSatz& w = *Werte[i];
    w.Wert = s.wert;
    if (mit_status) w.Status = static_cast<uint16_t>(s.status);
    if (echo) {
      print("%2d> kanal:%2d Status:%5d gelesener Status:%5d Wert:%5.4f\n", i, AlsInt(s.kanal),
            w.Status, static_cast<int>(s.status), static_cast<double>(w.Wert));
    }
    if (s.kanal != i) Unpassend(f, art);
  }
  // A read error (a directory opened as the file, a failing device) is no
  // end of the file: it is the file that cannot be read.
  bool lesefehler = std::ferror(f) != 0;
  std::fclose(f);
  // An end request while the reader waited ends the run in order.
  if (leser.Abgebrochen()) {
    platform::EndePruefen();
    return;
  }
  if (lesefehler) NichtGelesen(file_name, art);
}

int WerteAusFileLaden(const char* file_name) {
  WerteFileEinlesen(file_name, kFileQuelle);
  return 1;
}

}  // namespace kalmo
