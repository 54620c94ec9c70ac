/*
 * Asks a recorder on a serial port for its measurements once per cycle and puts them into the
 * channel table. DatenVomPiezoInit allocates three shared buffers and lets InitCom hand two of
 * them to the serial driver; DatenVomPiezo then sends the request, has Lesen collect the reply in
 * gelesen, and passes that text to PiezoAntwortAuswerten, which touches no shared state and
 * returns values and log lines. DatenVomPiezoReset undoes the set-up and is also registered as an
 * end step, so the port is released when the run ends early.
 */
#include "sources/piezograph.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "logging/error_file.h"
#include "logging/fatal_exit.h"
#include "model/settings.h"
#include "model/tables.h"
#include "platform/devices/serial_device.h"
#include "platform/os/clock.h"
#include "platform/os/memory.h"
#include "serial/port_operations.h"

namespace kalmo {
namespace {

constexpr const char* kModul = "KALPIEZO";
constexpr const char* kSpeicherText = "die V24 bzw. den Piezo";
// Counts everything between the number and the line end, blanks included. A longer unit is only
// logged; the value is kept.
constexpr size_t kEinheitMax = 14;

// The loss of the device is logged once per set-up.
bool verlust_gemeldet = false;

bool Ziffer(char c) {
  return c >= '0' && c <= '9';
}

// An integer at pos (optional minus, digits); saturates far beyond any
// channel number. *ende is the first character behind it.
long long GanzeZahl(const std::string& t, size_t pos, size_t* ende) {
  bool negativ = t[pos] == '-';
  size_t i = negativ ? pos + 1 : pos;
  long long z = 0;
  for (; i < t.size() && Ziffer(t[i]); ++i) {
    // Further digits are passed over but no longer added, so z stays below 10^10: "12345678901234"
    // gives 1234567890, and *ende still lies behind the last digit.
    if (z < 1000000000LL) z = z * 10 + (t[i] - '0');
  }
  *ende = i;
  return negativ ? -z : z;
}

// A decimal number at pos: sign, digits, point, digits, exponent. No digit
// at all reads as 0 and consumes the sign. *ende is the first character
// behind it.
double Zahl(const std::string& t, size_t pos, size_t* ende) {
  size_t i = pos;
  bool negativ = false;
  if (t[i] == '+' || t[i] == '-') negativ = t[i++] == '-';
  size_t anfang = i;
  size_t ziffern = 0;
  for (; i < t.size() && Ziffer(t[i]); ++i) ++ziffern;
  if (i < t.size() && t[i] == '.') {
    for (++i; i < t.size() && Ziffer(t[i]); ++i) ++ziffern;
  }
  if (ziffern == 0) {
    *ende = anfang;
    return 0.0;
  }
  bool kleiner_exponent = false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    // The exponent is tried with a second index, so an 'e' without digits stays part of the unit:
    // "1.5eV" reads as 1.5 and leaves "eV".
    size_t j = i + 1;
    bool exp_negativ = false;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) exp_negativ = t[j++] == '-';
    if (j < t.size() && Ziffer(t[j])) {
      while (j < t.size() && Ziffer(t[j])) ++j;
      i = j;
      kleiner_exponent = exp_negativ;
    }
  }
  *ende = i;
  double wert = 0.0;
  // from_chars accepts no plus sign, so the text starts behind the sign, which is applied at the
  // return.
  auto [p, fehler] = std::from_chars(t.data() + anfang, t.data() + i, wert);
  (void)p;
  // On a range error from_chars leaves wert unchanged, so the exponent's sign decides: "1e999"
  // becomes infinity, "1e-999" becomes 0.
  if (fehler == std::errc::result_out_of_range) {
    wert = kleiner_exponent ? 0.0 : std::numeric_limits<double>::infinity();
  }
  return negativ ? -wert : wert;
}

// Converting a double beyond the float range is undefined in C++, so such values are mapped to
// infinity before the cast.
float AlsFloat(double d) {
  if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (d < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}

// The format must take an unsigned long and then a long: the free memory in bytes, and the same in
// kB. 1048576 bytes print as $00100000 (1024 kB).
void SpeicherFehlt(const char* format) {
  uint64_t frei = platform::FreierSpeicher();
  printz(kModul, __LINE__, format, static_cast<unsigned long>(frei), static_cast<long>(frei >> 10));
}

// Clearing the pointer lets a second reset pass without a double release, and lets
// PiezoEingerichtet report the source as not set up.
template <typename T>
void Freigeben(T*& p) {
  if (p) platform::Freigeben(p);
  p = nullptr;
}

}  // namespace

// The reply as zero-terminated text. DatenVomPiezo also takes a null pointer here as the sign that
// the source is not set up.
char* gelesen = nullptr;
uint8_t* buf_out = nullptr;
uint8_t* buf_in = nullptr;

