/*
 * Defines four pull-downs of the main menu and puts them on the bar together with BilderMenue. In
 * each table the first row is the title, and the rows after it give an id, a label and a hint
 * text. A chosen id ends up in HauptmenuePunkt, so a new row also needs a case there. Its id must
 * stay outside 1000 to 1049, which that function takes as picture numbers.
 */
#include "startup/menu_tables.h"

#include "installation/picture_menu.h"
#include "platform/menu/menu_toolkit.h"

namespace kalmo {
namespace {
constexpr const char* kModul = "KALMOMA";
}

// The separator row has id 0 and no hint, just like the closing row; only the null label tells the
// end of the table apart.
const MNU_ITEM AnzeigenMenue[] = {
    {200, "#Anzeigen   ", "Hier können verschiedene Bild- Ausgaben eingestellt werden."},
    {MARKE_KANAELE, "#Kanäle", "Die Kanäle werden vor den Meßwerten angezeigt."},
    {MARKE_ZEIT, "#Zeit", "Es wird die Zeit mit ausgegeben."},
    {MARKE_INFOZEILE, "#Infozeile", "Es wird eine Informationszeile unter dem Bild ausgegeben."},
    {MARKE_NAME, "#Name", "z.B.: KKS-Zeichen (Kennzeichen) wird mit dem Meßwert ausgegeben."},
    {MARKE_TEXT, "#Text", "Der Text wird mit dem Meßwert ausgegeben."},
    {MARKE_EINHEIT, "#Einheit", "Die Einheit wird mit dem Meßwert ausgegeben."},
    {MARKE_ALLE, "#Alle ein/aus", "Alle Einstellungen/Ausgaben ein-/ausschalten."},
    {0, "TRENNER", nullptr},
    {MARKE_ENDE, "#Ende <F3>", "Beendet das Programm. Sie können auch <ATL-X> oder <F3> drücken."},
    {0, nullptr, nullptr},
};

// HauptmenuePunkt keeps the mark of MARKE_ABLAUF and the bit TEST_ABLAUF in step, so neither
// should be changed alone.
const MNU_ITEM AusgabenMenue[] = {
    {300, "#Ausgaben   ", "Hier können verschiedene File- Ausgaben eingestellt werden."},
    {MARKE_ARCHIV, "#Archiv", "Archiv ein-/ ausschalten. Damit wird ein ASCII- File erzeugt."},
    {MARKE_PROTOKOLL, "#Protokoll",
     "Meldeprotokoll ein-/ ausschalten. Damit wird ein ASCII- File erzeugt."},
    {MARKE_ABLAUF, "#Ablauf",
     "Ablaufsteuerung ein-/ ausschalten. Die Bilder werden automatisch aufgeschaltet."},
    {0, nullptr, nullptr},
};

// DatenquelleWaehlen clears the other marks by counting from MARKE_SIMULATION to MARKE_ANDERE, so
// a source with an id outside that range would keep its mark beside another. Ids up to
// MARKE_CONRAD are set, later ones toggled.
const MNU_ITEM DatenVonMenue[] = {
    {400, "#Daten von   ",
     "Hier stellen Sie ein, von wo die Meßwerte gelesen werden sollen !! [WICHTIG]"},
    {MARKE_SIMULATION, "#Simulation",
     "Die Meßwerte werden simuliert [gezählt, in Abhängikeit des Kanals]."},
    {MARKE_PIEZO, "#Piezograph",
     "Die Meßwerte werden von einem Piezographen (Siemens- Schreiber) gelesen [COMx]."},
    {MARKE_CONRAD, "#Conrad 8*10 Bit",
     "Datenerfassung mit dem Datenerfassungssystem von CONRAD Elektronik [9801170]"},
    {MARKE_WERTE_FILE, "#Werte File", "Die Meßdaten werden aus einem Werte File eingelesen."},
    {MARKE_PROGRAMM, "P#rogramm [Sim.exe]",
     "Die Meßdaten werden vom externen Erfassungsprogramm erzeugt und eingelesen."},
    {MARKE_SIMATIC, "#Simatic S5 [in Arbeit]",
     "Diese Funktion ist in Arbeit. Es wird eine Schnittstelle für die AS512."},
    {MARKE_ANDERE, "#Andere [nach Wunsch]", "Diese Funktion ist noch nicht implementiert."},
    {0, nullptr, nullptr},
};

const MNU_ITEM HilfenMenue[] = {
    {31000, "F1=#Hilfen", "Hilfestellungen zum Programm, Farbpalette ändern."},
    {MARKE_HILFE, "#Hilfe", "Programminformationen."},
    {MARKE_FARBPALETTE, "#Farbpalette", "Die Farbpalette verändern."},
    {MARKE_KOORDINATEN, "#Koordinaten",
     "Ändern der Koordinaten von Meßstellen der einzelnen Bilder."},
    {MARKE_TASTEN, "#Tasten belegen", "Wie die Option '-t'. Die Tastatur wird mit Bildern belegt."},
    {MARKE_SPEICHER_TEST, "#SpeicherTestAusgabe",
     "Gibt den Inhalt des verwendeten Speichers aus zum Mitlesen."},
    {MARKE_SPEICHER_FILE, "SpeicherAusgabe (FILE!)",
     "Gibt den Inhalt des verwendeten Speichers in den Fehler.Kal- File aus."},
    {MARKE_ARCHIV_TEST, "#Archiv Test Ausgabe",
     "Gibt den Inhalt Archiv-Files 2 (ASB_Test.Kal) aus."},
    {0, nullptr, nullptr},
};

// The first argument is the place on the bar. The simulation's mark is toggled, not set, so it
// comes on only because it is off beforehand.
void MenueTabellenEinrichten() {
  MnuEinrichten(0, AnzeigenMenue);
  MnuEinrichten(1, AusgabenMenue);
  MnuEinrichten(2, BilderMenue);
  MnuEinrichten(3, DatenVonMenue);
  // The simulation is the source at every start; the mark can only be set
  // once its pull-down is on the bar.
  MnuMarker(MARKE_SIMULATION, MNU_UMSCHALTEN);
  MnuEinrichten(4, HilfenMenue);
}

}  // namespace kalmo
