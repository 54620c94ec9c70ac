// The alarm handling: after the status evaluation of every cycle each
// channel's value is held against its outer limits (and, with warnings, its
// inner ones); what comes and goes becomes an entry of the alarm list and a
// transition of the cycle's snapshot. The operator acknowledges entries on
// the list; an unacknowledged high-priority alarm can beep.
//
// Each channel has two alarm points: the high one (beyond oig or below uig,
// or a message that is on) and the low one (beyond opg or below upg but
// within the outer limits, only with warnings). Every time a point comes it
// gets an entry of its own, newest first; an entry leaves the list once it
// has gone and been acknowledged. A point that comes more often a minute than
// the chattering limit keeps one entry, marked as chattering, instead.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/alarm_types.h"
#include "model/tables.h"

namespace kalmo {

inline constexpr int ALARMLISTE_GROESSE = 1000;  // entries the list holds at most
inline constexpr int FLATTERN_VORGABE = 5;       // comes a minute before a point chatters
inline constexpr int FLATTERN_GROESSTE = 100;
inline constexpr uint64_t ALARM_TON_ABSTAND_MS = 5000;  // between two beeps

struct AlarmEinstellungen {
  bool an = true;
  bool warnungen = false;      // the inner limits raise low-priority alarms
  std::vector<int> ausnahmen;  // channels that never alarm
  bool ton = false;            // unacknowledged high-priority alarms beep
  bool anzeige = false;        // the banner on the picture
  int flattern = FLATTERN_VORGABE;
};

class AlarmVerwaltung {
 public:
  using Piepser = void (*)(int frequenz_hz, int dauer_ms);

  AlarmVerwaltung();
  // Starts afresh with the settings: every point normal, the list empty. The
  // channel definitions must be read.
  void Einrichten(const AlarmEinstellungen& e);
  // Alarm handling off; the snapshot carries no list.
  void Ausschalten();
  bool An() const { return einstellungen_.an; }
  const AlarmEinstellungen& Einstellungen() const { return einstellungen_; }

  // One evaluation of all channels at the cycle's time (ms since 1970) and
  // the monotonic clock (for chattering and the beep). Publishes the list to
  // the snapshot when it changed and an output takes the snapshots.
  void Auswerten(int64_t zeit_ms, uint64_t monoton_ms);
  // Acknowledges the entry; false when there is no such entry or it was
  // acknowledged already.
  bool Quittieren(uint32_t nummer, int64_t zeit_ms);

  const AlarmListe& Liste() const { return liste_; }  // newest first
  uint64_t Stand() const { return stand_; }           // raised by every change of the list
  int Unquittierte() const { return unquittiert_; }
  long Verworfene() const { return verworfen_; }  // dropped because the list was full
  // What beeps (the presenter's beep by default).
  void SetzePiepser(Piepser p) { piepser_ = p; }

 private:
  struct Punkt {
    bool beobachtet = false;
    bool aktiv = false;
    bool flattert = false;
    AlarmZustand zustand = AlarmZustand::Normal;  // of its latest coming
    uint32_t eintrag = 0;                         // its latest entry, 0 when none
    uint16_t kommen_pos = 0;                      // ring of its last comes
    uint16_t kommen_anzahl = 0;
  };
  static int PunktNr(int kanal, AlarmPrioritaet p) {
    return 2 * kanal + (p == AlarmPrioritaet::Hoch ? 0 : 1);
  }
  static AlarmPrioritaet PrioritaetDesPunkts(int nr) {
    return nr % 2 == 0 ? AlarmPrioritaet::Hoch : AlarmPrioritaet::Niedrig;
  }

  void Wechsel(int nr, bool aktiv, int64_t zeit_ms, uint64_t monoton_ms);
  void Kommen(int nr, int64_t zeit_ms, uint64_t monoton_ms);
  void Gehen(int nr, int64_t zeit_ms);
  bool FlattertBeimKommen(int nr, uint64_t monoton_ms);
  AlarmEintrag* Finden(uint32_t nummer);
  void Entfernen(uint32_t nummer);
  void PlatzMachen();
  void Melden(const AlarmEintrag& e, AlarmEreignis ereignis, int64_t zeit_ms);
  void Geaendert();
  void Piepen(uint64_t monoton_ms);

  AlarmEinstellungen einstellungen_;
  std::array<Punkt, 2 * MAX_KANAELE> punkte_{};
  std::vector<uint64_t> kommen_zeiten_;  // flattern + 1 per point
  AlarmListe liste_;
  uint32_t naechste_nummer_ = 1;
  uint64_t stand_ = 0;
  bool veroeffentlichen_ = false;
  int unquittiert_ = 0;
  int unquittiert_hoch_ = 0;
  long verworfen_ = 0;
  bool ton_laeuft_ = false;
  uint64_t letzter_ton_ = 0;
  Piepser piepser_;
};

// The alarm handling of the run; off until start-up sets it up.
AlarmVerwaltung& Alarme();
// In the cycle, after the status evaluation: one evaluation at the cycle's time.
void AlarmeAuswerten();
// The channel with this KKS code (without regard to case), or -1.
int KanalZumKks(const std::string& kks);

}  // namespace kalmo
