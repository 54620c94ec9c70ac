// The six process pictures of the demo plant.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "drawing.h"
#include "plant.h"
#include "platform/graphics/graphics_kit.h"

namespace demo {
namespace {

// Colour numbers of the 16-colour palette. Black is 0, the value that Leeren and the vessel
// interiors use as background.
constexpr uint8_t kSchwarz = 0, kBlau = 1, kGruen = 2, kCyan = 3, kRot = 4, kBraun = 6,
                  kHellgrau = 7, kGrau = 8, kHellblau = 9, kHellcyan = 11, kHellrot = 12,
                  kGelb = 14, kWeiss = 15;

// Text in device coordinates with the kit: upper left corner at (x, y).
void Schrift(int x, int y, const char* s, uint8_t farbe, int groesse = 1) {
  // System 1 counts y downward like the shapes, so text and shapes can share coordinates. The
  // switch back to 0 at the end keeps this setting from reaching the later save.
  kalmo::setzekoordinatensystem(1);
  kalmo::setzezeichendarstellung(1, 1);
  kalmo::setzezeichenparameter(groesse, groesse);
  kalmo::setzefarbe(farbe);
  kalmo::text(x, y, s);
  kalmo::setzekoordinatensystem(0);
}

void Titel(const char* titel, const char* taste) {
  Flaeche(0, 0, 639, 19, kBlau);
  Schrift(8, 2, titel, kWeiss, 2);
  char t[40];
  std::snprintf(t, sizeof t, "Taste %s", taste);
  Schrift(560, 6, t, kHellgrau);
  Linie(0, 20, 639, 20, kHellcyan);
  Flaeche(0, 452, 639, 479, kSchwarz);
  Linie(0, 451, 639, 451, kGrau);
  // 0x18 and 0x19 are the up and down arrows of code page 437. The blank behind them ends the hex
  // escape; a letter from a to f there would be read as part of it.
  Schrift(8, 458, "1-6 Bilder  Bild\x18\x19 blättern  F1 Hilfe  F2 Zustand  ESC Menü", kGrau);
}

// A value field with its label above it; the value itself is drawn by Kalmo.
void Wert(std::vector<Feld>* f, int kanal, int x, int y, const char* bezeichnung) {
  // Six characters of 8 pixels for a value, the longer state text for a message.
  const Kanal& k = Kanaele()[static_cast<size_t>(kanal)];
  // A message, type 2, needs room for the longer of its two state texts. Ten characters give 80
  // pixels, while a number or a short message gets 6 * 8 = 48.
  int zeichen = k.typ == 2 ? static_cast<int>(std::max(std::strlen(k.ein), std::strlen(k.aus))) : 6;
  int breite = std::max(6, zeichen) * 8;
  // Leaves two free rows above and below the 16 rows of text. For x = 60 and a width of 48 the
  // black area runs from 57 to 112 and the frame stands at 56 and 113.
  Flaeche(x - 3, y - 2, x + breite + 4, y + 17, kSchwarz);
  Rahmen(x - 4, y - 3, x + breite + 5, y + 18, kGrau);
  Schrift(x - 4, y - 13, bezeichnung, kHellgrau);
  // Stores the upper left corner of the text, not of the frame. The order of these calls numbers
  // the fields of a picture in the coordinate list.
  f->push_back({kanal, x, y});
}

void Uebersicht(std::vector<Feld>* f) {
  Titel("Kesselhaus - Übersicht", "1");
  // Feed water -> boiler -> steam header, cooling below.
  Behaelter(30, 90, 170, 230, kHellblau, kBlau, 70);
  Schrift(44, 98, "Speisewasser", kWeiss);
  // The pipe runs from the right edge of the feed tank, 170, to the left edge of the boiler, 240.
  // Moving a vessel means moving the pipe ends with it.
  Rohr(170, 200, 240, 200, 6, kHellblau);
  Behaelter(240, 70, 400, 300, kHellrot, kRot, 40);
  Schrift(286, 78, "Kessel", kWeiss);
  Rohr(400, 110, 440, 110, 6, kHellgrau);
  Behaelter(440, 80, 610, 300, kHellgrau, kGrau, 0);
  Schrift(462, 88, "Dampfsammler", kWeiss);
  Behaelter(30, 310, 610, 430, kHellcyan, kBlau, 0);
  Schrift(44, 318, "Kühlkreislauf und Elektrik", kWeiss);
  // Fields come after the vessels, because a vessel blanks its whole area and would wipe out a
  // field drawn earlier.
  Wert(f, 0, 60, 140, "Niveau mm");
  Wert(f, 8, 280, 130, "Flammraum °C");
  Wert(f, 15, 280, 185, "Trommel bar");
  Wert(f, 9, 280, 240, "Brenner 1");
  Wert(f, 16, 480, 130, "Druck bar");
  Wert(f, 17, 480, 185, "Temp. °C");
  Wert(f, 18, 480, 240, "Menge t/h");
  Wert(f, 23, 60, 370, "Vorlauf °C");
  Wert(f, 30, 280, 370, "Störung");
  Wert(f, 35, 480, 370, "Generator MW");
}

void Speisewasser(std::vector<Feld>* f) {
  Titel("Speisewasser", "2");
  Behaelter(40, 70, 200, 200, kHellblau, kBlau, 80);
  Schrift(50, 78, "Speisewasserbehälter", kWeiss);
  Rohr(120, 200, 120, 330, 6, kHellblau);
  Rohr(120, 260, 260, 260, 6, kHellblau);
  Rohr(120, 380, 260, 380, 6, kHellblau);
  // Continues the downpipe from 330 to 380, where the second pump's branch leaves; the first
  // branch leaves at 260.
  Rohr(120, 330, 120, 380, 6, kHellblau);
  Pumpe(280, 260, kHellcyan);
  Pumpe(280, 380, kHellcyan);
  // The pressure pipes start at 294, the pump centre 280 plus its radius 14, and meet in the riser
  // at x = 420.
  Rohr(294, 260, 420, 260, 6, kHellblau);
  Rohr(294, 380, 420, 380, 6, kHellblau);
  Rohr(420, 260, 420, 380, 6, kHellblau);
  Rohr(420, 150, 420, 260, 6, kHellblau);
  Behaelter(390, 110, 450, 150, kHellrot, kRot, 0);
  Schrift(360, 98, "Vorwärmer", kHellgrau);
  Rohr(450, 130, 630, 130, 6, kHellblau);
  Schrift(540, 116, "zum Kessel", kHellgrau);
  // Drawn after the pipe at y = 130 so that the symbol lies on top of it.
  Ventil(520, 130, true, kWeiss);
  Wert(f, 0, 60, 120, "Niveau mm");
  Wert(f, 1, 60, 165, "Temp. °C");
  Wert(f, 2, 320, 290, "Druck P1 bar");
  Wert(f, 4, 170, 290, "Pumpe 1");
  Wert(f, 3, 320, 410, "Druck P2 bar");
  Wert(f, 5, 170, 410, "Pumpe 2");
  Wert(f, 6, 500, 170, "Menge t/h");
  Wert(f, 7, 500, 225, "nach VW °C");
}

void Kessel(std::vector<Feld>* f) {
  Titel("Brenner und Kessel", "3");
  Behaelter(200, 40, 460, 100, kHellblau, kBlau, 30);
  Schrift(300, 46, "Trommel", kWeiss);
  Behaelter(200, 130, 460, 420, kHellrot, kSchwarz, 0);
  Schrift(296, 140, "Feuerraum", kWeiss);
  Rohr(230, 100, 230, 130, 6, kHellblau);
  Rohr(430, 100, 430, 130, 6, kHellblau);
  // Two burners at y = 300 and 370. Their pipes end at the boiler wall, x = 200, and the discs
  // around 215 with radius 12 lie just inside it, from 203 to 227. The boiler has to be drawn
  // before them, since it blanks its interior.
  for (int i = 0; i < 2; ++i) {
    int y = 300 + i * 70;
    Rohr(60, y, 200, y, 6, kBraun);
    Kreis(215, y, 12, kGelb, true);
    Kreis(215, y, 12, kHellrot, false);
  }
  // Joins both burner pipes at x = 60; the fuel supply enters halfway, at y = 335.
  Rohr(60, 300, 60, 370, 6, kBraun);
  Rohr(20, 335, 60, 335, 6, kBraun);
  Schrift(10, 320, "Brennstoff", kHellgrau);
  Rohr(460, 160, 560, 160, 10, kGrau);
  Rohr(560, 40, 560, 160, 10, kGrau);
  Schrift(570, 44, "Kamin", kHellgrau);
  Wert(f, 14, 250, 70, "Niveau mm");
  Wert(f, 15, 370, 70, "Druck bar");
  Wert(f, 8, 300, 210, "Flammraum °C");
  Wert(f, 9, 80, 265, "Brenner 1");
  Wert(f, 10, 80, 395, "Brenner 2");
  Wert(f, 11, 20, 190, "Menge m3/h");
  Wert(f, 12, 480, 230, "O2 %");
  Wert(f, 13, 480, 290, "Rauchgas °C");
}

void Dampf(std::vector<Feld>* f) {
  Titel("Dampfsammler", "4");
  // A width of 22 covers rows 189 to 211. The pipes below therefore start at 211 and the one to
  // the safety valve ends at 189; a change of width moves these ends too.
  Rohr(60, 200, 580, 200, 22, kHellgrau);
  Schrift(250, 194, "Dampfsammler", kSchwarz);
  Rohr(320, 211, 320, 300, 8, kHellgrau);
  Schrift(330, 290, "vom Kessel", kHellgrau);
  Rohr(100, 211, 100, 330, 8, kHellgrau);
  Ventil(100, 300, false, kWeiss);
  Schrift(40, 340, "Turbine", kWeiss);
  Rohr(540, 211, 540, 330, 8, kHellgrau);
  Ventil(540, 300, false, kWeiss);
  Schrift(490, 340, "Prozessdampf", kWeiss);
  Rohr(320, 120, 320, 189, 6, kHellgrau);
  // The symbol reaches 8 pixels each way, rows 102 to 118, and so sits just above the pipe that
  // starts at 120.
  Ventil(320, 110, false, kHellrot);
  Schrift(340, 90, "Sicherheitsventil", kHellgrau);
  Wert(f, 22, 350, 120, "SiV");
  Wert(f, 16, 120, 120, "Druck bar");
  Wert(f, 17, 120, 250, "Temp. °C");
  Wert(f, 18, 380, 250, "Menge t/h");
  Wert(f, 19, 30, 380, "Turbine");
  Wert(f, 20, 480, 380, "Prozess");
  Wert(f, 21, 400, 380, "p bar");
}

void Kuehlung(std::vector<Feld>* f) {
  Titel("Kühlkreislauf", "5");
  // Cooling tower on the right, the plant's coolers on the left.
  for (int i = 0; i < 60; ++i) Linie(470 + i / 3, 80 + i * 4, 610 - i / 3, 80 + i * 4, kGrau);
  // Frames the 60 lines above, which run from row 80 to 316 in steps of 4 and narrow from 470..610
  // to 489..591.
  Rahmen(470, 80, 610, 320, kHellcyan);
  Schrift(500, 90, "Kühlturm", kWeiss);
  Rohr(100, 120, 470, 120, 6, kHellcyan);
  Rohr(100, 120, 100, 400, 6, kHellcyan);
  // The return side of the loop: along the bottom at y = 400 and up to the foot of the tower at
  // 320. Its darker colour sets it apart from the pipes above.
  Rohr(100, 400, 540, 400, 6, kCyan);
  Rohr(540, 320, 540, 400, 6, kCyan);
  Pumpe(200, 400, kHellcyan);
  Pumpe(320, 400, kHellcyan);
  // Drawn over the vertical pipe at x = 100, which it hides between rows 220 and 300, so the pipe
  // seems to enter and leave the cooler.
  Behaelter(60, 220, 140, 300, kHellrot, kRot, 0);
  Schrift(64, 228, "Kühler", kWeiss);
  Wert(f, 24, 160, 140, "Rücklauf °C");
  Wert(f, 23, 160, 330, "Vorlauf °C");
  Wert(f, 25, 170, 425, "Pumpe 1");
  Wert(f, 26, 290, 425, "Pumpe 2");
  Wert(f, 27, 300, 250, "Menge m3/h");
  Wert(f, 28, 480, 340, "Austritt °C");
  Wert(f, 29, 300, 180, "Druck bar");
}

void Meldungen(std::vector<Feld>* f) {
  Titel("Meldungen und Elektrik", "6");
  const char* texte[] = {"Sammelstörung Kessel", "Not-Aus",          "Netzausfall",
                         "Brandmeldung",         "Speisepumpe 1",    "Kühlwasserpumpe 1",
                         "Brenner 1 Flamme",     "Sicherheitsventil"};
  // Goes with texte by position: entry i is the channel shown beside text i. A new message needs
  // an entry in both arrays and a higher loop limit.
  const int kanaele[] = {30, 31, 32, 33, 4, 25, 9, 22};
  for (int i = 0; i < 8; ++i) {
    // Rows are 46 pixels apart, from 60 to 382, so the last field ends at 400, inside the frame
    // that closes at 430.
    int y = 60 + i * 46;
    Kreis(300, y + 8, 7, kGrau, true);
    Schrift(40, y + 4, texte[i], kWeiss);
    Wert(f, kanaele[i], 330, y, "");
  }
  Behaelter(470, 60, 620, 260, kGelb, kSchwarz, 0);
  Schrift(486, 68, "Elektrik", kWeiss);
  Wert(f, 34, 500, 120, "Eigenbedarf kW");
  Wert(f, 35, 500, 200, "Generator MW");
  // Can come last because a frame draws just its four lines and leaves the contents alone.
  Rahmen(20, 40, 450, 430, kGrau);
}

}  // namespace

// The list is built at the first call and lives until the program ends, so references to it stay
// valid. The position of an entry is the picture number in the coordinate list and the sequence
// script; its key must agree with the one its drawing function passes to Titel.
const std::vector<Bild>& Bilder() {
  static const std::vector<Bild> b = {
      {"UEBERSIC.PCX", "Kesselhaus Übersicht", '1', Uebersicht},
      {"SPEISEW.PCX", "Speisewasser", '2', Speisewasser},
      {"KESSEL.PCX", "Brenner und Kessel", '3', Kessel},
      {"DAMPF.PCX", "Dampfsammler", '4', Dampf},
      {"KUEHLUNG.PCX", "Kühlkreislauf", '5', Kuehlung},
      {"MELDUNG.PCX", "Meldungen und Elektrik", '6', Meldungen},
  };
  return b;
}

// Texts for the help screens, which main draws from row 60 at 24 rows a line. The twelve lines of
// the first one end at 60 + 11 * 24 = 324, and sixteen would still fit above the footer at 440.
const std::vector<HilfsBild>& HilfsBilder() {
  static const std::vector<HilfsBild> h = {
      {"Help1.pcx",
       "Hilfe 1: Bilder",
       {"1 ... 6        Bild aufschalten", "Bild AUF/AB    nächstes / vorheriges Bild",
        "POS1 / ENDE    erstes / letztes Bild", "ESC            zurück ins Menü",
        "Alt+X          Kalmo beenden", "", "Die Farbe eines Wertes zeigt sein Band:",
        "  hellgrün   gut", "  gelb       über OPG (Warnung)", "  hellrot    über OIG (Alarm)",
        "  hellblau   unter UPG (Warnung)", "  magenta    unter UIG (Alarm)"}},
      {"Help2.pcx",
       "Hilfe 2: Funktionstasten",
       {"F1             Hilfebilder (Bild AUF/AB blättert)", "F2             Zustandsprotokoll",
        "F4 / F5        Maus aus / ein", "Einfg          Koordinaten bearbeiten",
        "linke Taste    Kanal des Wertes anzeigen", "beide Tasten   Koordinaten bearbeiten"}},
      {"Help3.pcx",
       "Hilfe 3: Menü",
       {"Alt oder F10   Menü öffnen", "Anzeigen       Kanal, Zeit, Name, Text, Einheit",
        "Ausgaben       Archiv, Protokoll, Ablauf", "Daten von      Simulation, Schreiber,",
        "               Conrad-Modul, Werte File, Programm", "F3             Kalmo beenden"}},
  };
  return h;
}

}  // namespace demo
