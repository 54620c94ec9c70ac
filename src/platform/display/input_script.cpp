/*
 * Parses a line-based input script into a command list and plays it back through the input queue,
 * as if a user typed and moved the mouse. SkriptLesen checks the whole text up front and resolves
 * key names and texts to PC codes, so playback meets only well-formed commands. Starten loads the
 * list, and the caller then calls Schritt repeatedly with the current time. Schritt runs commands
 * until one has to wait, and returns how long the caller may pause.
 */
#include "platform/display/input_script.h"

#include <cstring>

#include "platform/display/input_events.h"
#include "platform/display/key_codes.h"
#include "platform/display/screen_image.h"
#include "platform/display/text_screen.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/os/cp437.h"

namespace kalmo::platform {
namespace {

struct BenannteTaste {
  const char* name;
  Grundtaste taste;
  int wert;
};

constexpr BenannteTaste kNamen[] = {
    {"Esc", Grundtaste::Esc, 0},      {"Enter", Grundtaste::Enter, 0},
    {"Tab", Grundtaste::Tab, 0},      {"Backspace", Grundtaste::Backspace, 0},
    {"Space", Grundtaste::Space, 0},  {"Up", Grundtaste::Hoch, 0},
    {"Down", Grundtaste::Runter, 0},  {"Left", Grundtaste::Links, 0},
    {"Right", Grundtaste::Rechts, 0}, {"Home", Grundtaste::Pos1, 0},
    {"End", Grundtaste::Ende, 0},     {"PgUp", Grundtaste::BildAuf, 0},
    {"PgDn", Grundtaste::BildAb, 0},  {"Ins", Grundtaste::Einfg, 0},
    {"Del", Grundtaste::Entf, 0},
};

// Texts of a script are small; a larger file is not a script.
constexpr size_t kGroessteDatei = 1 << 20;
// One day is 86,400,000 ms, which fits both the nine digits ZahlLesen accepts and the int that
// Schritt returns.
constexpr uint32_t kGroessteWartezeit = 24u * 3600u * 1000u;

// Folds ASCII letters only; the bytes of other UTF-8 characters must match exactly.
bool GleichOhneGross(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// Strictly longer, so that something is left after the prefix: "Ctrl++" is Ctrl with the plus key,
// while "Ctrl+" alone is no modifier.
bool StartetMitOhneGross(std::string_view s, std::string_view vorne) {
  return s.size() > vorne.size() && GleichOhneGross(s.substr(0, vorne.size()), vorne);
}

// Digits only, without sign or blanks. Nine digits give at most 999,999,999, so v cannot overflow.
// The target is written only on success.
bool ZahlLesen(std::string_view s, uint32_t grenze, uint32_t* aus) {
  if (s.empty() || s.size() > 9) return false;
  uint32_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint32_t>(c - '0');
  }
  if (v > grenze) return false;
  *aus = v;
  return true;
}

bool GanzzahlLesen(std::string_view s, int* aus) {
  uint32_t v;
  if (!ZahlLesen(s, 100000, &v)) return false;
  *aus = static_cast<int>(v);
  return true;
}

// The carriage return is cut at the end only, where a file with CR LF line ends leaves it.
std::string_view Trimmen(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The characters of a text as keys; false when one has no CP437 form.
bool TextAlsTasten(std::string_view utf8, std::vector<SkriptTaste>* tasten) {
  std::string cp437 = Utf8ZuCp437(utf8);
  // A character without a CP437 form shows up as an extra '?', so the question marks the text
  // really contains are counted first and only one beyond that number is an error. On failure the
  // list may already hold some keys; callers discard it.
  size_t fragezeichen = 0;
  for (char c : utf8) fragezeichen += c == '?';
  size_t gesehen = 0;
  for (char c : cp437) {
    if (c == '?' && ++gesehen > fragezeichen) return false;
    auto b = static_cast<unsigned char>(c);
    int code = PcTastenCode(Grundtaste::Zeichen, b, 0);
    if (code <= 0) return false;
    tasten->push_back({static_cast<uint16_t>(code), 0});
  }
  return true;
}

std::string Fehler(int zeile, const char* was, std::string_view wort) {
  std::string f = "Skript Zeile " + std::to_string(zeile) + ": " + was;
  if (!wort.empty()) {
    f += " >";
    f += Utf8ZuCp437(wort);
    f += "<";
  }
  return f;
}

}  // namespace

// Modifiers may come in any order and case: "shift+ctrl+F5" collects both bits and leaves "F5".
// The rest is tried as a function key, then as a name from the table, then as a single character.
// The result is written only on success.
bool TastenNameLesen(std::string_view name, SkriptTaste* aus) {
  unsigned mods = 0;
  for (;;) {
    if (StartetMitOhneGross(name, "Ctrl+")) {
      mods |= MOD_CTRL;
      name.remove_prefix(5);
    } else if (StartetMitOhneGross(name, "Alt+")) {
      mods |= MOD_ALT;
      name.remove_prefix(4);
    } else if (StartetMitOhneGross(name, "Shift+")) {
      mods |= MOD_SHIFT;
      name.remove_prefix(6);
    } else {
      break;
    }
  }
  if (name.empty()) return false;
  int code = -1;
  // "F" alone is too short and stays the letter. "F0" and "F13" fail the range, and later fail
  // again as texts of more than one character.
  if ((name[0] == 'F' || name[0] == 'f') && name.size() >= 2 && name.size() <= 3) {
    uint32_t n;
    if (ZahlLesen(name.substr(1), 12, &n) && n >= 1)
      code = PcTastenCode(Grundtaste::F, static_cast<int>(n), mods);
  }
  for (const BenannteTaste& t : kNamen) {
    if (code < 0 && GleichOhneGross(name, t.name)) code = PcTastenCode(t.taste, t.wert, mods);
  }
  if (code < 0) {
    // The first lookup, without modifiers, turns the UTF-8 character into its code; the second
    // applies the modifiers to it.
    std::vector<SkriptTaste> eine;
    if (!TextAlsTasten(name, &eine) || eine.size() != 1) return false;
    code = PcTastenCode(Grundtaste::Zeichen, eine[0].code, mods);
  }
  if (code <= 0) return false;
  aus->code = static_cast<uint16_t>(code);
  aus->mods = mods;
  return true;
}

// All or nothing: the first bad line ends the reading, with its number in the message and the
// command list left empty.
bool SkriptLesen(std::string_view text, std::vector<SkriptBefehl>* befehle, std::string* fehler) {
  befehle->clear();
  if (text.size() > kGroessteDatei) {
    *fehler = "Skript: die Datei ist zu groß";
    return false;
  }
  std::vector<SkriptBefehl> liste;
  int nummer = 0;
  while (!text.empty()) {
    size_t ende = text.find('\n');
    std::string_view zeile = text.substr(0, ende);
    text = ende == std::string_view::npos ? std::string_view() : text.substr(ende + 1);
    // Blank and comment lines count too, so the numbers match those in an editor.
    ++nummer;
    zeile = Trimmen(zeile);
    // A comment line starts with "#"; elsewhere "#" is an ordinary character
    // ("key #", "text Nr. #1").
    if (zeile.empty() || zeile[0] == '#') continue;
    size_t luecke = zeile.find_first_of(" \t");
    std::string_view wort = zeile.substr(0, luecke);
    std::string_view rest =
        luecke == std::string_view::npos ? std::string_view() : Trimmen(zeile.substr(luecke));
    SkriptBefehl b;
    b.zeile = nummer;
    // Command words must be in lower case, unlike key names.
    if (wort == "key") {
      SkriptTaste t;
      if (!TastenNameLesen(rest, &t)) {
        *fehler = Fehler(nummer, "unbekannte Taste", rest);
        return false;
      }
      b.art = SkriptBefehl::Taste;
      b.tasten.push_back(t);
    } else if (wort == "text") {
      // Just one blank after the word is skipped, so a second one is typed: "text" followed by two
      // blanks and "ab" gives three keys. Blanks at the end of the line are already gone.
      b.art = SkriptBefehl::Text;
      // The text runs to the end of the line, inner blanks included.
      std::string_view t =
          zeile.substr(luecke == std::string_view::npos ? zeile.size() : luecke + 1);
      if (t.empty() || !TextAlsTasten(t, &b.tasten)) {
        *fehler = Fehler(nummer, "Text ohne Tasten", t);
        return false;
      }
    } else if (wort == "wait") {
      b.art = SkriptBefehl::Warten;
      if (!ZahlLesen(rest, kGroessteWartezeit, &b.ms)) {
        *fehler = Fehler(nummer, "Wartezeit in ms erwartet", rest);
        return false;
      }
    } else if (wort == "waittext") {
      b.art = SkriptBefehl::WarteText;
      b.ms = SKRIPT_WARTETEXT_GRENZE_MS;
      std::string_view s = rest;
      // A number as the last word is the time limit, not text: "waittext Bereit 5000" looks for
      // "Bereit" for 5000 ms. A text that itself ends in a number therefore needs a limit after
      // it. A number standing alone, as in "waittext 5000", is the text and keeps the default
      // limit.
      size_t letzte = s.find_last_of(" \t");
      uint32_t ms;
      if (letzte != std::string_view::npos &&
          ZahlLesen(s.substr(letzte + 1), kGroessteWartezeit, &ms)) {
        b.ms = ms;
        s = Trimmen(s.substr(0, letzte));
      }
      if (s.empty()) {
        *fehler = Fehler(nummer, "Text erwartet", "");
        return false;
      }
      // Converted because the search compares with the CP437 codes in the screen cells.
      b.text = Utf8ZuCp437(s);
    } else if (wort == "mouse") {
      b.art = SkriptBefehl::Maus;
      // Anything after Y stays in the second part and makes it fail as a number.
      size_t l = rest.find_first_of(" \t");
      if (l == std::string_view::npos || !GanzzahlLesen(rest.substr(0, l), &b.x) ||
          !GanzzahlLesen(Trimmen(rest.substr(l)), &b.y)) {
        *fehler = Fehler(nummer, "Position X Y erwartet", rest);
        return false;
      }
    } else if (wort == "press") {
      b.art = SkriptBefehl::Druecken;
      // The values are the button bits of MausZustand; 0 marks an unknown word.
      b.knoepfe = rest == "left" ? 1 : rest == "right" ? 2 : rest == "both" ? 3 : 0;
      if (!b.knoepfe) {
        *fehler = Fehler(nummer, "left, right oder both erwartet", rest);
        return false;
      }
    } else if (wort == "release") {
      b.art = SkriptBefehl::Loslassen;
      if (!rest.empty()) {
        *fehler = Fehler(nummer, "release steht allein", rest);
        return false;
      }
    } else if (wort == "screenshot" || wort == "textshot") {
      b.art = wort == "screenshot" ? SkriptBefehl::Bildschirmfoto : SkriptBefehl::Textfoto;
      if (rest.empty()) {
        *fehler = Fehler(nummer, "Dateiname erwartet", "");
        return false;
      }
      // The file name is kept as written, inner blanks included, and is not converted to CP437.
      b.text = std::string(rest);
    } else {
      *fehler = Fehler(nummer, "unbekannter Befehl", wort);
      return false;
    }
    liste.push_back(std::move(b));
  }
  *befehle = std::move(liste);
  return true;
}

void SkriptAbspieler::Starten(std::vector<SkriptBefehl> befehle, uint64_t jetzt_ms) {
  befehle_ = std::move(befehle);
  naechster_ = 0;
  seit_ms_ = jetzt_ms;
  wartet_ = false;
  fehler_.clear();
}

namespace {

// The line feed after each row keeps a match within one row: a word that wraps at the right edge
// is not found.
bool SchirmZeigt(const std::string& cp437) {
  const TextBildschirm& s = TextSchirm();
  std::string zeilen;
  zeilen.reserve(TEXT_ZEILEN * (TEXT_SPALTEN + 1));
  for (const auto& zeile : s.zellen) {
    for (const TextZelle& z : zeile) zeilen += static_cast<char>(z.zeichen);
    zeilen += '\n';
  }
  return zeilen.find(cp437) != std::string::npos;
}

}  // namespace

// Returns 0 while queued input has to be taken first, a positive number of milliseconds to wait,
// or -1 when the script has ended or was broken off. Commands that need no wait and queue nothing
// run on within the same call.
int SkriptAbspieler::Schritt(uint64_t jetzt, Abbruch abbruch) {
  while (naechster_ < befehle_.size()) {
    // Typed input is taken in turn: the next line waits for the queue.
    if (EreignisWartet()) return 0;
    const SkriptBefehl& b = befehle_[naechster_];
    // The start time is taken once per command, on the first call that reaches it with an empty
    // queue. "wait 500" reached at 1000 returns 500, at 1200 returns 300, and at 1500 lets the
    // script go on.
    if (!wartet_) {
      wartet_ = true;
      seit_ms_ = jetzt;
    }
    switch (b.art) {
      case SkriptBefehl::Taste:
      case SkriptBefehl::Text:
        for (const SkriptTaste& t : b.tasten) MeldeTaste(t.code, t.mods);
        break;
      case SkriptBefehl::Warten:
        if (jetzt - seit_ms_ < b.ms) return static_cast<int>(b.ms - (jetzt - seit_ms_));
        break;
      case SkriptBefehl::WarteText:
        // The screen is looked at before the clock, so a text that appears right at the limit
        // still counts.
        if (!SchirmZeigt(b.text)) {
          if (jetzt - seit_ms_ >= b.ms) {
            std::string meldung = "Skript: Text nicht gefunden >" + b.text + "<";
            // The script is put at its end before the callback runs, so a later Schritt finds
            // nothing more to do even if the callback leaves by an exception.
            naechster_ = befehle_.size();
            wartet_ = false;
            if (abbruch) abbruch(meldung.c_str());
            fehler_ = meldung;
            return -1;
          }
          // The screen changes only when the program runs: look again soon.
          uint64_t rest = b.ms - (jetzt - seit_ms_);
          // At least 1 ms is left here, so the result cannot be mistaken for the 0 of a waiting
          // queue.
          return static_cast<int>(rest < 10 ? rest : 10);
        }
        break;
      case SkriptBefehl::Maus:
        MeldeMausPosition(b.x, b.y);
        break;
      case SkriptBefehl::Druecken:
        // Adds to the buttons already held: "press left" followed by "press right" ends with both
        // down.
        MeldeMausKnoepfe(Maus().knoepfe | b.knoepfe);
        break;
      case SkriptBefehl::Loslassen:
        MeldeMausKnoepfe(0);
        break;
      case SkriptBefehl::Bildschirmfoto:
        // A picture that cannot be written leaves a message but does not stop the script; a later
        // failure replaces the message.
        if (!ScreenshotSchreiben(b.text.c_str()))
          fehler_ = "Skript: " + b.text + " nicht geschrieben";
        break;
      case SkriptBefehl::Textfoto:
        if (!TextshotSchreiben(b.text.c_str()))
          fehler_ = "Skript: " + b.text + " nicht geschrieben";
        break;
    }
    // Makes the next command take its own start time.
    wartet_ = false;
    ++naechster_;
  }
  return -1;
}

}  // namespace kalmo::platform
