/*
 * Switches pictures onto the graphics screen and takes the screen down again. BildStart must come
 * first, since GafikAn, which it sets, decides whether the pointer is installed. BildAufschalten
 * then prepares graphics and text, loads the PCX file and shows the pointer last, handing numbers
 * above ABLAUF_BILD to SonderBildAufschalten. BildEnde undoes all this. With TEST_T8_2 set the
 * driver calls are skipped, while GafikAn is still kept.
 */
#include "pictures/picture_display.h"

#include <cstring>

#include "logging/error_file.h"
#include "logging/fatal_exit.h"
#include "logging/graphics_error_check.h"
#include "model/options.h"
#include "model/tables.h"
#include "pictures/mouse_pointer.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/graphics/graphics_mode.h"
#include "platform/os/dos_path.h"

namespace kalmo {

constexpr const char* kModul = "KALGRAFI";

uint16_t GafikAn = 0;

const char* const HilfsBilder[ANZAHL_HILFSBILDER] = {
    "Help1.pcx", "Help2.pcx", "Help3.pcx", "Help4.pcx", "Help5.pcx",
    "Help6.pcx", "Help7.pcx", "Help8.pcx", "Help9.pcx", "Help10.pcx"};

namespace {

uint32_t aufgeschaltet = 0;

bool ZeichensatzDateiBenutzen() {
  return (Flag & (FLAG_ZEICHEN | FLAG_FONT_NICHT_8X8)) != 0;
}

// Graphics on, and colour, display mode, text area and origin for a picture.
void GrafikEinrichten() {
  grafikan();
  fehlerruecksetzen();
  // Installing the own pointer reads the screen size and saves screen areas, so graphics must
  // already be on; it also marks the pointer as not drawn, ready for zeigemaus_ext.
  if ((Test & TEST_MAUS) && GafikAn == 1) installieremaus_ext();
}

void TextEinstellungen() {
  setzefarbe(maxfarbe());
  FehlerCodeProgramm(kModul, __LINE__);
  setzezeichendarstellung(1, 0);
  FehlerCodeProgramm(kModul, __LINE__);
  setzezeichenbereich(0, 0, maxbreite(), maxhoehe());
  FehlerCodeProgramm(kModul, __LINE__);
  skalierezeichenbereich(0, 2);
  FehlerCodeProgramm(kModul, __LINE__);
}

// The screen message for a picture that cannot be shown; result 0.
int NichtVorhanden() {
  setzezeichenparameter(2, 2);
  FehlerCodeProgramm(kModul, __LINE__);
  versteckemaus_ext();
  textxy(30, 30, "Dises Bild ist nicht vorhanden !!\n");
  zeigemaus_ext();
  return 0;
}

}  // namespace

void BildStart() {
  if (Test & TEST_T8_2) {
    GafikAn = 1;
    return;
  }
  int ergebnis = installiere(Treiber);
  if (ergebnis == -2) printz(kModul, __LINE__, "installiere(): Grafiktreiber falsch !\n");
  if (ergebnis == -1) printz(kModul, __LINE__, "installiere(): Speicher reicht nicht\n");
  if (ergebnis != 0) ppexit(kModul, __LINE__, PPEXIT_ALLGEMEIN, "Fehler bei: BildStart() ");
  GafikAn = 1;
}

uint32_t BilderAufgeschaltet() {
  return aufgeschaltet;
}

int BildAufschalten(uint16_t n) {
  if ((Test & TEST_T8_2) || n == ABLAUF_BILD) return 1;
  if (n > ABLAUF_BILD) return SonderBildAufschalten(n);

  // Counts attempts, not successes: a missing file still counts, while ABLAUF_BILD and the help
  // pictures have returned before this.
  ++aufgeschaltet;
  GrafikEinrichten();

  if (ZeichensatzDateiBenutzen()) {
    ladezeichensatz(ZeichensatzFile);
    FehlerCodeProgramm(kModul, __LINE__);
    aktivierezeichensatz(Zeichensatz);
    FehlerCodeProgramm(kModul, __LINE__);
  } else {
    aktivierezeichensatz("STANDARDSATZ");
    FehlerCodeProgramm(kModul, __LINE__);
  }

  TextEinstellungen();

  // Checked only now because NichtVorhanden writes its message on the graphics screen.
  if (n >= MAX_FILES) {
    printz(kModul, __LINE__, "Das Bild mit der BildNr: %d gibt es nicht (Softwarefehler) !!\n", n);
    return NichtVorhanden();
  }
  FileSatz* bild = File[n];
  if (!platform::DateiVorhanden(bild->Name)) {
    printz(kModul, __LINE__, "Das Bild %d  mit dem Filename '%s' ist nicht vorhanden !!\n", n,
           bild->Name);
    return NichtVorhanden();
  }

  PcxInfo info;
  bildinformationpcx(&info, bild->Name);
  FehlerCodeProgramm(kModul, __LINE__);

  if (!(Test & TEST_T8)) {
    // maxbreite() is the last column, so the width is one more: with 639, a picture 640 wide still
    // fits, while one 800 wide gets the offset (639 - 800) / 2 = -80.
    if (info.breite > maxbreite() + 1 || info.hoehe > maxhoehe() + 1) {
      // Too large for the screen: its middle part, in two colours.
      uint8_t tabelle[256];
      tabelle[0] = 0;
      std::memset(tabelle + 1, 1, 255);
      setzepcxkonvertierung(1, tabelle);
      FehlerCodeProgramm(kModul, __LINE__);
      pcxwandler((maxbreite() - info.breite) / 2, (maxhoehe() - info.hoehe) / 2, bild->Name);
      if (Flag & FLAG_B)
        printz(kModul, __LINE__, "Das Bild %d:File: '%s' wurde konvertiert !\n", n, bild->Name);
      if (Test & TEST_T8_1) {
        // The name changes in the File table itself: BILD.PCX stays as it is, the result goes to
        // ~ILD.PCX, and later calls look for that file.
        bild->Name[0] = '~';
        printz(kModul, __LINE__, "Das Bild %d:File: '%s' wurde neu konvertiert gespeichert !\n", n,
               bild->Name);
        speicherbereichpcx(0, 0, maxbreite(), maxhoehe(), bild->Name);
        FehlerCodeProgramm(kModul, __LINE__);
      }
    } else {
      ladebereichpcx(0, 0, bild->Name);
      fehlerruecksetzen();
    }
  }

  Flag &= static_cast<uint16_t>(~FLAG_ALLE_GEZEICHNET);
  // Shown only after loading, so that the own pointer saves the new picture's pixels as its
  // background.
  zeigemaus_ext();
  return 1;
}

int SonderBildAufschalten(uint16_t n) {
  if (Test & TEST_T8_2) return 1;
  // ERSTES_HILFSBILD gives index 0, Help1.pcx, and nine more gives Help10.pcx; numbers outside
  // return 0 before graphics is touched.
  int index = n - ERSTES_HILFSBILD;
  if (index < 0 || index >= ANZAHL_HILFSBILDER) return 0;

  GrafikEinrichten();
  TextEinstellungen();

  const char* datei = HilfsBilder[index];
  if (!platform::DateiVorhanden(datei)) {
    printz(kModul, __LINE__, "Das Bild %d  mit dem Filename '%s' ist nicht vorhanden !!\n", index,
           datei);
    return NichtVorhanden();
  }
  PcxInfo info;
  bildinformationpcx(&info, datei);
  FehlerCodeProgramm(kModul, __LINE__);
  if (!(Test & TEST_T8)) {
    ladebereichpcx(0, 0, datei);
    fehlerruecksetzen();
  }
  zeigemaus_ext();
  return 1;
}

void BildEnde() {
  // Goes first so that no movement draws the pointer once graphics is off.
  MausZeigerAbmelden();
  if (!(Test & TEST_T8_2)) {
    if (ZeichensatzDateiBenutzen()) {
      entnehmezeichensatz(ZeichensatzFile);
      FehlerCodeProgramm(kModul, __LINE__);
    }
    grafikaus();
    FehlerCodeProgramm(kModul, __LINE__);
    deinstalliere();
    FehlerCodeProgramm(kModul, __LINE__);
    // Text cursor: WinCursor(0) of the menu toolkit hides it here.
  }
  GafikAn = 0;
}

void GrafikEndeAnmelden() {
  // GafikAn is read when the step runs, not when it is registered, so an earlier BildEnde is not
  // repeated.
  EndeSchrittAnmelden(EndeStufe::Bildschirm, "Grafikmodus", [] {
    if (GafikAn) BildEnde();
  });
}

}  // namespace kalmo