PiezoAntwort PiezoAntwortAuswerten(std::string_view antwort) {
  PiezoAntwort a;
  if (size_t null = antwort.find('\0'); null != std::string_view::npos) {
    antwort = antwort.substr(0, null);
  }
  std::string t(antwort);
  for (size_t i = 0; i < t.size(); ++i) {
    // A record of dashes such as "#3 ---" becomes "#3 000" and so yields 0.0 without a message.
    // Every minus left after this loop has a digit behind it, which GanzeZahl relies on.
    if (t[i] == '-' && !(i + 1 < t.size() && Ziffer(t[i + 1]))) t[i] = '0';
  }

  size_t pos = std::string::npos;
  int rauten = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '#' && ++rauten == 4) {
      pos = i;
      break;
    }
  }
  if (pos == std::string::npos) {
    a.meldungen.emplace_back("kein # vorhanden\n");
    return a;
  }

  // The position k, not the channel number in the text, decides where a value goes. If the third
  // record says channel 5, 'Kanal zu groß' is logged and the value still lands in wert[3].
  for (int k = 1; pos < t.size() && k <= PIEZO_SAETZE; ++k) {
    size_t kanal_pos = t.find_first_of("-0123456789", pos);
    if (kanal_pos == std::string::npos) break;
    size_t kanal_ende;
    long long kanal = GanzeZahl(t, kanal_pos, &kanal_ende);
    if (kanal > k) a.meldungen.emplace_back(" 'Kanal zu groß'\n");
    if (kanal < k) a.meldungen.emplace_back(" 'Kanal zu klein'\n");

    size_t wert_pos = t.find_first_of("+-0123456789", kanal_ende);
    if (wert_pos == std::string::npos) break;
    size_t wert_ende;
    double wert = Zahl(t, wert_pos, &wert_ende);
    // A zero needs no checks, because wert[k] is 0.0 from the start.
    if (wert != 0.0) {
      bool ziffer = false;
      for (size_t i = wert_pos; i < wert_pos + 3 && i < t.size(); ++i) ziffer |= Ziffer(t[i]);
      // The number must follow a blank: "#3 12.5V" is accepted, while "#3:12.5V" is logged as
      // wrong and leaves 0.0.
      bool blank = t[wert_pos - 1] == ' ';  // wert_pos lies behind the record's '#'
      if (ziffer && blank) {
        a.wert[k] = AlsFloat(wert);
      } else {
        a.meldungen.emplace_back("Der Meßwert vom Piezo ist falsch\n");
      }
    }

    size_t einheit_ende = t.find('\n', wert_ende);
    if (einheit_ende == std::string::npos) einheit_ende = t.size();
    if (einheit_ende - wert_ende > kEinheitMax) {
      a.meldungen.emplace_back("Die Einheit vom Piezo ist zu lang; X > 14\n");
    }
    // The search begins at the line end, so a '#' within the unit does not start a record. When
    // none follows, pos is npos and the loop ends.
    pos = t.find('#', einheit_ende);
  }
  return a;
}

void DatenVomPiezoInit() {
  // Set up anew from a clean state: the buffers of the last set-up are
  // released and the port removed first.
  if (PiezoEingerichtet()) DatenVomPiezoReset();
  // Start-up has registered the release already; a set-up without start-up
  // (a tool, a test) registers it here.
  PiezoEndeAnmelden();

  gelesen = static_cast<char*>(platform::Belegen(PIEZO_PUFFER));
  buf_out = static_cast<uint8_t*>(platform::Belegen(PIEZO_AUS_PUFFER));
  buf_in = static_cast<uint8_t*>(platform::Belegen(PIEZO_PUFFER));
  if (!gelesen)
    SpeicherFehlt("Es ist nicht genug Speicher für '*gelesen' vorhanden $%08lx (%ld kB) \n");
  if (!buf_out)
    SpeicherFehlt("Es ist nicht genug Speicher für '*buf_out' vorhanden $%08lx (%ld kB) \n");
  if (!buf_in)
    SpeicherFehlt("Es ist nicht genug Speicher für '*buf_in' vorhanden $%08lx (%ld kB) \n");
  // Tested only after all three allocations, so that each missing buffer has its own log line
  // before the run ends.
  if (!gelesen || !buf_out || !buf_in) ppexit(kModul, __LINE__, PPEXIT_SPEICHER, kSpeicherText);

  std::memset(gelesen, 0, PIEZO_PUFFER);
  verlust_gemeldet = false;
  InitCom(PIEZO_PORT);
}

