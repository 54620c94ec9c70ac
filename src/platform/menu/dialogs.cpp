/*
 * Draws framed windows straight into the text screen and puts back the saved screen when they
 * close. The message window returns at once and keeps its saved screen in nachricht until the next
 * DlgNachricht call, while the help window and the scheme choice hold theirs locally and loop over
 * events until a key ends them. Colours come from the scheme in force, which DlgFarbPalette
 * changes while the user is still choosing, so that its own drawing and the menu bar act as the
 * preview.
 */
#include "platform/menu/dialogs.h"

#include <cstring>

#include "platform/menu/color_schemes.h"
#include "platform/menu/menu_events.h"
#include "platform/menu/menu_toolkit.h"
#include "platform/menu/text_cells.h"
#include "platform/menu/toolkit_options.h"

namespace kalmo {
namespace {

using platform::TEXT_SPALTEN;
using platform::TEXT_ZEILEN;

// The help window: rows 2 to 22, columns 2 to 77.
constexpr int kHilfeSpalte = 2;
constexpr int kHilfeZeile = 2;
constexpr int kHilfeBreite = 76;
constexpr int kHilfeHoehe = 21;
// The frame takes two rows, which leaves 19 lines of text to a page.
constexpr int kHilfeSeite = kHilfeHoehe - 2;
constexpr int kHilfeText = kHilfeBreite - 4;
constexpr int kErklaerZeile = 24;

constexpr uint8_t kPfeilHoch = 0x18;
constexpr uint8_t kPfeilRunter = 0x19;
constexpr uint8_t kZeiger = 0x10;

// The copy in unter is valid only while offen is set.
struct Nachricht {
  bool offen = false;
  platform::SchirmKopie unter;
};
Nachricht nachricht;

int Laenge(const char* s) {
  return s ? static_cast<int>(std::strlen(s)) : 0;
}

// Counts up to the terminating null pointer; a null list counts as empty.
int Zeilen(const char* const* zeilen) {
  int n = 0;
  if (zeilen)
    while (zeilen[n]) ++n;
  return n;
}

// The start that lets a window of the size fit (its shadow included).
int Einpassen(int start, int groesse, int grenze) {
  // With a limit of 80, a size of 20 and a start of 70 the window moves to 60. One larger than the
  // limit would start below 0 and is put at 0.
  if (start + groesse > grenze) start = grenze - groesse;
  return start < 0 ? 0 : start;
}

// Columns to keep free to the right of a window for its shadow.
int Schatten() {
  return MnuMitSchatten() ? 2 : 0;
}

void SchattenWennEin(int spalte, int zeile, int breite, int hoehe) {
  if (MnuMitSchatten()) platform::SchattenZeichnen(spalte, zeile, breite, hoehe);
}

void TitelZeichnen(int spalte, int zeile, int breite, const char* titel, uint8_t attr) {
  int n = Laenge(titel);
  if (n == 0) return;
  if (n > breite - 4) n = breite - 4;
  // Centres the text with a blank on each side: 11 letters in a width of 18 put the blanks at
  // offsets 2 and 14 and the text at 3 to 13.
  int start = spalte + (breite - n - 2) / 2;
  platform::ZelleSetzen(start, zeile, ' ', attr);
  platform::TextSchreiben(start + 1, zeile, titel, attr, n);
  platform::ZelleSetzen(start + 1 + n, zeile, ' ', attr);
}

void ErklaerungZeigen(const char* text, uint8_t attr) {
  platform::RechteckFuellen(0, kErklaerZeile, TEXT_SPALTEN, 1, ' ', attr);
  platform::TextSchreiben(2, kErklaerZeile, text, attr, TEXT_SPALTEN - 2);
}

void HilfeZeichnen(const char* titel, const char* const* zeilen, int n, int oben) {
  const platform::FarbSchema& f = platform::AktuellesFarbSchema();
  platform::RahmenZeichnen(kHilfeSpalte, kHilfeZeile, kHilfeBreite, kHilfeHoehe, f.fenster);
  TitelZeichnen(kHilfeSpalte, kHilfeZeile, kHilfeBreite, titel, f.fenster_titel);
  for (int i = 0; i < kHilfeSeite && oben + i < n; ++i)
    platform::TextSchreiben(kHilfeSpalte + 2, kHilfeZeile + 1 + i, zeilen[oben + i], f.fenster,
                            kHilfeText);
  int rechts = kHilfeSpalte + kHilfeBreite - 1;
  // The arrows on the right frame tell that lines lie above or below the page shown.
  if (oben > 0) platform::ZelleSetzen(rechts, kHilfeZeile + 1, kPfeilHoch, f.fenster_titel);
  if (oben + kHilfeSeite < n)
    platform::ZelleSetzen(rechts, kHilfeZeile + kHilfeSeite, kPfeilRunter, f.fenster_titel);
}

}  // namespace

void DlgNachricht(const char* const* zeilen, int spalte, int zeile) {
  // The old window goes first; otherwise the copy taken below would contain it and closing would
  // bring it back.
  if (nachricht.offen) {
    platform::SchirmZurueck(nachricht.unter);
    nachricht.offen = false;
  }
  if (!zeilen) return;
  int n = Zeilen(zeilen);
  if (n > TEXT_ZEILEN - 2) n = TEXT_ZEILEN - 2;
  int text_breite = 0;
  for (int i = 0; i < n; ++i)
    if (Laenge(zeilen[i]) > text_breite) text_breite = Laenge(zeilen[i]);
  if (text_breite > TEXT_SPALTEN - 4) text_breite = TEXT_SPALTEN - 4;
  int breite = text_breite + 4;
  int hoehe = n + 2;
  spalte = Einpassen(spalte, breite + Schatten(), TEXT_SPALTEN);
  // One row is kept free below for the shadow, whether or not shadows are on.
  zeile = Einpassen(zeile, hoehe + 1, TEXT_ZEILEN);

  platform::SchirmSichern(&nachricht.unter);
  nachricht.offen = true;
  uint8_t a = platform::AktuellesFarbSchema().fenster;
  platform::RahmenZeichnen(spalte, zeile, breite, hoehe, a);
  for (int i = 0; i < n; ++i)
    platform::TextSchreiben(spalte + 2, zeile + 1 + i, zeilen[i], a, text_breite);
  SchattenWennEin(spalte, zeile, breite, hoehe);
}

void DlgHilfe(const char* titel, const char* const* zeilen) {
  platform::SchirmKopie unter;
  platform::SchirmSichern(&unter);
  platform::TextSchirm().cursor_sichtbar = false;
  int n = Zeilen(zeilen);
  // The top line at which the last page is full: 30 lines give 11, and a text of up to 19 lines
  // gives 0, so it does not scroll.
  int letzte_seite = n > kHilfeSeite ? n - kHilfeSeite : 0;
  int oben = 0;
  SchattenWennEin(kHilfeSpalte, kHilfeZeile, kHilfeBreite, kHilfeHoehe);
  for (;;) {
    HilfeZeichnen(titel, zeilen, n, oben);
    EVENT e;
    platform::MenueAufEventWarten(&e);
    if (e.wArt != EVT_TASTE) continue;
    switch (e.wTaste) {
      case T_ESC:
        platform::SchirmZurueck(unter);
        return;
      case T_HOCH:
        --oben;
        break;
      case T_RUNTER:
        ++oben;
        break;
      case T_BILD_AUF:
        oben -= kHilfeSeite;
        break;
      case T_BILD_AB:
        oben += kHilfeSeite;
        break;
      case T_POS1:
        oben = 0;
        break;
      case T_ENDE:
        oben = letzte_seite;
        break;
      default:
        break;
    }
    // The keys above may overshoot; with 30 lines, page down from 0 gives 19 and is brought back
    // to 11.
    if (oben > letzte_seite) oben = letzte_seite;
    if (oben < 0) oben = 0;
  }
}

void DlgFarbPalette() {
  platform::SchirmKopie unter;
  platform::SchirmSichern(&unter);
  platform::TextSchirm().cursor_sichtbar = false;
  const int anzahl = platform::FarbSchemaAnzahl();
  int text_breite = 0;
  for (int i = 0; i < anzahl; ++i)
    if (Laenge(platform::FarbSchemaNr(i).name) > text_breite)
      text_breite = Laenge(platform::FarbSchemaNr(i).name);
  // Besides the name: two frame cells, the pointer, a blank on each side of the coloured bar and
  // one inside it at each end. The minimum of 18 has room for the window's title.
  const int breite = text_breite + 8 > 18 ? text_breite + 8 : 18;
  const int hoehe = anzahl + 2;
  const int spalte = (TEXT_SPALTEN - breite) / 2;
  const int zeile = 6;

  DLG_OPTIONEN& o = DlgOptionen();
  // A number beyond the list counts as scheme 0, and Escape then writes that 0 back.
  const uint16_t alt = o.farbschema < anzahl ? o.farbschema : 0;
  int wahl = alt;
  SchattenWennEin(spalte, zeile, breite, hoehe);
  for (;;) {
    // The bar, the window and the info row are shown in the scheme under the cursor.
    o.farbschema = static_cast<uint16_t>(wahl);
    const platform::FarbSchema& f = platform::AktuellesFarbSchema();
    MnuLeisteNeuZeichnen();
    platform::RahmenZeichnen(spalte, zeile, breite, hoehe, f.fenster);
    TitelZeichnen(spalte, zeile, breite, "Farbpalette", f.fenster_titel);
    for (int i = 0; i < anzahl; ++i) {
      const platform::FarbSchema& s = platform::FarbSchemaNr(i);
      platform::RechteckFuellen(spalte + 3, zeile + 1 + i, breite - 6, 1, ' ', s.menue);
      platform::TextSchreiben(spalte + 4, zeile + 1 + i, s.name, s.menue, text_breite);
      platform::ZelleSetzen(spalte + 1, zeile + 1 + i, i == wahl ? kZeiger : ' ', f.fenster);
    }
    ErklaerungZeigen("Farbschema mit den Cursortasten wählen, [Enter] übernimmt, [Esc] bricht ab.",
                     f.info);
    EVENT e;
    platform::MenueAufEventWarten(&e);
    if (e.wArt != EVT_TASTE) continue;
    if (e.wTaste == T_ENTER || e.wTaste == T_ESC) {
      // Enter needs no store, since the option already holds the scheme under the cursor.
      if (e.wTaste == T_ESC) o.farbschema = alt;
      platform::SchirmZurueck(unter);
      // The restored screen still shows the bar in the colours from before the choice.
      MnuLeisteNeuZeichnen();
      return;
    }
    // Adding anzahl before the remainder keeps it from going negative, so up from the first scheme
    // leads to the last.
    if (e.wTaste == T_HOCH) wahl = (wahl + anzahl - 1) % anzahl;
    if (e.wTaste == T_RUNTER) wahl = (wahl + 1) % anzahl;
    if (e.wTaste == T_POS1) wahl = 0;
    if (e.wTaste == T_ENDE) wahl = anzahl - 1;
  }
}

}  // namespace kalmo
