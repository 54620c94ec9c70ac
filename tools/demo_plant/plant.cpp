/*
 * Supplies the demo plant's measuring and on/off channels as one constant table, built on the
 * first call and then shared by every caller. A channel has no number of its own in the table: its
 * place in the row order is its index, and the group comments count those places from 0 to 35. The
 * data flows one way, from the literal rows through a const reference to the callers, and nothing
 * here changes it afterwards.
 */
#include "plant.h"

namespace demo {

// Inserting or removing a row in the middle shifts the index of every later channel, so code that
// refers to channels by number must be changed along with it; a row added at the end leaves the
// existing numbers alone.
const std::vector<Kanal>& Kanaele() {
  // Rows are filled by position in the member order of Kanal, so two swapped neighbouring floats
  // still compile. In each row uig, upg, opg and oig never decrease from left to right, for
  // example 400, 600, 1400, 1600. Rows with typ 2 are two-state signals: limits 0, 0, 0.5, 1, no
  // hysteresis, a 0 to 1 span and their own ein and aus words. The format is a printf pattern for
  // one floating value: "%6.1f" turns 42.37 into "  42.4", and six is a minimum width, so longer
  // numbers take more room.
  static const std::vector<Kanal> k = {
      // 0..7 feed water
      {"1LAA10CL001", "mm", "Speisewasserbehälter Niveau", 400, 600, 1400, 1600, 40, 0, 100, 1,
       "EIN", "AUS", "%6.0f"},
      {"1LAA10CT001", "°C", "Speisewasserbehälter Temp.", 95, 100, 110, 115, 0.5f, 0, 100, 1, "EIN",
       "AUS", "%6.1f"},
      {"1LAC10CP001", "bar", "Speisepumpe 1 Enddruck", 40, 45, 60, 65, 1.0f, 0, 100, 1, "EIN",
       "AUS", "%6.1f"},
      {"1LAC20CP001", "bar", "Speisepumpe 2 Enddruck", 40, 45, 60, 65, 1.5f, 0, 100, 1, "EIN",
       "AUS", "%6.1f"},
      {"1LAC10AP001", "-", "Speisepumpe 1", 0, 0, 0.5f, 1, 0, 0, 1, 2, "Läuft", "Steht", "%6.2f"},
      {"1LAC20AP001", "-", "Speisepumpe 2", 0, 0, 0.5f, 1, 0, 0, 1, 2, "Läuft", "Steht", "%6.2f"},
      {"1LAB10CF001", "t/h", "Speisewassermenge", 5, 10, 45, 50, 2, 0, 100, 3, "EIN", "AUS",
       "%6.1f"},
      {"1LAB10CT002", "°C", "Speisewasser n. Vorwärmer", 120, 130, 160, 170, 1, 0, 100, 1, "EIN",
       "AUS", "%6.1f"},
      // 8..15 burner and boiler
      {"1HHA10CT001", "°C", "Flammraumtemperatur", 800, 900, 1150, 1250, 20, 0, 100, 1, "EIN",
       "AUS", "%6.0f"},
      {"1HHA10AA001", "-", "Brenner 1 Flamme", 0, 0, 0.5f, 1, 0, 0, 1, 2, "Flamme", "Aus", "%6.2f"},
      {"1HHA20AA001", "-", "Brenner 2 Flamme", 0, 0, 0.5f, 1, 0, 0, 1, 2, "Flamme", "Aus", "%6.2f"},
      {"1HFB10CF001", "m3/h", "Brennstoffmenge", 0, 50, 350, 400, 25, 0, 1000, 3, "EIN", "AUS",
       "%6.0f"},
      {"1HLA10CQ001", "%O2", "Sauerstoff im Rauchgas", 1, 2, 5, 6, 0.2f, 0, 100, 1, "EIN", "AUS",
       "%6.1f"},
      {"1HNA10CT001", "°C", "Rauchgastemperatur", 120, 140, 220, 250, 5, 0, 100, 1, "EIN", "AUS",
       "%6.0f"},
      {"1HAD10CL001", "mm", "Trommelniveau", -150, -100, 100, 150, 10, 0, 100, 1, "EIN", "AUS",
       "%6.0f"},
      {"1HAD10CP001", "bar", "Trommeldruck", 30, 35, 45, 48, 0.5f, 0, 100, 1, "EIN", "AUS",
       "%6.1f"},
      // 16..22 steam header
      {"1LBA10CP001", "bar", "Dampfsammler Druck", 28, 30, 42, 45, 0.4f, 0, 100, 1, "EIN", "AUS",
       "%6.1f"},
      {"1LBA10CT001", "°C", "Frischdampftemperatur", 380, 400, 450, 470, 3, 0, 100, 1, "EIN", "AUS",
       "%6.0f"},
      {"1LBA10CF001", "t/h", "Dampfmenge", 0, 5, 45, 50, 3, 0, 100, 3, "EIN", "AUS", "%6.1f"},
      {"1LBA20AA001", "-", "Abgang Turbine", 0, 0, 0.5f, 1, 0, 0, 1, 2, "Offen", "Zu", "%6.2f"},
      {"1LBA30AA001", "-", "Abgang Prozessdampf", 0, 0, 0.5f, 1, 0, 0, 1, 2, "Offen", "Zu",
       "%6.2f"},
      {"1LBA40CP001", "bar", "Prozessdampf Druck", 8, 9, 12, 13, 0.2f, 0, 100, 1, "EIN", "AUS",
       "%6.1f"},
      {"1LBA10AA901", "-", "Sicherheitsventil", 0, 0, 0.5f, 1, 0, 0, 1, 2, "Offen", "Zu", "%6.2f"},
      // 23..29 cooling circuit
      {"1PAB10CT001", "°C", "Kühlwasser Vorlauf", 15, 18, 28, 32, 0.5f, 0, 100, 1, "EIN", "AUS",
       "%6.1f"},
      {"1PAB20CT001", "°C", "Kühlwasser Rücklauf", 20, 24, 36, 40, 0.6f, 0, 100, 1, "EIN", "AUS",
       "%6.1f"},
      {"1PAC10AP001", "-", "Kühlwasserpumpe 1", 0, 0, 0.5f, 1, 0, 0, 1, 2, "Läuft", "Steht",
       "%6.2f"},
      {"1PAC20AP001", "-", "Kühlwasserpumpe 2", 0, 0, 0.5f, 1, 0, 0, 1, 2, "Läuft", "Steht",
       "%6.2f"},
      {"1PAB10CF001", "m3/h", "Kühlwassermenge", 100, 200, 800, 900, 20, 0, 1000, 3, "EIN", "AUS",
       "%6.0f"},
      {"1PGB10CT001", "°C", "Kühlturm Austritt", 12, 15, 26, 30, 0.4f, 0, 100, 1, "EIN", "AUS",
       "%6.1f"},
      {"1PAB10CP001", "bar", "Kühlwasserdruck", 1.5f, 2, 4, 4.5f, 0.1f, 0, 100, 1, "EIN", "AUS",
       "%6.2f"},
      // 30..35 messages and electrical
      {"1CJA01EA001", "-", "Sammelstörung Kessel", 0, 0, 0.5f, 1, 0, 0, 1, 2, "Störung", "OK",
       "%6.2f"},
      {"1CJA02EA001", "-", "Not-Aus", 0, 0, 0.5f, 1, 0, 0, 1, 2, "Betätigt", "Frei", "%6.2f"},
      {"1CJA03EA001", "-", "Netzausfall", 0, 0, 0.5f, 1, 0, 0, 1, 2, "Ausfall", "Netz OK", "%6.2f"},
      {"1CJA04EA001", "-", "Brandmeldung", 0, 0, 0.5f, 1, 0, 0, 1, 2, "Alarm", "Ruhe", "%6.2f"},
      {"0BFA10CE001", "kW", "Eigenbedarf", 200, 250, 650, 700, 12, 0, 100, 1, "EIN", "AUS",
       "%6.0f"},
      {"1MKA10CE001", "MW", "Generatorleistung", 0, 2, 18, 20, 0.4f, 0, 100, 1, "EIN", "AUS",
       "%6.1f"},
  };
  // The reference stays valid after the return because the vector is static, and its strings are
  // literals, so a copied Kanal can keep its pointers.
  return k;
}

}  // namespace demo