// Needs buf_out and buf_in allocated, since it hands them to the driver. Success is 1 from
// init_port, while init_handl and init_buffer_out report failure as 0; each failure ends the run.
void InitCom(int port) {
  if (init_port(port, baudrate, static_cast<char>(paritaet), datenbits, stopbits) != 1) {
    if (int fehler = port_open_error(port)) {
      printz(kModul, __LINE__, "Das Gerät '%s' für COM%d kann nicht geöffnet werden: %s\n",
             port_device_name(port), port, platform::SystemFehlerText(fehler).c_str());
    }
    printz(kModul, __LINE__, "Fehler bei: init_port()\n");
    ppexit(kModul, __LINE__, PPEXIT_ALLGEMEIN, "Fehler bei: init_port()");
  }
  set_port_bufout(port, buf_out, PIEZO_AUS_PUFFER);
  set_port_bufin(port, buf_in, PIEZO_PUFFER);
  if (init_handl(port) == 0) {
    printz(kModul, __LINE__, "Fehler bei: Inithandl()\n");
    ppexit(kModul, __LINE__, PPEXIT_ALLGEMEIN, "Fehler bei: Inithandl()");
  }
  if (init_buffer_out(port) == 0) {
    printz(kModul, __LINE__, "Fehler bei: InitBuf()\n");
    ppexit(kModul, __LINE__, PPEXIT_ALLGEMEIN, "Fehler bei: InitBuf()");
  }
}

void DatenVomPiezo() {
  if (!gelesen) return;  // not set up
  static const char kStart[] = "START EIN\n\r";
  static const char kMesse[] = "MESSE?\n\r";
  // The length leaves out the terminating zero of the string, so 11 characters are sent here and 8
  // for the second command.
  putsi_com(PIEZO_PORT, reinterpret_cast<const uint8_t*>(kStart), sizeof kStart - 1);
  platform::delay(100);
  putsi_com(PIEZO_PORT, reinterpret_cast<const uint8_t*>(kMesse), sizeof kMesse - 1);
  platform::delay(1000);

  if (int fehler = port_lost(PIEZO_PORT); fehler && !verlust_gemeldet) {
    printz(kModul, __LINE__, "Das Gerät '%s' des Piezos ist nicht mehr erreichbar: %s\n",
           port_device_name(PIEZO_PORT), platform::SystemFehlerText(fehler).c_str());
    verlust_gemeldet = true;
  }

  Lesen(PIEZO_PORT);
  // An empty reply leaves the channels with their last values. A reply that has text but no fourth
  // '#' is different: it sets all 31 channels to 0.0.
  if (gelesen[0] == '\0') {
    printz(kModul, __LINE__, "Die Daten vom Piezo wurden nicht korrekt gelesen !\n");
    return;
  }
  PiezoAntwort a = PiezoAntwortAuswerten(std::string_view(gelesen, std::strlen(gelesen)));
  for (const std::string& m : a.meldungen) printz(kModul, __LINE__, "%s", m.c_str());
  // Record 32 is parsed and checked but not stored, and Werte[0] is not touched.
  for (int k = 1; k <= PIEZO_KANAELE; ++k) Werte[k]->Wert = a.wert[k];
}

void Lesen(int port) {
  gelesen[0] = '\0';
  int wartend = check_port_hw(port);
  // The first ask counts as attempt 1, so a lasting line error gives 16 asks and 16 log lines,
  // then returns with gelesen empty.
  for (int versuch = 1; wartend < 0; ++versuch) {
    printz(kModul, __LINE__, "Schnittstellenfehler in Lese()\n");
    if (versuch >= PIEZO_LESE_VERSUCHE) return;
    wartend = check_port_hw(port);
  }
  if (wartend == 0) return;

  uint8_t zwischen[PIEZO_PUFFER];
  int laenge = 0;
  int n;
  // Reading goes on after gelesen is full, so that the rest of an overlong reply is not left
  // waiting for the next cycle.
  while ((n = gets_com(zwischen, PIEZO_PUFFER, port)) > 0) {
    for (int i = 0; i < n && laenge < PIEZO_MAX_ANTWORT; ++i) {
      // A zero byte would end the text early for strlen, so it is stored as a line end, which also
      // closes a unit.
      gelesen[laenge++] = zwischen[i] ? static_cast<char>(zwischen[i]) : '\n';
    }
  }
  gelesen[laenge] = '\0';
}

void DatenVomPiezoReset() {
  // The port goes first because the driver was given buf_in and buf_out.
  reset_port(PIEZO_PORT);
  Freigeben(gelesen);
  Freigeben(buf_in);
  Freigeben(buf_out);
}

bool PiezoEingerichtet() {
  return gelesen || buf_in || buf_out;
}

void PiezoEndeAnmelden() {
  EndeSchrittAnmelden(EndeStufe::Geraete, "Piezograph", [] {
    if (PiezoEingerichtet()) DatenVomPiezoReset();
  });
}

}  // namespace kalmo
