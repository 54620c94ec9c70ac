/*
 * Turns channel values into text and draws them in the fields of a picture. A pass walks the
 * fields of one coordinate record, picks a colour from the channel's status word, sets the
 * character size and hands over to the single-field drawing, which formats the value and adds the
 * name and text lines. Colour and size are shared drawing state: the single-field function sets
 * neither and draws with what its caller left in force. The status words must be up to date before
 * a pass, because the change bit and the band bits decide what is drawn and how.
 */
#include "cycle/value_output.h"

#include <cstdarg>
#include <cstdio>

#include "logging/error_file.h"
#include "model/menu_marks.h"
#include "model/options.h"
#include "model/output_format.h"
#include "model/status_bits.h"
#include "model/tables.h"
#include "model/time_functions.h"
#include "pictures/mouse_pointer.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/menu/menu_toolkit.h"

namespace kalmo {

constexpr const char* kModul = "KALMO";

namespace {

// The text is formatted into the bounded buffer; the result is the length the
// whole text would have.
int Formatieren(char* puffer, const char* format, va_list args) {
  int n = std::vsnprintf(puffer, GTEXT_LAENGE, format, args);
  // A negative result means that formatting failed, and the buffer may then hold anything. It is
  // emptied so that callers can draw it without a test of their own.
  if (n < 0) {
    puffer[0] = '\0';
    return 0;
  }
  return n;
}

// Every text goes on the picture with the mouse pointer out of the way.
void Zeichnen(int x, int y, const char* s) {
  versteckemaus_ext();
  text(x, y, s);
  zeigemaus_ext();
}

// Common body of the variadic drawing functions. The caller owns the argument list: it starts and
// ends it and must not read from it again after this call.
void Vgprintf(int x, int y, const char* format, va_list args) {
  char puffer[GTEXT_LAENGE];
  Formatieren(puffer, format, args);
  Zeichnen(x, y, puffer);
}

bool Marke(uint16_t id) {
  return MnuMarker(id, MNU_LESEN) != 0;
}

// A value text of more than ten characters is not drawn; the first time in a
// run that is logged.
void MesswertZeichnen(int x, int y, const char* puffer, int laenge) {
  // The length counts the whole text, channel number included. For channel 12, "12: 123.45" has
  // ten characters and is drawn, while "12: 1234.56" has eleven and is dropped.
  if (laenge > MESSWERT_MAX_ZEICHEN) {
    if (!(Flag & FLAG_ZAHL_ZU_LANG)) {
      printz(kModul, __LINE__,
             "Es wurde versucht, eine zu lange Zahl auszugeben !\nDieser Meßwert wurde nicht "
             "ausgegeben !\n");
      Flag |= FLAG_ZAHL_ZU_LANG;
    }
    return;
  }
  Zeichnen(x, y, puffer);
}

// The colour of a measured value by its band, with the log lines of -f.
int MesswertFarbe(int j, int k, const KooSatz& koo) {
  const uint16_t s = Werte[k]->Status;
  const int typ = Kuerzel[k]->Typ;
  // Contradictory bands are only logged, with or without FLAG_F; the colour is still chosen below
  // by the order of the tests in BandFarbe.
  if ((s & UEBEROPG) && (s & UNTERUPG))
    printz(kModul, __LINE__, "FEHLER: Farbe 'OPG+UPG' ??? bei Kanal= %d Type= %d Status= %04x\n", k,
           typ, s);
  if ((s & UEBEROIG) && (s & UNTERUIG))
    printz(kModul, __LINE__, "FEHLER: Farbe 'OIG+UIG' ??? bei Kanal= %d Type= %d Status= $%04x\n",
           k, typ, s);
  if ((s & GUT) || !(Flag & FLAG_F)) return BandFarbe(s, koo, j);
  // These tests run in the same order as those in BandFarbe. When several bits are set, the last
  // line logged therefore names the colour that is returned.
  if (s & UEBEROPG)
    printz(kModul, __LINE__, "FarbeOPG[%d]=%d Kanal= %d Type= %d Status= %04x\n", j,
           koo.FarbeOPG[j], k, typ, s);
  if (s & UEBEROIG)
    printz(kModul, __LINE__, "FarbeOIG[%d]=%d Kanal= %d Type= %d Status= $%04x\n", j,
           koo.FarbeOIG[j], k, typ, s);
  if (s & UNTERUPG)
    printz(kModul, __LINE__, "FarbeUPG[%d]=%d Kanal= %d Type= %d Status= $%04x\n", j,
           koo.FarbeUPG[j], k, typ, s);
  if (s & UNTERUIG)
    printz(kModul, __LINE__, "FarbeUIG[%d]=%d Kanal= %d Type= %d Status= $%04x\n", j,
           koo.FarbeUIG[j], k, typ, s);
  return BandFarbe(s, koo, j);
}

// A message has no bands. It borrows two of the band colours instead: FarbeOPG while MELDUNGEIN is
// set and FarbeUPG while it is not.
int MeldungFarbe(int j, int k, const KooSatz& koo) {
  const bool ein = Werte[k]->Status & MELDUNGEIN;
  const int farbe = ein ? koo.FarbeOPG[j] : koo.FarbeUPG[j];
  if (Flag & FLAG_F) {
    if (ein) {
      printz(kModul, __LINE__, "Farbe für Meldung Ein: %3d Kanal= %3d Type= %2d\n", farbe, k,
             Kuerzel[k]->Typ);
    } else {
      printz(kModul, __LINE__, "Farbe für Meldung Aus: %3d Kanal= %3d Type= %2d\n", farbe, k,
             Kuerzel[k]->Typ);
    }
  }
  return farbe;
}

// Guards every access to Koo in these functions. The range is tested first, so the table is not
// indexed with a bad number, and a picture without a record counts as having no fields.
bool BildMitKoordinaten(int bild) {
  return bild >= 0 && bild < MAX_FILES && Koo[bild];
}

}  // namespace

void gprintf(int x, int y, const char* format, ...) {
  va_list args;
  va_start(args, format);
  Vgprintf(x, y, format, args);
  va_end(args);
}

void gprintf_alt_loeschen(int x, int y, const char* format, ...) {
  va_list args;
  va_start(args, format);
  Vgprintf(x, y, format, args);
  va_end(args);
}

// Draws at the current graphics cursor instead of at given coordinates. It cannot go through
// Zeichnen for that reason and hides and shows the pointer itself.
void gcprintf(const char* format, ...) {
  char puffer[GTEXT_LAENGE];
  va_list args;
  va_start(args, format);
  Formatieren(puffer, format, args);
  va_end(args);
  versteckemaus_ext();
  textaufcursor(puffer);
  zeigemaus_ext();
}

// The colour stays in force after the call, so later texts drawn without a colour of their own use
// it too.
void gfprintf(int farbe, int x, int y, const char* format, ...) {
  setzefarbe(farbe);
  va_list args;
  va_start(args, format);
  Vgprintf(x, y, format, args);
  va_end(args);
}

void gprintfFuerMesswerte(int x, int y, const char* format, ...) {
  char puffer[GTEXT_LAENGE];
  va_list args;
  va_start(args, format);
  int n = Formatieren(puffer, format, args);
  va_end(args);
  MesswertZeichnen(x, y, puffer, n);
}

// Height in pixels of a field's text line, 8 for each step of Hoehe: a Hoehe of 2 gives 16. Bad
// indices and a Hoehe outside 1 to 10 give 0, which adds nothing to a caller's offset.
int ZeichenHoehe(int bild, int eintrag) {
  if (!BildMitKoordinaten(bild) || eintrag < 0 || eintrag >= MAX_YX_KOO) return 0;
  int h = Koo[bild]->Hoehe[eintrag];
  return h >= 1 && h <= 10 ? 8 * h : 0;
}

int BandFarbe(uint16_t status, const KooSatz& koo, int eintrag) {
  // GUT outranks any band bit. Below, the outer band is tested after the inner one on each side,
  // so a status with both UEBEROPG and UEBEROIG ends with FarbeOIG.
  if (status & GUT) return koo.Farbe[eintrag];
  int farbe = koo.Farbe[eintrag];
  if (status & UEBEROPG) farbe = koo.FarbeOPG[eintrag];
  if (status & UEBEROIG) farbe = koo.FarbeOIG[eintrag];
  if (status & UNTERUPG) farbe = koo.FarbeUPG[eintrag];
  if (status & UNTERUIG) farbe = koo.FarbeUIG[eintrag];
  return farbe;
}

int MesswertText(int kanal, const KuerzelSatz& kz, double wert, uint16_t status, bool kanaele,
                 bool einheit, char* puffer, bool* begrenzt) {
  // begrenzt becomes true only for a number without its unit. Texts with a unit and message texts
  // may run past ten characters and are still drawn.
  const unsigned k = static_cast<unsigned>(kanal);
  *begrenzt = false;
  int n;
  switch (kz.Typ) {
    case TYP_MESSWERT:
    case TYP_SKALIERT:
      if (einheit && kanaele) {
        n = std::snprintf(puffer, GTEXT_LAENGE, "%u: %6.2f %s", k, wert, kz.Einheit);
      } else if (kanaele) {
        *begrenzt = true;
        n = std::snprintf(puffer, GTEXT_LAENGE, "%u: %6.2f", k, wert);
      } else if (einheit) {
        n = std::snprintf(puffer, GTEXT_LAENGE, "%6.2f %s", wert, kz.Einheit);
      } else {
        // The format comes from the channel list: only a checked one is run.
        const char* format = AusgabeFormatSicher(kz.Ausgabe) ? kz.Ausgabe : STANDARD_AUSGABE;
        *begrenzt = true;
        n = std::snprintf(puffer, GTEXT_LAENGE, format, wert);
      }
      break;
    // The value and the unit switch play no part for a message; the status bit alone picks one of
    // its two texts.
    case TYP_MELDUNG: {
      const char* t = (status & MELDUNGEIN) ? kz.EinText : kz.AusText;
      if (kanaele) {
        n = std::snprintf(puffer, GTEXT_LAENGE, "%u: %s", k, t);
      } else {
        n = std::snprintf(puffer, GTEXT_LAENGE, "%s", t);
      }
      break;
    }
    default:
      n = std::snprintf(puffer, GTEXT_LAENGE, "n.c.");
      break;
  }
  if (n < 0) {
    puffer[0] = '\0';
    n = 0;
  }
  return n;
}

void AusgabeMesswertKanal(int bild, int kanal, int eintrag) {
  // Must come before Kuerzel and Werte are indexed. AusgabeMesswerteOhneFarben passes the channel
  // of a field on unchecked and relies on this test.
  if (kanal >= MAX_KANAELE || kanal < 0) {
    printz(kModul, __LINE__,
           "Kanal > MAX_KANÄLE ! in AusgabeMesswertKanal() ! bei Kanal= %d Bild= %d\n", kanal,
           bild);
    return;
  }
  if (!BildMitKoordinaten(bild) || eintrag < 0 || eintrag >= MAX_YX_KOO) return;
  const KooSatz& koo = *Koo[bild];
  // A switched-off field is not drawn (the editor's status key shows with its commit).
  if (koo.Status[eintrag] == 0) return;
  const int x = koo.x[eintrag], y = koo.y[eintrag];
  const KuerzelSatz& kz = *Kuerzel[kanal];
  char puffer[GTEXT_LAENGE];
  bool begrenzt = false;
  const int n = MesswertText(kanal, kz, Werte[kanal]->Wert, Werte[kanal]->Status,
                             Marke(MARKE_KANAELE), Marke(MARKE_EINHEIT), puffer, &begrenzt);
  // Only the value itself can be dropped for its length; the name and text lines below are drawn
  // in either case.
  if (begrenzt) {
    MesswertZeichnen(x, y, puffer, n);
  } else {
    Zeichnen(x, y, puffer);
  }
  // Collects the offset of the extra lines. With y 200 and Hoehe 2 the name goes to 184 and the
  // text to 168; with the name switched off, the text takes 184.
  int d = 0;
  if (Marke(MARKE_NAME)) {
    d += ZeichenHoehe(bild, eintrag);
    gprintf(x, y - d, "%s", kz.kks);
  }
  if (Marke(MARKE_TEXT)) {
    d += ZeichenHoehe(bild, eintrag);
    gprintf(x, y - d, "%s", kz.Text);
  }
}

void AusgabeMesswerte(int bild) {
  // The pointer leaves the picture once for all the texts of the pass.
  ZeigerAusserSicht zeiger_weg;
  // Drawn before the loop changes colour and size, so the clock appears in what the caller or the
  // previous pass left in force.
  if (Marke(MARKE_ZEIT)) ZeitIGAusgabe();
  int gezeichnet = 0;
  // Only the pictures of the table have fields (500 and the help pictures have none).
  if (BildMitKoordinaten(bild)) {
    const KooSatz& koo = *Koo[bild];
    for (int j = 0; j < MAX_YX_KOO; ++j) {
      const int k = koo.Kanal[j];
      // Tested before the field's Status, so a bad channel is logged on each pass even when the
      // field is switched off.
      if (k >= MAX_KANAELE || k < 0) {
        printz(kModul, __LINE__,
               "Kanal > MAX_KANÄLE ! in AusgabeMesswert() ! bei i= %d Kanal= %d Bild= %d\n", j, k,
               bild);
        continue;
      }
      // Set anew for each field, so that a type without a colour case below does not inherit the
      // colour of the field before it.
      setzefarbe(13);
      // An unchanged value is skipped, since its text from an earlier pass still stands on the
      // picture. The count below includes fields whose value is then dropped as too long.
      if (koo.Status[j] == 0 || !(Werte[k]->Status & GEAENDERT)) continue;
      ++gezeichnet;
      switch (Kuerzel[k]->Typ) {
        case TYP_MESSWERT:
        case TYP_SKALIERT:
          setzefarbe(MesswertFarbe(j, k, koo));
          break;
        case TYP_MELDUNG:
          setzefarbe(MeldungFarbe(j, k, koo));
          break;
        default:
          break;
      }
      setzezeichenparameter(koo.Breite[j], koo.Hoehe[j]);
      AusgabeMesswertKanal(bild, k, j);
      if (Flag & FLAG_F) printz(kModul, 0, "\n");
    }
  }
  // Puts a fixed colour and size back, so that the info line and later drawing do not depend on
  // the last field.
  setzefarbe(maxfarbe());
  setzezeichenparameter(1, 2);
  if (Marke(MARKE_INFOZEILE))
    gprintf(5, 5, "Bild-Nr.: %3d  Anzahl d. geaenderten Werte: %3d", bild, gezeichnet);
}

// Draws the switched-on fields whether or not their value changed, in the colour the caller has
// set. On return the character size is 1 by 1, not the size it found.
void AusgabeMesswerteOhneFarben(int bild) {
  ZeigerAusserSicht zeiger_weg;
  if (BildMitKoordinaten(bild)) {
    const KooSatz& koo = *Koo[bild];
    for (int j = 0; j < MAX_YX_KOO; ++j) {
      if (koo.Status[j] == 0) continue;
      setzezeichenparameter(koo.Breite[j], koo.Hoehe[j]);
      AusgabeMesswertKanal(bild, koo.Kanal[j], j);
    }
  }
  setzezeichenparameter(1, 1);
}

void ZeitIGAusgabe() {
  // Must run before the output, which reads ZeitHeute; it also moves that shared time stamp on. As
  // an example for the position, a maxhoehe() of 479 and a cell height of 16 give y 459, and the
  // text fills rows 459 to 474.
  Zeit();
  // The clock's text stands with its top row 5 pixels below the top edge:
  // anchored at maxhoehe - 5 itself it would reach past the screen.
  gprintf(maxbreite() - 150, maxhoehe() - 5 - (zeichenzellenhoehe() - 1), "Zeit:  %02d:%02d:%02d",
          ZeitHeute.tm_hour, ZeitHeute.tm_min, ZeitHeute.tm_sec);
}

}  // namespace kalmo
