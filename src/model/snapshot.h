// The snapshot of one cycle and the outputs that take it (historian, web
// view, message broker). After the archive step of every cycle the cycle
// hands one immutable snapshot to every registered output. An output takes
// it without waiting (it queues it for a thread of its own) and never
// changes it.
#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/alarm_types.h"
#include "model/tables.h"

namespace kalmo {

struct KanalStand {
  float wert;
  uint16_t status;
};

struct Momentaufnahme {
  uint64_t zyklus;  // counted from 1 in every run
  int64_t zeit_ms;  // the cycle's time stamp, ms since 1970 (UTC)
  uint16_t bild;    // the picture shown (KEIN_BILD ... as the picture loop counts)
  std::array<KanalStand, MAX_KANAELE> kanaele;
  std::vector<AlarmUebergang> alarm_uebergaenge;  // this cycle's, in order
  AlarmListeZeiger alarmliste;                    // null while alarms are off
};

using MomentaufnahmeZeiger = std::shared_ptr<const Momentaufnahme>;

class Ausgabe {
 public:
  virtual ~Ausgabe() = default;
  virtual const char* Name() const = 0;
  // On the cycle thread: queue the snapshot and return at once.
  virtual void Uebernehmen(const MomentaufnahmeZeiger& m) = 0;
  // At the end of the run: write what is queued within the time given, then
  // stop the thread. Called once, on the main thread.
  virtual void Beenden(std::chrono::milliseconds frist) = 0;
};

// The output takes every snapshot from now on; the caller keeps it alive
// until AusgabenBeenden.
void AusgabeAnmelden(Ausgabe* ausgabe);
bool AusgabenAngemeldet();
// Builds the snapshot of the cycle from Werte and the cycle's time stamp and
// hands it to every output. Nothing is built while no output is registered.
void MomentaufnahmeVerteilen(uint16_t bild);
// The snapshot of the tables as they are now (for an output's first state).
Momentaufnahme AktuellerStand(uint16_t bild);
// The alarm evaluation reports a transition of this cycle; the next snapshot
// carries it (and only that one).
void AlarmUebergangMelden(const AlarmUebergang& u);
// The alarm list every later snapshot carries, until it is set again.
void AlarmlisteSetzen(AlarmListeZeiger liste);
// Ends every registered output (each within frist) and forgets them.
void AusgabenBeenden(std::chrono::milliseconds frist);

}  // namespace kalmo
