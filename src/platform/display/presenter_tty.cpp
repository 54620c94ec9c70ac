// The presenter in a terminal through ncursesw: the text screen cell by cell
// in colour with the CP437 glyphs as Unicode, the graphics screen shrunk to
// half-block characters (two pixels a cell) in the 16 VGA colours. Keys and
// the terminal's mouse reports are read from standard input and decoded to
// PC codes. A terminal smaller than 80x25 shows a message until it is large
// enough again.
#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <ncursesw/curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "platform/display/input_events.h"
#include "platform/display/presenter.h"
#include "platform/display/screen_image.h"
#include "platform/display/terminal_keys.h"
#include "platform/display/text_screen.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/os/cp437.h"

namespace kalmo::platform {
namespace {

constexpr const char* kMausAn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr const char* kMausAus = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
// How long the rest of an escape sequence may take to arrive.
constexpr int kSequenzRestMs = 25;

volatile std::sig_atomic_t groesse_geaendert = 0;
extern "C" void BeiFenstergroesse(int) {
  groesse_geaendert = 1;
}

// VGA colour order to the terminal's (black, red, green, yellow, blue, ...).
constexpr short kCursesFarbe[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

class Tty : public Presenter {
 public:
  const char* Name() const override { return "tty"; }
  bool HatMaus() const override { return true; }
  // A terminal has its bell: frequency and length are its own.
  void Piepen(int, int) override { beep(); }

  bool Starten(std::string* fehler) override {
    if (!isatty(0) || !isatty(1)) {
      *fehler = "kein Terminal";
      return false;
    }
    // Wide characters need a UTF-8 character type.
    if (!std::setlocale(LC_CTYPE, "")) std::setlocale(LC_CTYPE, "C.UTF-8");
    const char* ctype = std::setlocale(LC_CTYPE, nullptr);
    if (!ctype || (!std::strstr(ctype, "UTF-8") && !std::strstr(ctype, "utf8"))) {
      std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    schirm_ = newterm(nullptr, stdout, stdin);
    if (!schirm_) {
      *fehler = "das Terminal ist unbekannt (TERM)";
      return false;
    }
    set_term(schirm_);
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    if (has_colors()) start_color();
    farben16_ = COLORS >= 16;
    struct sigaction sa {};
    sa.sa_handler = BeiFenstergroesse;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGWINCH, &sa, &alter_winch_);
    std::fputs(kMausAn, stdout);
    std::fflush(stdout);
    neu_zeichnen_ = true;
    return true;
  }

  void Beenden() override {
    if (!schirm_) return;
    std::fputs(kMausAus, stdout);
    std::fflush(stdout);
    curs_set(1);
    endwin();
    delscreen(schirm_);
    schirm_ = nullptr;
    sigaction(SIGWINCH, &alter_winch_, nullptr);
  }

  void Abfragen(int warte_ms) override {
    if (groesse_geaendert) {
      groesse_geaendert = 0;
      struct winsize ws {};
      if (ioctl(1, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        resizeterm(ws.ws_row, ws.ws_col);
      }
      neu_zeichnen_ = true;
    }
    Zeigen();
    if (Lesen(warte_ms)) Decodieren();
  }

 private:
  short Paar(int vorne, int hinten) {
    if (!has_colors()) return 0;
    if (!farben16_) {
      vorne &= 7;
      hinten &= 7;
    }
    int schluessel = vorne * 16 + hinten;
    auto it = paare_.find(schluessel);
    if (it != paare_.end()) return it->second;
    int n = static_cast<int>(paare_.size()) + 1;
    // More colour combinations than the terminal has pairs: share the last.
    if (n >= COLOR_PAIRS) return static_cast<short>(COLOR_PAIRS - 1);
    auto farbe = [this](int i) {
      return static_cast<short>(kCursesFarbe[i & 7] + ((farben16_ && (i & 8)) ? 8 : 0));
    };
    init_pair(static_cast<short>(n), farbe(vorne), farbe(hinten));
    paare_[schluessel] = static_cast<short>(n);
    return static_cast<short>(n);
  }

  void Zelle(int zeile, int spalte, char32_t zeichen, int vorne, int hinten) {
    wchar_t w[2] = {static_cast<wchar_t>(zeichen), 0};
    attr_t a = (!farben16_ && (vorne & 8)) ? A_BOLD : A_NORMAL;
    cchar_t c;
    setcchar(&c, w, a, Paar(vorne, hinten), nullptr);
    mvadd_wch(zeile, spalte, &c);
  }

  void Zeigen() {
    bool grafik = GrafikModusAktiv();
    bool geaendert = grafik ? GrafikSchirm().geaendert : TextSchirm().geaendert;
    // A change of mode clears the whole terminal: the two modes cover different
    // areas of a terminal larger than 80x25.
    if (grafik != grafik_gezeigt_) neu_zeichnen_ = true;
    if (!geaendert && !neu_zeichnen_) return;
    if (neu_zeichnen_) erase();
    if (LINES < TEXT_ZEILEN || COLS < TEXT_SPALTEN) {
      erase();
      char meldung[120];
      std::snprintf(meldung, sizeof meldung,
                    "Das Terminal ist zu klein (%dx%d): Kalmo braucht %dx%d.", COLS, LINES,
                    TEXT_SPALTEN, TEXT_ZEILEN);
      mvaddstr(0, 0, Cp437ZuUtf8(meldung).c_str());
      curs_set(0);
      refresh();
      neu_zeichnen_ = false;
      return;
    }
    if (grafik) {
      GrafikZeigen();
      GrafikSchirm().geaendert = false;
    } else {
      TextZeigen();
      TextSchirm().geaendert = false;
    }
    grafik_gezeigt_ = grafik;
    neu_zeichnen_ = false;
    refresh();
  }

  void TextZeigen() {
    const TextBildschirm& s = TextSchirm();
    const TextZeiger z = TextZeigerDerMaus();
    for (int r = 0; r < TEXT_ZEILEN; ++r) {
      for (int c = 0; c < TEXT_SPALTEN; ++c) {
        TextZelle zelle = ZelleMitZeiger(s, c, r, z);
        Zelle(r, c, Cp437Glyphe(zelle.zeichen), zelle.attribut & 15, zelle.attribut >> 4);
      }
    }
    if (s.cursor_sichtbar && s.cursor_erste <= s.cursor_letzte) {
      curs_set(s.cursor_letzte - s.cursor_erste >= 6 ? 2 : 1);
      move(s.cursor_zeile, s.cursor_spalte);
    } else {
      curs_set(0);
    }
  }

  void GrafikZeigen() {
    const GrafikBildschirm& g = GrafikSchirm();
    int spalten = COLS < g.breite ? COLS : g.breite;
    int zeilen = LINES * 2 < g.hoehe ? LINES : g.hoehe / 2;
    if (zeilen < 1) zeilen = 1;
    uint8_t naechste[256];
    for (int i = 0; i < 256; ++i) naechste[i] = NaechsteVgaFarbe(g.palette[i]);
    for (int r = 0; r < zeilen; ++r) {
      int y_oben = (2 * r * g.hoehe + g.hoehe / 2) / (2 * zeilen);
      int y_unten = ((2 * r + 1) * g.hoehe + g.hoehe / 2) / (2 * zeilen);
      if (y_unten >= g.hoehe) y_unten = g.hoehe - 1;
      for (int c = 0; c < spalten; ++c) {
        int x = (c * g.breite + g.breite / 2) / spalten;
        uint8_t oben = naechste[g.pixel[static_cast<size_t>(y_oben) * g.breite + x]];
        uint8_t unten = naechste[g.pixel[static_cast<size_t>(y_unten) * g.breite + x]];
        Zelle(r, c, U'\u2580', oben, unten);
      }
    }
    curs_set(0);
  }

  static uint8_t NaechsteVgaFarbe(const Farbe& f) {
    const Farbe* vga = VgaStandardFarben();
    int beste = 0;
    long bester_abstand = -1;
    for (int i = 0; i < 16; ++i) {
      long dr = f.r - vga[i].r, dg = f.g - vga[i].g, db = f.b - vga[i].b;
      long d = dr * dr + dg * dg + db * db;
      if (bester_abstand < 0 || d < bester_abstand) {
        bester_abstand = d;
        beste = i;
      }
    }
    return static_cast<uint8_t>(beste);
  }

  bool Lesen(int warte_ms) {
    struct pollfd p = {0, POLLIN, 0};
    if (poll(&p, 1, warte_ms) <= 0) return !eingang_.empty();
    char puffer[512];
    ssize_t n = read(0, puffer, sizeof puffer);
    if (n > 0) eingang_.append(puffer, static_cast<size_t>(n));
    // A terminal that went away gives nothing more; the signal of its end
    // (SIGHUP) ends the program.
    return !eingang_.empty();
  }

  void Decodieren() {
    bool nachgelesen = false;
    while (!eingang_.empty()) {
      TerminalEingabe e;
      size_t n = TerminalDecodieren(eingang_, nachgelesen, &e);
      if (n == 0) {
        // The start of a sequence: give the rest a moment to arrive.
        struct pollfd p = {0, POLLIN, 0};
        if (poll(&p, 1, kSequenzRestMs) > 0) {
          char puffer[256];
          ssize_t m = read(0, puffer, sizeof puffer);
          if (m > 0) {
            eingang_.append(puffer, static_cast<size_t>(m));
            continue;
          }
        }
        nachgelesen = true;
        continue;
      }
      eingang_.erase(0, n);
      nachgelesen = false;
      if (e.art == TerminalEingabe::Taste) {
        MeldeTaste(e.code, e.mods);
      } else if (e.art == TerminalEingabe::Maus) {
        MausMelden(e);
      }
    }
  }

  void MausMelden(const TerminalEingabe& e) {
    if (GrafikModusAktiv()) {
      const GrafikBildschirm& g = GrafikSchirm();
      int spalten = COLS < g.breite ? COLS : g.breite;
      int zeilen = LINES * 2 < g.hoehe ? LINES : g.hoehe / 2;
      if (spalten < 1 || zeilen < 1) return;
      MeldeMausPosition(e.spalte * g.breite / spalten, e.zeile * g.hoehe / zeilen);
    } else {
      MeldeMausPosition(e.spalte, e.zeile);
    }
    int k = Maus().knoepfe;
    int bit = e.knopf == 0 ? 1 : e.knopf == 2 ? 2 : 0;
    if (e.knopf == 3) {
      MeldeMausKnoepfe(0);
    } else if (bit) {
      MeldeMausKnoepfe(e.gedrueckt ? (k | bit) : (k & ~bit));
    }
  }

  SCREEN* schirm_ = nullptr;
  struct sigaction alter_winch_ {};
  bool farben16_ = false;
  bool neu_zeichnen_ = true;
  bool grafik_gezeigt_ = false;
  std::map<int, short> paare_;
  std::string eingang_;
};

}  // namespace

std::unique_ptr<Presenter> TtyPresenter() {
  return std::make_unique<Tty>();
}

}  // namespace kalmo::platform
