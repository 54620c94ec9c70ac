#include "plant.h"

namespace demo {

const std::vector<Kanal>& Kanaele() {
  static const std::vector<Kanal> k = {
      // Feed water
      {"1LAA10CL001", "mm", "Speisewasserbehälter Niveau", 400, 600, 1400, 1600, 40, 0, 100, 1, "EIN", "AUS", "%6.0f"},
      {"1LAA10CT001", "°C", "Speisewasserbehälter Temp.", 95, 100, 110, 115, 0.5f, 0, 100, 1, "EIN", "AUS", "%6.1f"},
      {"1LAC10CP001", "bar", "Speisepumpe 1 Enddruck", 40, 45, 60, 65, 1.0f, 0, 100, 1, "EIN", "AUS", "%6.1f"},
      {"1LAC20CP001", "bar", "Speisepumpe 2 Enddruck", 40, 45, 60, 65, 1.5f, 0, 100, 1, "EIN", "AUS", "%6.1f"},
      {"1LAC10AP001", "-", "Speisepumpe 1", 0, 0, 0.5f, 1, 0, 0, 1, 2, "Läuft", "Steht", "%6.2f"},
      {"1LAC20AP001", "-", "Speisepumpe 2", 0, 0, 0.5f, 1, 0, 0, 1, 2, "Läuft", "Steht", "%6.2f"},
      {"1LAB10CF001", "t/h", "Speisewassermenge", 5, 10, 45, 50, 2, 0, 100, 3, "EIN", "AUS", "%6.1f"},
      {"1LAB10CT002", "°C", "Speisewasser nach Vorwärmer", 120, 130, 160, 170, 1, 0, 100, 1, "EIN", "AUS", "%6.1f"},
      // Burner and boiler
      {"1HHA10CT001", "°C", "Flammraumtemperatur", 800, 900, 1150, 1250, 20, 0, 100, 1, "EIN", "AUS", "%6.0f"},
      {"1HHA10AA001", "-", "Brenner 1 Flamme", 0, 0, 0.5f, 1, 0, 0, 1, 2, "Flamme", "Aus", "%6.2f"},
      {"1HHA20AA001", "-", "Brenner 2 Flamme", 0, 0, 0.5f, 1, 0, 0, 1, 2, "Flamme", "Aus", "%6.2f"},
      {"1HFB10CF001", "m³/h", "Brennstoffmenge", 0, 50, 350, 400, 25, 0, 1000, 3, "EIN", "AUS", "%6.0f"},
      {"1HLA10CQ001", "% O2", "Sauerstoff im Rauchgas", 1, 2, 5, 6, 0.2f, 0, 100, 1, "EIN", "AUS", "%6.1f"},
      {"1HNA10CT001", "°C", "Rauchgastemperatur", 120, 140, 220, 250, 5, 0, 100, 1, "EIN", "AUS", "%6.0f"},
      {"1HAD10CL001", "mm", "Trommelniveau", -150, -100, 100, 150, 10, 0, 100, 1, "EIN", "AUS", "%6.0f"},
      {"1HAD10CP001", "bar", "Trommeldruck", 30, 35, 45, 48, 0.5f, 0, 100, 1, "EIN", "AUS", "%6.1f"},
      // Steam header
      {"1LBA10CP001", "bar", "Dampfsammler Druck", 28, 30, 42, 45, 0.4f, 0, 100, 1, "EIN", "AUS", "%6.1f"},
      {"1LBA10CT001", "°C", "Frischdampftemperatur", 380, 400, 450, 470, 3, 0, 100, 1, "EIN", "AUS", "%6.0f"},
      {"1LBA10CF001", "t/h", "Dampfmenge", 0, 5, 45, 50, 3, 0, 100, 3, "EIN", "AUS", "%6.1f"},
      {"1LBA20AA001", "-", "Abgang Turbine", 0, 0, 0.5f, 1, 0, 0, 1, 2, "Offen", "Zu", "%6.2f"},
      {"1LBA30AA001", "-", "Abgang Prozessdampf", 0, 0, 0.5f, 1, 0, 0, 1, 2, "Offen", "Zu", "%6.2f"},
      {"1LBA40CP001", "bar", "Prozessdampf Druck", 8, 9, 12, 13, 0.2f, 0, 100, 1, "EIN", "AUS", "%6.1f"},
      {"1LBA10AA901", "-", "Sicherheitsventil", 0, 0, 0.5f, 1, 0, 0, 1, 2, "Angesprochen", "Zu", "%6.2f"},
      // Cooling circuit
      {"1PAB10CT001", "°C", "Kühlwasser Vorlauf", 15, 18, 28, 32, 0.5f, 0, 100, 1, "EIN", "AUS", "%6.1f"},
      {"1PAB20CT001", "°C", "Kühlwasser Rücklauf", 20, 24, 36, 40, 0.6f, 0, 100, 1, "EIN", "AUS", "%6.1f"},
      {"1PAC10AP001", "-", "Kühlwasserpumpe 1", 0, 0, 0.5f, 1, 0, 0, 1, 2, "Läuft", "Steht", "%6.2f"},
      {"1PAC20AP001", "-", "Kühlwasserpumpe 2", 0, 0, 0.5f, 1, 0, 0, 1, 2, "Läuft", "Steht", "%6.2f"},
      {"1PAB10CF001", "m³/h", "Kühlwassermenge", 100, 200, 800, 900, 20, 0, 1000, 3, "EIN", "AUS", "%6.0f"},
      {"1PGB10CT001", "°C", "Kühlturm Austritt", 12, 15, 26, 30, 0.4f, 0, 100, 1, "EIN", "AUS", "%6.1f"},
      {"1PAB10CP001", "bar", "Kühlwasserdruck", 1.5f, 2, 4, 4.5f, 0.1f, 0, 100, 1, "EIN", "AUS", "%6.2f"},
      // Messages and electrical
      {"1CJA01EA001", "-", "Sammelstörung Kessel", 0, 0, 0.5f, 1, 0, 0, 1, 2, "Störung", "OK", "%6.2f"},
      {"1CJA02EA001", "-", "Not-Aus", 0, 0, 0.5f, 1, 0, 0, 1, 2, "Betätigt", "Frei", "%6.2f"},
      {"1CJA03EA001", "-", "Netzausfall", 0, 0, 0.5f, 1, 0, 0, 1, 2, "Ausfall", "Netz OK", "%6.2f"},
      {"1CJA04EA001", "-", "Brandmeldung", 0, 0, 0.5f, 1, 0, 0, 1, 2, "Alarm", "Ruhe", "%6.2f"},
      {"0BFA10CE001", "kW", "Eigenbedarf", 200, 250, 650, 700, 12, 0, 100, 1, "EIN", "AUS", "%6.0f"},
      {"1MKA10CE001", "MW", "Generatorleistung", 0, 2, 18, 20, 0.4f, 0, 100, 1, "EIN", "AUS", "%6.1f"},
  };
  return k;
}

const std::vector<Bild>& Bilder() {
  static const std::vector<Bild> b = {
      {"UEBERSIC.PCX", "Kesselhaus Übersicht", '1',
       {{0, 60, 330}, {8, 250, 330}, {15, 250, 270}, {16, 450, 330}, {17, 450, 270},
        {18, 450, 210}, {23, 60, 120}, {35, 450, 120}, {9, 250, 210}, {30, 250, 120}}},
      {"SPEISEW.PCX", "Speisewasser", '2',
       {{0, 70, 330}, {1, 70, 270}, {2, 250, 170}, {3, 250, 80}, {4, 250, 140}, {5, 250, 50},
        {6, 470, 330}, {7, 470, 230}}},
      {"KESSEL.PCX", "Brenner und Kessel", '3',
       {{8, 250, 250}, {9, 70, 130}, {10, 70, 70}, {11, 70, 330}, {12, 470, 330},
        {13, 470, 250}, {14, 250, 370}, {15, 470, 170}}},
      {"DAMPF.PCX", "Dampfsammler", '4',
       {{16, 250, 330}, {17, 250, 270}, {18, 250, 210}, {19, 70, 120}, {20, 450, 120},
        {21, 450, 60}, {22, 250, 400}}},
      {"KUEHLUNG.PCX", "Kühlkreislauf", '5',
       {{23, 70, 330}, {24, 470, 330}, {25, 70, 130}, {26, 70, 70}, {27, 270, 130},
        {28, 470, 200}, {29, 270, 330}}},
      {"MELDUNG.PCX", "Meldungen und Elektrik", '6',
       {{30, 330, 360}, {31, 330, 310}, {32, 330, 260}, {33, 330, 210}, {4, 330, 160},
        {25, 330, 110}, {34, 60, 360}, {35, 60, 300}}},
  };
  return b;
}

}  // namespace demo
