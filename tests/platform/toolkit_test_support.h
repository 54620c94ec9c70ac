// Shared pieces of the menu toolkit tests: a scripted event reader that also
// keeps a copy of the screen at every read, and text dumps of the screen.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/display/event.h"
#include "platform/display/text_screen.h"
#include "platform/menu/menu_events.h"
#include "platform/menu/text_cells.h"

namespace kalmo::testing {

inline EVENT Taste(uint16_t k) {
  EVENT e{};
  e.wArt = EVT_TASTE;
  e.wTaste = k;
  return e;
}

inline EVENT Art(uint16_t art) {
  EVENT e{};
  e.wArt = art;
  return e;
}

inline EVENT Maus(uint16_t art, int spalte, int zeile) {
  EVENT e{};
  e.wArt = art;
  e.wSpalte = static_cast<uint16_t>(spalte);
  e.wZeile = static_cast<uint16_t>(zeile);
  if (art == EVT_LINKS_GEDRUECKT) e.wButton = 1;
  return e;
}

// The 25 rows of the screen, one byte a cell: its character or its attribute.
inline std::vector<std::string> SchirmDump(bool attribute) {
  std::vector<std::string> z;
  const platform::TextBildschirm& s = platform::TextSchirm();
  for (int r = 0; r < platform::TEXT_ZEILEN; ++r) {
    std::string zeile;
    for (int c = 0; c < platform::TEXT_SPALTEN; ++c) {
      const platform::TextZelle& zelle = s.zellen[r][c];
      zeile += static_cast<char>(attribute ? zelle.attribut : zelle.zeichen);
    }
    z.push_back(zeile);
  }
  return z;
}

inline std::vector<std::string> TextDump() {
  return SchirmDump(false);
}

inline std::vector<std::string> AttributDump() {
  return SchirmDump(true);
}

inline std::string Zeile(int r) {
  return TextDump()[r];
}

inline uint8_t AttributBei(int spalte, int zeile) {
  return platform::TextSchirm().zellen[zeile][spalte].attribut;
}

inline uint8_t ZeichenBei(int spalte, int zeile) {
  return platform::TextSchirm().zellen[zeile][spalte].zeichen;
}

// A screen whose every cell differs from its neighbours, so that a cell put
// back in the wrong place shows.
inline void MusterSchirm() {
  for (int r = 0; r < platform::TEXT_ZEILEN; ++r)
    for (int c = 0; c < platform::TEXT_SPALTEN; ++c)
      platform::ZelleSetzen(c, r, static_cast<uint8_t>('A' + (r * 7 + c) % 26),
                            static_cast<uint8_t>(1 + (r + c) % 15));
}

// Events handed out in order; when they run out the reader gives Escape, so
// that a waiting dialog ends. Every read keeps the screen it found.
struct Skript {
  static inline std::deque<EVENT> events;
  static inline std::vector<std::vector<std::string>> schirme;
  static inline int lesungen = 0;

  static void Leser(EVENT* e) {
    schirme.push_back(TextDump());
    ++lesungen;
    if (events.empty()) {
      *e = Taste(T_ESC);
      return;
    }
    *e = events.front();
    events.pop_front();
  }

  static void Start(std::vector<EVENT> liste) {
    events.assign(liste.begin(), liste.end());
    schirme.clear();
    lesungen = 0;
    platform::SetzeMenueEventLeser(&Leser);
  }
  static void Ende() { platform::SetzeMenueEventLeser(nullptr); }
};

}  // namespace kalmo::testing
