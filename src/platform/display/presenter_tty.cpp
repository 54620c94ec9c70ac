// The presenter in a terminal. The text screen goes through ncursesw cell by
// cell in colour with the CP437 glyphs as Unicode. The graphics screen is
// rendered with libchafa and its texts printed as real text over it
// (terminal_picture.h); that output is written directly, and ncurses redraws
// its whole screen after it. Keys and the terminal's mouse reports are read
// from standard input and decoded to PC codes. A terminal smaller than 80x25
// shows a message until it is large enough again. Ctrl+C, and a terminal
// that goes away, end the program in order; a crash gives the terminal back.
#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/display/input_events.h"
#include "platform/display/key_codes.h"
#include "platform/display/presenter.h"
#include "platform/display/screen_image.h"
#include "platform/display/terminal_crash.h"
#include "platform/display/terminal_keys.h"
#include "platform/display/terminal_picture.h"
#include "platform/display/terminal_query.h"
#include "platform/display/text_screen.h"
#include "platform/graphics/drawn_texts.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/os/cp437.h"
#include "platform/os/signals.h"

namespace kalmo::platform {
namespace {

constexpr const char* kMausAn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr const char* kMausAus = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
// How long the rest of an escape sequence may take to arrive.
constexpr int kSequenzRestMs = 25;
// How long a terminal may take to answer the question for images.
constexpr int kAntwortMs = 300;

volatile std::sig_atomic_t groesse_geaendert = 0;
extern "C" void BeiFenstergroesse(int) {
  groesse_geaendert = 1;
}

// VGA colour order to the terminal's (black, red, green, yellow, blue, ...).
constexpr short kCursesFarbe[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Why this terminal cannot be driven, or empty when it can: it must be known
// to terminfo and be able to place the cursor.
std::string TerminalPruefen() {
  const char* term = std::getenv("TERM");
  if (!term || !*term) return "TERM ist nicht gesetzt";
  int fehler = 0;
  if (setupterm(term, 1, &fehler) != OK) {
    if (fehler == -1) return "keine terminfo-Datenbank gefunden";
    return std::string("das Terminal TERM=") + term + " ist unbekannt (kein terminfo-Eintrag)";
  }
  const char* cup = tigetstr("cup");
  const bool ok = cup && cup != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  if (!ok) return std::string("das Terminal TERM=") + term + " kann den Cursor nicht setzen";
  return "";
}

// A terminfo string, or the xterm one when the entry has none.
std::string Faehigkeit(const char* name, const char* ersatz) {
  char* s = tigetstr(name);
  if (!s || s == reinterpret_cast<char*>(-1)) return ersatz;
  return s;
}

// The brightness of a VGA colour, to tell the lighter of two.
int Helligkeit(int vga) {
  const Farbe& f = VgaStandardFarben()[vga & 15];
  return 3 * f.r + 6 * f.g + f.b;
}

class Tty : public Presenter {
 public:
  const char* Name() const override { return "tty"; }
  bool HatMaus() const override { return true; }
  std::string Hinweis() const override { return hinweis_; }
  // A terminal has its bell: frequency and length are its own.
  void Piepen(int, int) override { beep(); }

  bool Starten(std::string* fehler) override {
    if (!isatty(0) || !isatty(1)) {
      *fehler = "kein Terminal";
      return false;
    }
    *fehler = TerminalPruefen();
    if (!fehler->empty()) return false;
    // Wide characters need a UTF-8 character type.
    if (!std::setlocale(LC_CTYPE, "")) std::setlocale(LC_CTYPE, "C.UTF-8");
    const char* ctype = std::setlocale(LC_CTYPE, nullptr);
    if (!ctype || (!std::strstr(ctype, "UTF-8") && !std::strstr(ctype, "utf8"))) {
      std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    struct termios vorher {};
    tcgetattr(0, &vorher);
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
    zurueck_ = std::string(kMausAus) + "\x1b[0m" + Faehigkeit("cnorm", "\x1b[?25h") +
               Faehigkeit("rmcup", "\x1b[?1049l");
    AbsturzSchutzAn(vorher, zurueck_.c_str());
    struct sigaction sa {};
    sa.sa_handler = BeiFenstergroesse;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGWINCH, &sa, &alter_winch_);
    // The first refresh switches to the terminal's full-screen mode.
    erase();
    refresh();
    std::fputs(kMausAn, stdout);
    std::fflush(stdout);
    ArtErmitteln();
    TexteAufzeichnen(true);
    neu_zeichnen_ = true;
    return true;
  }

  void Beenden() override {
    if (!schirm_) return;
    if (!weg_) {
      std::fputs(kMausAus, stdout);
      std::fflush(stdout);
      curs_set(1);
    }
    endwin();
    delscreen(schirm_);
    schirm_ = nullptr;
    bild_.reset();
    TexteAufzeichnen(false);
    sigaction(SIGWINCH, &alter_winch_, nullptr);
    AbsturzSchutzAus();
  }

  void Abfragen(int warte_ms) override {
    if (weg_) {
      // Nothing to show and nothing to read any more: only the wait.
      if (warte_ms > 0) poll(nullptr, 0, warte_ms);
      return;
    }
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
  // Colours, symbols and images of this terminal.
  void ArtErmitteln() {
    art_.farben = FarbTiefeFuer(std::getenv("COLORTERM"), has_colors() ? COLORS : 0);
    art_.feine_symbole = FeineSymboleFuer(std::getenv("TERM"));
    const char* wahl = std::getenv("KALMO_TTY_GRAFIK");
    if (wahl && *wahl) {
      if (GrafikWahlLesen(wahl, &art_.grafik)) return;
      hinweis_ = std::string("KALMO_TTY_GRAFIK: symbole, sixel oder kitty erwartet >") + wahl +
                 "<; es gelten die Symbole";
      art_.grafik = GrafikArt::Symbole;
      return;
    }
    if (!Schreiben(kGrafikFrage)) return;
    std::string antwort;
    for (int gewartet = 0; gewartet < kAntwortMs; gewartet += 20) {
      struct pollfd p = {0, POLLIN, 0};
      if (poll(&p, 1, 20) > 0 && (p.revents & POLLIN)) {
        char puffer[256];
        ssize_t n = read(0, puffer, sizeof puffer);
        if (n > 0) antwort.append(puffer, static_cast<size_t>(n));
      }
      GrafikAntwort a = GrafikAntwortLesen(antwort);
      if (a.vollstaendig) {
        art_.grafik = a.art;
        eingang_ = a.rest;
        return;
      }
    }
    eingang_ = antwort;
  }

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
    // Without colours a cell lighter behind than in front (a selected item,
    // the bar) stands out in reverse video.
    if (!has_colors() && Helligkeit(hinten) > Helligkeit(vorne)) a |= A_REVERSE;
    cchar_t c;
    setcchar(&c, w, a, Paar(vorne, hinten), nullptr);
    mvadd_wch(zeile, spalte, &c);
  }

  void Zeigen() {
    bool grafik = GrafikModusAktiv();
    bool geaendert = grafik
                         ? (GrafikSchirm().geaendert || GezeichneteZeichenStand() != texte_gezeigt_)
                         : TextSchirm().geaendert;
    // A change of mode clears the whole terminal: the two modes cover different
    // areas of a terminal larger than 80x25.
    if (grafik != grafik_gezeigt_) neu_zeichnen_ = true;
    if (!geaendert && !neu_zeichnen_) return;
    if (LINES < TEXT_ZEILEN || COLS < TEXT_SPALTEN) {
      NcursesUebernimmt();
      erase();
      char meldung[120];
      std::snprintf(meldung, sizeof meldung,
                    "Das Terminal ist zu klein (%dx%d): Kalmo braucht %dx%d.", COLS, LINES,
                    TEXT_SPALTEN, TEXT_ZEILEN);
      mvaddstr(0, 0, Cp437ZuUtf8(meldung).c_str());
      curs_set(0);
      refresh();
      neu_zeichnen_ = false;
      grafik_gezeigt_ = false;
      return;
    }
    if (grafik) {
      GrafikZeigen();
      GrafikSchirm().geaendert = false;
    } else {
      NcursesUebernimmt();
      if (neu_zeichnen_) erase();
      TextZeigen();
      TextSchirm().geaendert = false;
      refresh();
    }
    grafik_gezeigt_ = grafik;
    neu_zeichnen_ = false;
  }

  // ncurses draws next: after direct output it knows nothing of the glass.
  void NcursesUebernimmt() {
    if (!direkt_gezeichnet_) return;
    clearok(curscr, TRUE);
    direkt_gezeichnet_ = false;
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
    if (!bild_) bild_ = std::make_unique<TerminalBild>(art_);
    struct winsize ws {};
    ioctl(1, TIOCGWINSZ, &ws);
    const int zb = ws.ws_col > 0 && ws.ws_xpixel > 0 ? ws.ws_xpixel / ws.ws_col : 0;
    const int zh = ws.ws_row > 0 && ws.ws_ypixel > 0 ? ws.ws_ypixel / ws.ws_row : 0;
    if (neu_zeichnen_ || spalten_ != COLS || zeilen_ != LINES) {
      if (spalten_ != COLS || zeilen_ != LINES) bild_->Groesse(COLS, LINES, zb, zh);
      spalten_ = COLS;
      zeilen_ = LINES;
      bild_->Vergessen();
    }
    if (!direkt_gezeichnet_) {
      // The cursor off through ncurses, which keeps track of it, and its
      // output out before the direct output.
      curs_set(0);
      doupdate();
    }
    std::string aus;
    bild_->Zeigen(GrafikSchirm(), GezeichneteZeichen(), &aus);
    texte_gezeigt_ = GezeichneteZeichenStand();
    direkt_gezeichnet_ = true;
    if (!aus.empty()) Schreiben(aus);
  }

  // The whole text to the terminal; false when the terminal has gone.
  bool Schreiben(const std::string& text) {
    size_t geschrieben = 0;
    while (geschrieben < text.size()) {
      ssize_t n = write(1, text.data() + geschrieben, text.size() - geschrieben);
      if (n > 0) {
        geschrieben += static_cast<size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && errno == EAGAIN) {
        struct pollfd p = {1, POLLOUT, 0};
        poll(&p, 1, 100);
      } else {
        TerminalWeg();
        return false;
      }
    }
    return true;
  }

  // The terminal has gone (a dropped connection, a closed emulator): the
  // program ends in order, as on SIGHUP, and the terminal is left alone.
  void TerminalWeg() {
    weg_ = true;
    EndeAnfordern();
  }

  bool Lesen(int warte_ms) {
    struct pollfd p = {0, POLLIN, 0};
    int r = poll(&p, 1, warte_ms);
    if (r <= 0) return !eingang_.empty();
    if (p.revents & POLLIN) {
      char puffer[512];
      ssize_t n = read(0, puffer, sizeof puffer);
      if (n > 0) {
        eingang_.append(puffer, static_cast<size_t>(n));
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        TerminalWeg();
      }
    } else if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
      TerminalWeg();
    }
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
        if (poll(&p, 1, kSequenzRestMs) > 0 && (p.revents & POLLIN)) {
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
        // Raw mode delivers Ctrl+C as a character: it ends the program as
        // SIGINT does.
        if (e.code == 3 && (e.mods & MOD_CTRL)) {
          EndeAnfordern();
          continue;
        }
        MeldeTaste(e.code, e.mods);
      } else if (e.art == TerminalEingabe::Maus) {
        MausMelden(e);
      }
    }
  }

  void MausMelden(const TerminalEingabe& e) {
    if (GrafikModusAktiv()) {
      if (!bild_) return;
      const PixelPlatz p = PixelDerZelle(bild_->Lage(), e.spalte, e.zeile);
      MeldeMausPosition(p.x, p.y);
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
  bool direkt_gezeichnet_ = false;
  bool weg_ = false;
  std::map<int, short> paare_;
  std::string eingang_;
  std::string zurueck_;
  std::string hinweis_;
  TerminalArt art_;
  std::unique_ptr<TerminalBild> bild_;
  int spalten_ = 0, zeilen_ = 0;
  uint64_t texte_gezeigt_ = ~uint64_t{0};
};

}  // namespace

std::unique_ptr<Presenter> TtyPresenter() {
  return std::make_unique<Tty>();
}

}  // namespace kalmo::platform
