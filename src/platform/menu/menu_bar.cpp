// The menu bar and its pull-downs as a state machine over events: closed,
// a title current on the bar, or a pull-down open below its title.
#include <cstring>

#include "platform/menu/color_schemes.h"
#include "platform/menu/menu_events.h"
#include "platform/menu/menu_toolkit.h"
#include "platform/menu/text_cells.h"

namespace kalmo {
namespace {

using platform::TEXT_SPALTEN;

constexpr int kLeistenZeile = 0;
constexpr int kKlappenZeile = 1;       // the top frame of a pull-down
constexpr int kErklaerZeile = 24;      // the explanation of the current title or item
constexpr int kMaxKlappenZeilen = 21;  // rows 2 to 22, the frame on 23
// The id of the title under which F1 opens the pull-down instead of going to the caller.
constexpr uint16_t kHilfenTitel = 31000;

enum class Lauf { Zu, Leiste, Offen };

struct Titel {
  int slot;    // pull-down number of MnuEinrichten
  int spalte;  // first cell of the title's highlight
  int breite;  // the text and a blank on each side
};

// Worked out afresh from the table whenever needed, so drawing and mouse hits use the same
// rectangle.
struct Klappe {
  int spalte;
  int breite;
  int hoehe;
  int zeilen;  // item rows shown (separators included)
  int text_breite;
};

// Two saved areas with different lifetimes: unter_leiste holds the row under the bar while
// sichtbar is set, unter_menue the screen, bar included, while lauf is not Zu.
struct Zustand {
  bool sichtbar = false;
  bool schatten = false;
  void (*leerlauf)() = nullptr;  // runs at every empty look while the menu is open
  Lauf lauf = Lauf::Zu;
  int titel = 0;  // index into the title list
  int wahl = 0;   // table index of the selected item, 0 for none
  // Set by pressing Alt and cleared by a key or a left click; if it is still set on release, Alt
  // was tapped alone.
  bool alt_allein = false;
  bool maus_gedrueckt = false;
  platform::SchirmKopie unter_menue;
  platform::TextZelle unter_leiste[TEXT_SPALTEN];
};

Zustand z;

bool IstTrenner(const MNU_ITEM& it) {
  return std::strcmp(it.text, "TRENNER") == 0;
}

// The first "#" is a marker and takes no cell, so "#Datei" has length 5. HotText draws by the same
// rule.
int AnzeigeLaenge(const char* text) {
  int n = static_cast<int>(std::strlen(text));
  return std::strchr(text, '#') ? n - 1 : n;
}

// Capital letters of code page 437, so that hot keys match either case.
unsigned char Gross(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
  switch (c) {
    case 0x84:
      return 0x8E;  // ä
    case 0x94:
      return 0x99;  // ö
    case 0x81:
      return 0x9A;  // ü
    case 0x82:
      return 0x90;  // é
    case 0x86:
      return 0x8F;  // å
    case 0x87:
      return 0x80;  // ç
    case 0x91:
      return 0x92;  // æ
    case 0xA4:
      return 0xA5;  // ñ
    default:
      return c;
  }
}

// 0 stands for no hot key, also when "#" is the last character.
unsigned char HotTaste(const char* text) {
  const char* p = std::strchr(text, '#');
  return p && p[1] ? Gross(static_cast<unsigned char>(p[1])) : 0;
}

// The letter of an Alt+letter key code (256 + the letter key's scan code).
unsigned char AltBuchstabe(uint16_t taste) {
  // Code 286 is scan code 30, the start of the second row, and gives 'A'. Codes between the rows,
  // such as scan 26, fit no row and give 0.
  static const char kReihen[3][11] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static const int kErsterScan[3] = {16, 30, 44};
  if (taste < 256) return 0;
  int scan = taste - 256;
  for (int r = 0; r < 3; ++r) {
    int i = scan - kErsterScan[r];
    if (i >= 0 && i < static_cast<int>(std::strlen(kReihen[r])))
      return static_cast<unsigned char>(kReihen[r][i]);
  }
  return 0;
}

// Slots without a table or a title text are skipped, so an index into this list is not a slot
// number. liste needs room for MNU_MAX_MENUES entries.
int TitelListe(Titel* liste) {
  int n = 0;
  int spalte = 0;
  for (int slot = 0; slot < MnuAnzahl(); ++slot) {
    const MNU_ITEM* t = MnuTabelle(slot);
    if (!t || !t[0].text) continue;
    int laenge = AnzeigeLaenge(t[0].text);
    // "#Datei" gets cells 0 to 6; the title after it starts at cell 6.
    liste[n++] = {slot, spalte, laenge + 2};
    // Neighbouring titles share the blank between them.
    spalte += laenge + 1;
  }
  return n;
}

// Null when the current index lies beyond the titles now present.
const MNU_ITEM* AktuelleTabelle() {
  Titel liste[MNU_MAX_MENUES];
  int n = TitelListe(liste);
  return z.titel < n ? MnuTabelle(liste[z.titel].slot) : nullptr;
}

// Entry 0 is the title and the items start at 1, so the result is also the index of the last item
// shown.
int ItemZeilen(const MNU_ITEM* t) {
  int n = 0;
  while (t[n + 1].text) ++n;
  return n < kMaxKlappenZeilen ? n : kMaxKlappenZeilen;
}

Klappe KlappenMass(const MNU_ITEM* t, int titel_spalte) {
  Klappe k{};
  k.zeilen = ItemZeilen(t);
  for (int i = 1; i <= k.zeilen; ++i)
    if (!IstTrenner(t[i]) && AnzeigeLaenge(t[i].text) > k.text_breite)
      k.text_breite = AnzeigeLaenge(t[i].text);
  // Frame, blank, check mark, blank, text, blank, frame.
  k.breite = k.text_breite + 6;
  k.hoehe = k.zeilen + 2;
  // A pull-down that would pass the right edge, shadow included, is moved left instead of being
  // cut.
  int rechts_frei = TEXT_SPALTEN - k.breite - (z.schatten ? 2 : 0);
  k.spalte = titel_spalte <= rechts_frei ? titel_spalte : (rechts_frei > 0 ? rechts_frei : 0);
  return k;
}

// Text with its hot-key letter (the one after "#") in its own attribute.
void HotText(int spalte, int zeile, const char* text, uint8_t attr, uint8_t attr_taste) {
  bool hot = false;
  int n = 0;
  for (const char* p = text; *p; ++p) {
    uint8_t a = attr;
    if (*p == '#' && !hot) {
      hot = true;
      // A "#" at the very end draws nothing, in keeping with AnzeigeLaenge.
      if (!p[1]) break;
      ++p;
      a = attr_taste;
    }
    platform::ZelleSetzen(spalte + n++, zeile, static_cast<uint8_t>(*p), a);
  }
}

void LeisteZeichnen() {
  const platform::FarbSchema& f = platform::AktuellesFarbSchema();
  platform::RechteckFuellen(0, kLeistenZeile, TEXT_SPALTEN, 1, ' ', f.leiste);
  Titel liste[MNU_MAX_MENUES];
  int n = TitelListe(liste);
  for (int i = 0; i < n; ++i) {
    // z.titel keeps its value after the menu closes, so the state has to be asked too or the
    // closed bar would show a highlight.
    bool aktuell = z.lauf != Lauf::Zu && i == z.titel;
    uint8_t a = aktuell ? f.leiste_wahl : f.leiste;
    uint8_t at = aktuell ? f.leiste_wahl_taste : f.leiste_taste;
    // Filling is left to the current title: a fill for the title to its right would paint over the
    // blank they share and cut the highlight short.
    if (aktuell)
      platform::RechteckFuellen(liste[i].spalte, kLeistenZeile, liste[i].breite, 1, ' ', a);
    HotText(liste[i].spalte + 1, kLeistenZeile, MnuTabelle(liste[i].slot)[0].text, a, at);
  }
}

void KlappeZeichnen(const MNU_ITEM* t, const Klappe& k) {
  const platform::FarbSchema& f = platform::AktuellesFarbSchema();
  platform::RahmenZeichnen(k.spalte, kKlappenZeile, k.breite, k.hoehe, f.menue);
  for (int i = 1; i <= k.zeilen; ++i) {
    int zeile = kKlappenZeile + i;
    if (IstTrenner(t[i])) {
      platform::RechteckFuellen(k.spalte + 1, zeile, k.breite - 2, 1, platform::ZCH_WAAGRECHT,
                                f.menue);
      // The line's ends replace the frame cells, joining the separator to the frame.
      platform::ZelleSetzen(k.spalte, zeile, platform::ZCH_T_LINKS, f.menue);
      platform::ZelleSetzen(k.spalte + k.breite - 1, zeile, platform::ZCH_T_RECHTS, f.menue);
      continue;
    }
    // A z.wahl of 0 matches no row, since the rows count from 1.
    bool gewaehlt = i == z.wahl;
    uint8_t a = gewaehlt ? f.menue_wahl : f.menue;
    uint8_t at = gewaehlt ? f.menue_wahl_taste : f.menue_taste;
    platform::RechteckFuellen(k.spalte + 1, zeile, k.breite - 2, 1, ' ', a);
    if (MnuMarker(t[i].id, MNU_LESEN))
      platform::ZelleSetzen(k.spalte + 2, zeile, platform::ZCH_HAKEN, a);
    HotText(k.spalte + 4, zeile, t[i].text, a, at);
  }
  if (z.schatten) platform::SchattenZeichnen(k.spalte, kKlappenZeile, k.breite, k.hoehe);
}

void ErklaerungZeichnen(const char* text) {
  uint8_t a = platform::AktuellesFarbSchema().info;
  platform::RechteckFuellen(0, kErklaerZeile, TEXT_SPALTEN, 1, ' ', a);
  platform::TextSchreiben(2, kErklaerZeile, text, a, TEXT_SPALTEN - 2);
}

// Needs a current title; callers make sure that a pull-down is open.
Klappe AktuelleKlappe() {
  Titel liste[MNU_MAX_MENUES];
  TitelListe(liste);
  return KlappenMass(AktuelleTabelle(), liste[z.titel].spalte);
}

// The screen of the running menu: the screen from before, the bar with the
// current title, the open pull-down and the explanation row.
void MenueZeichnen() {
  // Starting from the saved screen wipes the pull-down drawn before, which may have stood
  // elsewhere or been larger.
  platform::SchirmZurueck(z.unter_menue);
  platform::TextSchirm().cursor_sichtbar = false;
  LeisteZeichnen();
  const MNU_ITEM* t = AktuelleTabelle();
  if (z.lauf == Lauf::Offen) {
    KlappeZeichnen(t, AktuelleKlappe());
    ErklaerungZeichnen(z.wahl ? t[z.wahl].hilfe : nullptr);
  } else {
    ErklaerungZeichnen(t[0].hilfe);
  }
}

// Searches from the top for a positive richtung, else from the bottom; 0 when the pull-down holds
// nothing but separators.
int ErstesItem(const MNU_ITEM* t, int richtung) {
  int n = ItemZeilen(t);
  for (int k = 0; k < n; ++k) {
    int i = richtung > 0 ? 1 + k : n - k;
    if (!IstTrenner(t[i])) return i;
  }
  return 0;
}

void Bewegen(int richtung) {
  const MNU_ITEM* t = AktuelleTabelle();
  int n = ItemZeilen(t);
  // 0 means that there is nothing to select, so there is nowhere to move.
  if (z.wahl == 0) return;
  int i = z.wahl;
  for (int k = 0; k < n; ++k) {
    // Steps through 1 to n in a ring: with n = 5, down from 5 gives 9 + 1 = 10, remainder 0, item
    // 1; up from 1 gives remainder 4, item 5. After n steps the search is back at its start, so a
    // lone item stays selected.
    i = (i - 1 + richtung + n) % n + 1;
    if (!IstTrenner(t[i])) break;
  }
  z.wahl = i;
}

// Also used to change title or go from the bar to a pull-down while the menu runs.
void Oeffnen(int titel, Lauf lauf) {
  // Saved just on leaving the closed state; a later copy would contain the menu and closing could
  // not remove it.
  if (z.lauf == Lauf::Zu) platform::SchirmSichern(&z.unter_menue);
  z.lauf = lauf;
  z.titel = titel;
  // ErstesItem works on the current table, so z.titel has to be set before this.
  z.wahl = lauf == Lauf::Offen ? ErstesItem(AktuelleTabelle(), 1) : 0;
  MenueZeichnen();
}

// The restored copy was taken with the bar closed, so the highlight goes away without a redraw of
// the bar.
void Schliessen() {
  platform::SchirmZurueck(z.unter_menue);
  z.lauf = Lauf::Zu;
  z.wahl = 0;
  z.maus_gedrueckt = false;
}

// Fills in what the caller of MnuEventVerarbeiten gets; the constant true lets handlers return the
// call directly.
bool Antwort(EVENT* e, uint16_t art, uint16_t taste, uint16_t option) {
  e->wArt = art;
  e->wTaste = taste;
  e->wOption = option;
  return true;
}

// Ends the menu without a choice; the event that caused it is swallowed and the caller sees
// EVT_KEIN.
bool Verlassen(EVENT* e) {
  Schliessen();
  return Antwort(e, EVT_KEIN, 0, 0);
}

// A choice reaches the caller as a key event with key 0 and the item's id in wOption. The screen
// is already restored by then.
bool Waehlen(EVENT* e, int i) {
  uint16_t id = AktuelleTabelle()[i].id;
  Schliessen();
  return Antwort(e, EVT_TASTE, 0, id);
}

// The title whose hot key is c, searched after the current one (so that
// titles with the same letter are reached in turn); -1 for none.
int TitelMitTaste(unsigned char c, int nach) {
  if (!c) return -1;
  Titel liste[MNU_MAX_MENUES];
  int n = TitelListe(liste);
  for (int k = 1; k <= n; ++k) {
    // With three titles and nach = 1 the order is 2, 0, 1: the current title comes last and is
    // found again if no other has the letter. nach = -1 starts at title 0.
    int i = ((nach + k) % n + n) % n;
    if (HotTaste(MnuTabelle(liste[i].slot)[0].text) == c) return i;
  }
  return -1;
}

int TitelBei(int spalte, int zeile) {
  if (zeile != kLeistenZeile) return -1;
  Titel liste[MNU_MAX_MENUES];
  int n = TitelListe(liste);
  for (int i = 0; i < n; ++i) {
    // The blank shared by two titles counts for the right one; the last title keeps its own.
    int ende = liste[i].spalte + liste[i].breite - (i + 1 < n ? 1 : 0);
    if (spalte >= liste[i].spalte && spalte < ende) return i;
  }
  return -1;
}

// Includes the frame and separators, so that a press there can be told from one outside, which
// closes the menu.
bool InKlappe(int spalte, int zeile) {
  if (z.lauf != Lauf::Offen) return false;
  Klappe k = AktuelleKlappe();
  return spalte >= k.spalte && spalte < k.spalte + k.breite && zeile >= kKlappenZeile &&
         zeile < kKlappenZeile + k.hoehe;
}

int ItemBei(int spalte, int zeile) {
  if (z.lauf != Lauf::Offen) return 0;
  const MNU_ITEM* t = AktuelleTabelle();
  Klappe k = AktuelleKlappe();
  // The top frame row gives 0 and the row below it item 1. Frame cells and separators count as no
  // item.
  int i = zeile - kKlappenZeile;
  if (i < 1 || i > k.zeilen || spalte <= k.spalte || spalte >= k.spalte + k.breite - 1) return 0;
  return IstTrenner(t[i]) ? 0 : i;
}

int TitelAnzahl() {
  Titel liste[MNU_MAX_MENUES];
  return TitelListe(liste);
}

bool IstHilfenTitel() {
  const MNU_ITEM* t = AktuelleTabelle();
  return t && t[0].id == kHilfenTitel;
}

// Keys while the menu runs.
bool TasteImMenue(EVENT* e) {
  // False means that the menu used up the key and goes on; true means that e now holds an answer
  // for the caller.
  uint16_t k = e->wTaste;
  int n = TitelAnzahl();
  bool offen = z.lauf == Lauf::Offen;
  switch (k) {
    case T_ESC:
    case T_F10:
      return Verlassen(e);
    case T_F1:
      // Elsewhere F1 closes the menu and is passed on as a key.
      if (IstHilfenTitel()) {
        if (!offen) Oeffnen(z.titel, Lauf::Offen);
        return false;
      }
      Schliessen();
      return Antwort(e, EVT_TASTE, T_F1, 0);
    // The state is kept, so an open pull-down is followed by the neighbour's open pull-down. Left
    // adds n - 1: from title 0 of four that gives 3.
    case T_LINKS:
    case T_RECHTS:
      // The caller closes a menu bar without titles before keys arrive here.
      if (n > 0) Oeffnen((z.titel + (k == T_RECHTS ? 1 : n - 1)) % n, z.lauf);
      return false;
    case T_RUNTER:
    case T_HOCH:
      if (!offen) {
        Oeffnen(z.titel, Lauf::Offen);
      } else {
        Bewegen(k == T_RUNTER ? 1 : -1);
        MenueZeichnen();
      }
      return false;
    case T_POS1:
    case T_ENDE:
      if (offen) {
        z.wahl = ErstesItem(AktuelleTabelle(), k == T_POS1 ? 1 : -1);
        MenueZeichnen();
      }
      return false;
    case T_ENTER:
      if (!offen) {
        Oeffnen(z.titel, Lauf::Offen);
        return false;
      }
      if (z.wahl) return Waehlen(e, z.wahl);
      return false;
    default:
      break;
  }
  // Alt+letter changes the title even over an open pull-down; one that matches no title is
  // swallowed.
  if (unsigned char a = AltBuchstabe(k)) {
    int t = TitelMitTaste(a, z.titel);
    if (t >= 0) Oeffnen(t, Lauf::Offen);
    return false;
  }
  // A plain letter chooses an item at once when a pull-down is open, and opens a title when just
  // the bar is active.
  if (k < 256) {
    unsigned char c = Gross(static_cast<unsigned char>(k));
    if (offen) {
      const MNU_ITEM* t = AktuelleTabelle();
      for (int i = 1; i <= ItemZeilen(t); ++i)
        if (!IstTrenner(t[i]) && HotTaste(t[i].text) == c) return Waehlen(e, i);
    } else if (int t = TitelMitTaste(c, z.titel); t >= 0) {
      Oeffnen(t, Lauf::Offen);
    }
  }
  return false;
}

// Supports both clicking and dragging: a press opens or selects, movement with the button held
// follows the pointer, and the release over an item chooses it.
bool MausImMenue(EVENT* e) {
  int sp = e->wSpalte;
  int ze = e->wZeile;
  switch (e->wArt) {
    case EVT_LINKS_GEDRUECKT: {
      z.maus_gedrueckt = true;
      if (int t = TitelBei(sp, ze); t >= 0) {
        // A press on the title already open changes nothing and spares the redraw.
        if (t != z.titel || z.lauf != Lauf::Offen) Oeffnen(t, Lauf::Offen);
        return false;
      }
      if (int i = ItemBei(sp, ze)) {
        z.wahl = i;
        MenueZeichnen();
        return false;
      }
      // On the frame or a separator the press is ignored; outside the menu it closes it.
      if (InKlappe(sp, ze)) return false;
      return Verlassen(e);
    }
    case EVT_MAUS_BEWEGT:
      if (!z.maus_gedrueckt) return false;
      if (int t = TitelBei(sp, ze); t >= 0 && (t != z.titel || z.lauf != Lauf::Offen)) {
        Oeffnen(t, Lauf::Offen);
      } else if (int i = ItemBei(sp, ze); i && i != z.wahl) {
        z.wahl = i;
        MenueZeichnen();
      }
      return false;
    case EVT_LINKS_LOSGELASSEN: {
      // Remembered before clearing, since a release counts as a choice only if the menu saw the
      // press.
      bool war_gedrueckt = z.maus_gedrueckt;
      z.maus_gedrueckt = false;
      if (int i = ItemBei(sp, ze); i && war_gedrueckt) return Waehlen(e, i);
      return false;
    }
    default:
      return false;
  }
}

bool ImMenue(EVENT* e) {
  switch (e->wArt) {
    case EVT_TASTE:
      z.alt_allein = false;
      return TasteImMenue(e);
    case EVT_ALT_GEDRUECKT:
      z.alt_allein = true;
      return false;
    case EVT_ALT_LOSGELASSEN:
      // A tap of Alt leaves the menu. The release after Alt+letter does not, because the letter
      // has cleared the flag.
      if (z.alt_allein) {
        z.alt_allein = false;
        return Verlassen(e);
      }
      return false;
    case EVT_LINKS_GEDRUECKT:
      z.alt_allein = false;
      return MausImMenue(e);
    // Other events end up here too and are swallowed by the default branch there.
    default:
      return MausImMenue(e);
  }
}

// True passes the event on to the caller; false means that it opened the menu.
bool Geschlossen(EVENT* e) {
  int n = TitelAnzahl();
  if (!z.sichtbar || n == 0) return true;
  switch (e->wArt) {
    case EVT_ALT_GEDRUECKT:
      z.alt_allein = true;
      // The press is hidden from the caller, as it may turn out to be the tap that activates the
      // bar.
      return Antwort(e, EVT_KEIN, 0, 0);
    case EVT_ALT_LOSGELASSEN:
      if (z.alt_allein) {
        z.alt_allein = false;
        Oeffnen(0, Lauf::Leiste);
        return false;
      }
      return Antwort(e, EVT_KEIN, 0, 0);
    case EVT_TASTE:
      z.alt_allein = false;
      if (e->wTaste == T_F10) {
        Oeffnen(0, Lauf::Leiste);
        return false;
      }
      // AltBuchstabe gives 0 for keys that are no Alt+letter, and TitelMitTaste answers that with
      // -1, so they go to the caller.
      if (int t = TitelMitTaste(AltBuchstabe(e->wTaste), -1); t >= 0) {
        Oeffnen(t, Lauf::Offen);
        return false;
      }
      return true;
    case EVT_LINKS_GEDRUECKT:
      z.alt_allein = false;
      if (int t = TitelBei(e->wSpalte, e->wZeile); t >= 0) {
        // Lets the same press go on as a drag into the pull-down that opens.
        z.maus_gedrueckt = true;
        Oeffnen(t, Lauf::Offen);
        return false;
      }
      return true;
    default:
      return true;
  }
}

}  // namespace

void MnuSetSchatten(int /*n*/, int an) {
  z.schatten = an != 0;
}

bool MnuMitSchatten() {
  return z.schatten;
}

void MnuAktivieren(int /*n*/) {
  // A second call just redraws; saving again would take the bar itself for the row under it.
  if (!z.sichtbar) {
    platform::TextBildschirm& s = platform::TextSchirm();
    for (int i = 0; i < TEXT_SPALTEN; ++i) z.unter_leiste[i] = s.zellen[kLeistenZeile][i];
    z.sichtbar = true;
  }
  LeisteZeichnen();
}

void MnuDeaktivieren() {
  // Must come before the row is put back: the screen restored by Schliessen contains the bar.
  if (z.lauf != Lauf::Zu) Schliessen();
  if (z.sichtbar) {
    for (int i = 0; i < TEXT_SPALTEN; ++i)
      platform::ZelleSetzen(i, kLeistenZeile, z.unter_leiste[i].zeichen,
                            z.unter_leiste[i].attribut);
  }
  z.sichtbar = false;
  z.alt_allein = false;
}

void MnuEntfernen(int /*n*/) {
  MnuDeaktivieren();
  MnuAllesEntfernen();
  // The old index could lie beyond the titles set up next.
  z.titel = 0;
}

bool MnuLeisteSichtbar() {
  return z.sichtbar;
}

void MnuLeisteNeuZeichnen() {
  if (z.sichtbar) LeisteZeichnen();
}

bool MnuLaeuft() {
  return z.lauf != Lauf::Zu;
}

bool MnuEventVerarbeiten(EVENT* e) {
  // Cleared so that an event passed through cannot be mistaken for a chosen item.
  e->wOption = 0;
  // Pull-downs removed behind the running menu's back end it.
  if (z.lauf != Lauf::Zu && TitelAnzahl() == 0) z.lauf = Lauf::Zu;
  if (z.lauf == Lauf::Zu) return Geschlossen(e);
  return ImMenue(e);
}

void MnuLeerlaufSetzen(void (*leerlauf)()) {
  z.leerlauf = leerlauf;
}

// With the menu closed and the event not meant for it, this returns after a single read. Once the
// menu has used up an event it waits for more until one yields an answer.
void MnuEingabe(EVENT* e) {
  platform::MenueEventLesen(e);
  // While the bar or a pull-down is open the caller's idle work (the clock)
  // goes on.
  while (!MnuEventVerarbeiten(e)) platform::MenueAufEventWarten(e, z.leerlauf);
}

uint8_t MnuInfoAttribut() {
  return platform::AktuellesFarbSchema().info;
}

}  // namespace kalmo
