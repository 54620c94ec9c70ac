// The coordinate editor on a working copy of all coordinate blocks.
//
// Moves reach Koo at once when the entry changes or the mouse selects another
// field (the commit below); everything else reaches Koo only with Einfg or
// ENDE, and z takes the whole working copy back from Koo.
//
// All positions are field coordinates (y upward from the bottom edge), the
// system the values, labels, legend and status line are drawn in; the
// pointer's device position is turned into a field point where it is read.
#include "pictures/coordinate_editor.h"

#include <cstring>

#include "cycle/value_output.h"
#include "logging/error_file.h"
#include "logging/fatal_exit.h"
#include "model/menu_marks.h"
#include "model/options.h"
#include "pictures/mouse_pointer.h"
#include "pictures/picture_display.h"
#include "platform/display/event.h"
#include "platform/display/presenter.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/graphics/graphics_mouse.h"
#include "platform/menu/menu_toolkit.h"
#include "platform/menu/toolkit_input.h"
#include "platform/os/memory.h"

namespace kalmo {

constexpr const char* kModul = "KALEDMSM";

KooSatz* HilfsKoo[MAX_FILES];

namespace {

// The display switches that would add texts to the fields; they are off while
// the editor runs.
constexpr uint16_t kMarken[] = {MARKE_KANAELE, MARKE_ZEIT, MARKE_INFOZEILE,
                                MARKE_NAME,    MARKE_TEXT, MARKE_EINHEIT};
constexpr int kAnzahlMarken = sizeof kMarken / sizeof kMarken[0];

// Keys of the editor that the picture phase does not name.
constexpr int T_STRG_B = 2;
constexpr int T_STRG_F = 6;
constexpr int T_STRG_H = 8;
constexpr int T_KLEIN_S = 's';
constexpr int T_KLEIN_Z = 'z';
constexpr int T_ALT_F = 289;
constexpr int T_ALT_H = 291;
constexpr int T_ALT_B = 304;
constexpr int T_STRG_F3 = 352;
constexpr int T_STRG_F5 = 354;  // .. Ctrl+F8 357
constexpr int T_ALT_F5 = 364;   // .. Alt+F8 367

constexpr int kGroessterSchritt = 20;
constexpr int kGroessterFaktor = 255;

uint8_t FarbeMinus(uint8_t farbe) {
  const int f = farbe - 1;
  return static_cast<uint8_t>(f < 0 ? maxfarbe() : f);
}

uint8_t FarbePlus(uint8_t farbe) {
  const int f = farbe + 1;
  return static_cast<uint8_t>(f > maxfarbe() ? 0 : f);
}

// The four band colours of an entry in the order of Ctrl/Alt+F5 .. F8.
uint8_t* BandFarbe(KooSatz& koo, int eintrag, int band) {
  switch (band) {
    case 0:
      return &koo.FarbeOIG[eintrag];
    case 1:
      return &koo.FarbeOPG[eintrag];
    case 2:
      return &koo.FarbeUPG[eintrag];
    default:
      return &koo.FarbeUIG[eintrag];
  }
}

void EintragKopieren(KooSatz* nach, const KooSatz& von) {
  std::memcpy(nach, &von, sizeof von);
}

// The pointer as a field point.
void MausFeldPunkt(const EditorZustand& z, int* x, int* y) {
  MAUSINFO m;
  mausinformation(&m);
  *x = m.x;
  *y = z.ymax - m.y;
}

// The status line shows the pointer's place, not the field's.
void StatusZeile(EditorZustand* z) {
  MAUSINFO m;
  mausinformation(&m);
  const KooSatz& h = *HilfsKoo[z->bild];
  const int e = z->eintrag;
  setzezeichenparameter(1, 2);
  setzezeichendarstellung(0, 0);
  gprintf_alt_loeschen(5, 5,
                       "%2d:Bild=%d Typ=%d Kan.=%5d x=%4d y=%4d icr=%2d Sta.=%01x Breit=%3d "
                       "Hoch=%3d",
                       e, z->bild, Kuerzel[z->kanal]->Typ, z->kanal, m.x, z->ymax - m.y, z->icr,
                       static_cast<unsigned>(h.Status[e]), h.Breite[e], h.Hoehe[e]);
  z->status_spalte = m.x;
  z->status_zeile = m.y;
}

bool MausWoanders(const EditorZustand& z) {
  MAUSINFO m;
  mausinformation(&m);
  return m.x != z.status_spalte && m.y != z.status_zeile;
}

// The position label "entry:channel" of the current entry at its working
// place, drawn twice in toggle mode: the screen is left as it was. The screen
// reaches the glass only when input is polled, so it is shown once between
// the two drawings; that makes the label flicker there.
void LabelBlinken(const EditorZustand& z) {
  const KooSatz& h = *HilfsKoo[z.bild];
  const int e = z.eintrag;
  setzezeichenparameter(h.Breite[e], h.Hoehe[e]);
  setzezeichendarstellung(1, 2);
  gprintf(h.x[e], h.y[e], "%3d:%3d", e, h.Kanal[e]);
  platform::EingabeAbfragen(0);
  gprintf(h.x[e], h.y[e], "%3d:%3d", e, h.Kanal[e]);
}

bool Verschoben(const EditorZustand& z) {
  const KooSatz& h = *HilfsKoo[z.bild];
  const KooSatz& k = *Koo[z.bild];
  return h.x[z.eintrag] != k.x[z.eintrag] || h.y[z.eintrag] != k.y[z.eintrag];
}

// The commit of the current entry's move: the value leaves its old place
// (toggle mode removes it), x, y and Status go into Koo, and the value is
// drawn at the new place.
void Uebernehmen(const EditorZustand& z) {
  if (!Verschoben(z)) return;
  const KooSatz& h = *HilfsKoo[z.bild];
  KooSatz& k = *Koo[z.bild];
  const int e = z.eintrag;
  setzezeichenparameter(h.Breite[e], h.Hoehe[e]);
  setzezeichendarstellung(1, 2);
  AusgabeMesswertKanal(z.bild, z.kanal, e);
  k.x[e] = h.x[e];
  k.y[e] = h.y[e];
  k.Status[e] = h.Status[e];
  AusgabeMesswertKanal(z.bild, z.kanal, e);
}

void Eintreten(EditorZustand* z, int eintrag) {
  z->eintrag = eintrag;
  z->kanal = HilfsKoo[z->bild]->Kanal[eintrag];
}

void AllesNachKoo() {
  for (int p = 0; p < MAX_FILES; ++p) EintragKopieren(Koo[p], *HilfsKoo[p]);
}

void KanalPruefen(const EditorZustand& z) {
  if (HilfsKoo[z.bild]->Kanal[z.eintrag] < MAX_KANAELE) return;
  printz(kModul, __LINE__,
         "MAX_KANAELE überschritten ! Kanal: %d Koo: %d Zähler: %d i: %d ii: %d\n", z.kanal,
         z.eintrag, z.icr, MAX_FILES, MAX_YX_KOO);
  ppexit(kModul, __LINE__, PPEXIT_ALLGEMEIN, "HilfsKoo[BildNummer]-> Kanal[koo]  >  MAX_KANAELE");
}

// While the right button is held every field under the pointer is taken in
// turn, so the last one in entry order stays current.
void RechtsAuswaehlen(EditorZustand* z) {
  int mx, my;
  MausFeldPunkt(*z, &mx, &my);
  const KooSatz& h = *HilfsKoo[z->bild];
  for (int i = 0; i < MAX_YX_KOO; ++i) {
    if (!VergleicheMausKoo(mx, my, h.x[i], h.y[i])) continue;
    FarbenAusgeben(z->bild, z->eintrag, z->ymax);
    Uebernehmen(*z);
    Eintreten(z, i);
    StatusZeile(z);
  }
}

// While the left button is held the current entry follows the pointer. The
// button and the pointer change only when input is polled, so the drag takes
// one step each pass of the editor's loop.
void LinksZiehen(EditorZustand* z) {
  KooSatz& h = *HilfsKoo[z->bild];
  int mx, my;
  MausFeldPunkt(*z, &mx, &my);
  h.x[z->eintrag] = static_cast<int16_t>(mx);
  h.y[z->eintrag] = static_cast<int16_t>(my);
  if (MausWoanders(*z)) StatusZeile(z);
}

}  // namespace

void HilfsKooAnlegen() {
  const uint64_t frei_kb_vorher = platform::FreierSpeicher() >> 10;
  for (KooSatz*& block : HilfsKoo) {
    block = static_cast<KooSatz*>(platform::Belegen(sizeof(KooSatz)));
    if (!block) ppexit(kModul, __LINE__, PPEXIT_SPEICHER, "*HilfsKoo[]");
  }
  if (Test & TEST_T5) {
    const uint64_t frei = platform::FreierSpeicher();
    const uint64_t frei_kb = frei >> 10;
    printz(kModul, __LINE__,
           "Freispeicher nach alloc '*HilfsKoo[]': $%08lx (%ld kB) (diff= %ld kB)\n",
           static_cast<unsigned long>(frei), static_cast<long>(frei_kb),
           static_cast<long>(frei_kb_vorher) - static_cast<long>(frei_kb));
  }
  for (int p = 0; p < MAX_FILES; ++p) EintragKopieren(HilfsKoo[p], *Koo[p]);
}

void HilfsKooFreigeben() {
  for (KooSatz*& block : HilfsKoo) {
    platform::Freigeben(block);
    block = nullptr;
  }
}

void FarbenAusgeben(int p, int i, int ymax) {
  const KooSatz& h = *HilfsKoo[p];
  const int y = ymax - 15;
  setzezeichenparameter(1, 2);
  setzezeichendarstellung(1, 0);
  gfprintf(h.Farbe[i], 1, y, " gut =%4d", h.Farbe[i]);
  gfprintf(h.FarbeOIG[i], 81, y, ">OIG =%4d", h.FarbeOIG[i]);
  gfprintf(h.FarbeOPG[i], 161, y, ">OPG =%4d", h.FarbeOPG[i]);
  gfprintf(h.FarbeUPG[i], 241, y, "<UPG =%4d", h.FarbeUPG[i]);
  gfprintf(h.FarbeUIG[i], 321, y, "<UIG =%4d", h.FarbeUIG[i]);
  setzezeichenparameter(1, 2);
  setzezeichendarstellung(0, 0);
  setzefarbe(maxfarbe());
}

int EditorTaste(EditorZustand* z, int taste) {
  KooSatz& h = *HilfsKoo[z->bild];
  const int e = z->eintrag;
  switch (taste) {
    case T_RECHTS: {
      const int x = h.x[e] + z->icr;
      h.x[e] = static_cast<int16_t>(x > z->xmax ? 0 : x);
      break;
    }
    case T_LINKS: {
      const int x = h.x[e] - z->icr;
      h.x[e] = static_cast<int16_t>(x < 0 ? z->xmax : x);
      break;
    }
    case T_HOCH: {
      const int y = h.y[e] + z->icr;
      h.y[e] = static_cast<int16_t>(y > z->ymax ? 0 : y);
      break;
    }
    case T_RUNTER: {
      const int y = h.y[e] - z->icr;
      h.y[e] = static_cast<int16_t>(y < 0 ? z->ymax : y);
      break;
    }
    case T_F3:
      z->icr = static_cast<int16_t>(z->icr + 1 > kGroessterSchritt ? 0 : z->icr + 1);
      break;
    case T_STRG_F3:
      z->icr = static_cast<int16_t>(z->icr - 1 < 1 ? kGroessterSchritt : z->icr - 1);
      break;
    case T_BILD_AUF:
      Uebernehmen(*z);
      Eintreten(z, (e + 1) % MAX_YX_KOO);
      break;
    case T_BILD_AB:
      Uebernehmen(*z);
      Eintreten(z, (e + MAX_YX_KOO - 1) % MAX_YX_KOO);
      break;
    case T_CTRL_BILD_AUF:
      Uebernehmen(*z);
      z->kanal = (z->kanal + 1) % MAX_KANAELE;
      h.Kanal[e] = static_cast<int16_t>(z->kanal);
      break;
    case T_CTRL_BILD_AB:
      Uebernehmen(*z);
      z->kanal = (z->kanal + MAX_KANAELE - 1) % MAX_KANAELE;
      h.Kanal[e] = static_cast<int16_t>(z->kanal);
      break;
    case T_KLEIN_S:
      if (h.Status[e] == 0) {
        int mx, my;
        MausFeldPunkt(*z, &mx, &my);
        h.x[e] = static_cast<int16_t>(mx);
        h.y[e] = static_cast<int16_t>(my);
        h.Status[e] = 1;
      } else {
        --h.Status[e];
      }
      break;
    case T_STRG_B:
      if (h.Breite[e] > 1) --h.Breite[e];
      break;
    case T_ALT_B:
      if (h.Breite[e] < kGroessterFaktor) ++h.Breite[e];
      break;
    case T_STRG_H:
      if (h.Hoehe[e] > 1) --h.Hoehe[e];
      break;
    case T_ALT_H:
      if (h.Hoehe[e] < kGroessterFaktor) ++h.Hoehe[e];
      break;
    case T_STRG_F:
      h.Farbe[e] = FarbeMinus(h.Farbe[e]);
      break;
    case T_ALT_F:
      h.Farbe[e] = FarbePlus(h.Farbe[e]);
      break;
    case T_STRG_F5:
    case T_STRG_F5 + 1:
    case T_STRG_F5 + 2:
    case T_STRG_F5 + 3: {
      uint8_t* f = BandFarbe(h, e, taste - T_STRG_F5);
      *f = FarbeMinus(*f);
      break;
    }
    case T_ALT_F5:
    case T_ALT_F5 + 1:
    case T_ALT_F5 + 2:
    case T_ALT_F5 + 3: {
      uint8_t* f = BandFarbe(h, e, taste - T_ALT_F5);
      *f = FarbePlus(*f);
      break;
    }
    case T_F4:
      h.Farbe[e] = STANDARD_FARBE;
      h.FarbeOIG[e] = STANDARD_FARBE_OIG;
      h.FarbeOPG[e] = STANDARD_FARBE_OPG;
      h.FarbeUPG[e] = STANDARD_FARBE_UPG;
      h.FarbeUIG[e] = STANDARD_FARBE_UIG;
      break;
    case T_KLEIN_Z:
      for (int p = 0; p < MAX_FILES; ++p) EintragKopieren(HilfsKoo[p], *Koo[p]);
      break;
    case T_EINFG:
      AllesNachKoo();
      return EDITOR_EINFG;
    case T_ENDE:
      AllesNachKoo();
      return EDITOR_ENDE;
    case T_ESC:
      return EDITOR_ESC;
    default:
      break;
  }
  return 0;
}

int AusgabeMesswerteEditMaus(int p) {
  EditorZustand z;
  z.bild = p;
  z.xmax = maxbreite();
  z.ymax = maxhoehe();

  int marken[kAnzahlMarken];
  for (int i = 0; i < kAnzahlMarken; ++i) {
    marken[i] = MnuMarker(kMarken[i], MNU_LESEN);
    MnuMarker(kMarken[i], MNU_LOESCHEN);
  }

  HilfsKooAnlegen();
  Eintreten(&z, 0);
  z.icr = 10;

  FarbenAusgeben(p, 0, z.ymax);
  setzezeichendarstellung(1, 2);
  AusgabeMesswerteOhneFarben(p);
  setzezeichendarstellung(0, 0);

  int ergebnis = 0;
  while (ergebnis == 0) {
    setzefarbe(maxfarbe());
    KanalPruefen(z);
    const KooSatz& h = *HilfsKoo[p];
    if (h.Status[z.eintrag] > 0 && Verschoben(z)) LabelBlinken(z);

    MAUSINFO m;
    mausinformation(&m);
    if (m.rechts) RechtsAuswaehlen(&z);
    if (m.links) LinksZiehen(&z);

    setzefarbe(maxfarbe());
    if (h.Status[z.eintrag] > 0) LabelBlinken(z);
    if (MausWoanders(z)) StatusZeile(&z);

    EVENT e;
    UtlEvent(&e);
    if (e.wTaste == T_ALT_X) {
      BildEnde();
      ppexit(kModul, __LINE__, PPEXIT_NORMAL, nullptr);
    }
    if (e.wArt == EVT_TASTE) {
      ergebnis = EditorTaste(&z, e.wTaste);
      if (ergebnis != 0) break;
      FarbenAusgeben(p, z.eintrag, z.ymax);
      StatusZeile(&z);
    }
    if (e.wArt == EVT_TASTE || e.wArt == EVT_MAUS_BEWEGT || e.wArt == EVT_LINKS_GEDRUECKT ||
        e.wArt == EVT_RECHTS_GEDRUECKT || e.wArt == EVT_BEIDE_GEDRUECKT)
      FarbenAusgeben(p, z.eintrag, z.ymax);
  }

  for (int i = 0; i < kAnzahlMarken; ++i)
    MnuMarker(kMarken[i], marken[i] ? MNU_SETZEN : MNU_LOESCHEN);
  HilfsKooFreigeben();
  return ergebnis;
}

}  // namespace kalmo
