/*
 * Runs a measurement cycle from start to finish on the shared channel tables. The previous values
 * are set aside, the marked sources write new ones, and the status evaluation turns these into
 * scaled values and status bits. Archive, alarms, snapshot and drawing then work from that result,
 * so they have to follow it. At the end the elapsed time is held against the cycle time, which may
 * be raised or end the program.
 */
#include "cycle/measurement_cycle.h"

#include <ctime>

#include "cycle/alarm_evaluation.h"
#include "cycle/archive.h"
#include "cycle/simulation.h"
#include "cycle/status_evaluation.h"
#include "cycle/value_output.h"
#include "logging/error_file.h"
#include "logging/fatal_exit.h"
#include "logging/message_protocol.h"
#include "logging/thread_notes.h"
#include "model/menu_marks.h"
#include "model/options.h"
#include "model/settings.h"
#include "model/snapshot.h"
#include "model/status_bits.h"
#include "model/tables.h"
#include "model/time_functions.h"
#include "pictures/coordinate_editor.h"
#include "pictures/picture_display.h"
#include "platform/menu/menu_toolkit.h"
#include "platform/os/clock.h"
#include "sources/conrad_module.h"
#include "sources/external_program.h"
#include "sources/piezograph.h"
#include "sources/values_file.h"

namespace kalmo {
namespace {

constexpr const char* kModul = "KALMO";
constexpr uint32_t kGroessteZykluszeit = 0xFFFF;  // kalmo_delay is 16 bits wide

bool Marke(uint16_t id) {
  return MnuMarker(id, MNU_LESEN) != 0;
}

void Erfassen() {
  // The sources of every set mark, in this order.
  if (Marke(MARKE_PROGRAMM)) WerteAusProgLaden(sim_file, sim_out_file);
  if (Marke(MARKE_WERTE_FILE)) WerteAusFileLaden(sim_out_file);
  if (Marke(MARKE_SIMULATION)) SimMesswerte();
  if (Marke(MARKE_PIEZO)) DatenVomPiezo();
  if (Marke(MARKE_CONRAD)) KalDat(port);
  if (Flag & FLAG_E) {
    if (Marke(MARKE_PROGRAMM)) print("Daten kommen von: Programm\n");
    if (Marke(MARKE_SIMULATION)) print("Daten kommen von: Simulation\n");
    if (Marke(MARKE_PIEZO)) print("Daten kommen von: Piezo\n");
    if (Marke(MARKE_CONRAD)) print("Daten kommen von: Conrad 8*10 Bit\n");
  }
  // Needs the sources done: it scales raw values in place and compares them with AltWert. The
  // protocol follows because the message bits are settled here.
  StatusMesswerte();
  if (Marke(MARKE_PROTOKOLL)) MeldungenInProtokoll();
}

void ZyklenAusgeben() {
  printz(kModul, __LINE__, "Zyklen (Kanal 0- %2d) ", MAX_KANAELE);
  for (const KuerzelSatz* k : Kuerzel) print("%ld, ", static_cast<long>(k->Zyklen));
  print("\n");
}

void UeberlaufZeilen(double benoetigt) {
  printt("Die Zykluszeit ist kleiner als Kalmo für 1. Zyklus benötigt  !!\n");
  printt("Benötigte Rechenzeit= %3.2f s, eingestellte Zykluszeit= %d s !!\n\n", benoetigt,
         kalmo_delay / 1000);
}

// The check has the calendar time's one-second resolution; the allowed time
// is the cycle time plus 3 % of it in whole hundreds of milliseconds.
void ZeitPruefen(time_t start) {
  const time_t ende = platform::AktuelleUhr().Jetzt();
  const double benoetigt = std::difftime(ende, start);
  // The division drops the part below 100 ms: 2050 gives 20 * 3 + 2050 = 2110 ms, so a measured 2
  // s passes and 3 s does not.
  const double zulaessig = (kalmo_delay / 100 * 3 + kalmo_delay) / 1000.0;
  if (Test & TEST_T1) {
    print("DiffTime= %3.2f s, zulässig= %3.2f s !!\n", benoetigt, zulaessig);
    return;
  }
  if (benoetigt <= zulaessig) return;
  // Adds half the measured time: 1000 ms with 3 s needed becomes 2500 ms, and another 3 s cycle
  // makes it 4000. This option wins over TEST_T6.
  if (Test & TEST_T7) {
    // The raised cycle time stops at the largest one the setting can hold.
    uint32_t neu = kalmo_delay + static_cast<uint32_t>(benoetigt * 500.0);
    // Without the limit the cast would wrap: 60000 ms and 62 s give 91000, which would be stored
    // as 25464.
    if (neu > kGroessteZykluszeit) neu = kGroessteZykluszeit;
    kalmo_delay = static_cast<uint16_t>(neu);
    printt("Die Kalmo Zykluszeit wurde mit dem Wert %d ms angepaßt.\n", kalmo_delay);
  } else if (!(Test & TEST_T6)) {
    BildEnde();
    UeberlaufZeilen(benoetigt);
    ppexit(kModul, __LINE__, PPEXIT_ALLGEMEIN,
           "Zykluszeit ist zu klein. Bitte lesen Sie im Fehler-File nach !!");
  } else {
    UeberlaufZeilen(benoetigt);
  }
}

}  // namespace

int Kalmo(uint16_t bild, uint16_t modus) {
  const time_t start = platform::AktuelleUhr().Jetzt();
  // Must run before the sources overwrite Wert and MELDUNGEIN, as the evaluation detects changes
  // against these copies.
  for (WerteSatz* w : Werte) {
    w->AltWert = w->Wert;
    if (w->Status & MELDUNGEIN) {
      w->Status |= MELDUNGALT;
    } else {
      w->Status &= static_cast<uint16_t>(~MELDUNGALT);
    }
  }
  Zeit();
  if (modus & ERFASSEN) Erfassen();
  ASB();
  if (modus & ERFASSEN) {
    AlarmeAuswerten();
    MomentaufnahmeVerteilen(bild);
    ThreadNotizenSchreiben();
  }
  // TEST_T8_2 suppresses the editor too; such a run goes on to the time check and returns 0.
  const bool grafik = !(Test & TEST_T8_2);
  if ((modus & AUSGEBEN) && grafik) {
    AusgabeMesswerte(bild);
  }
  // An editor run ends with the editor's result, without the cycle counters
  // and the time check.
  if ((modus & EDITIEREN) && grafik) return AusgabeMesswerteEditMaus(bild);
  if (Test & TEST_T2) ZyklenAusgeben();
  ZeitPruefen(start);
  return 0;
}

int IfStatusMesswerte() {
  int n = 0;
  for (const WerteSatz* w : Werte) n += (w->Status & GEAENDERT) ? 1 : 0;
  return n;
}

}  // namespace kalmo
