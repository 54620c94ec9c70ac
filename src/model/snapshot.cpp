/*
 * Collects what the alarm evaluation reports during a cycle and hands it, with the channel values,
 * to the registered outputs as one shared snapshot. Transitions pile up until the next
 * distribution, while the alarm list stays until it is replaced. This state has no lock, so its
 * callers must not overlap.
 */
#include "model/snapshot.h"

#include <vector>

#include "model/time_functions.h"

namespace kalmo {
namespace {

std::vector<Ausgabe*>& Ausgaben() {
  // Built at the first call, so an output can register even while other globals are still being
  // constructed.
  static std::vector<Ausgabe*> ausgaben;
  return ausgaben;
}

uint64_t zyklus = 0;
std::vector<AlarmUebergang> offene_uebergaenge;
AlarmListeZeiger alarmliste;

}  // namespace

void AusgabeAnmelden(Ausgabe* ausgabe) {
  if (ausgabe) Ausgaben().push_back(ausgabe);
}

bool AusgabenAngemeldet() {
  return !Ausgaben().empty();
}

Momentaufnahme AktuellerStand(uint16_t bild) {
  Momentaufnahme m{};
  m.zyklus = zyklus;
  m.zeit_ms = ZeitHeuteMs;
  m.bild = bild;
  m.alarmliste = alarmliste;
  for (int k = 0; k < MAX_KANAELE; ++k) {
    // A channel without a record keeps the zeros from m{}.
    if (Werte[k]) m.kanaele[k] = {Werte[k]->Wert, Werte[k]->Status};
  }
  return m;
}

void MomentaufnahmeVerteilen(uint16_t bild) {
  ++zyklus;
  if (Ausgaben().empty()) {
    // Dropped here, or transitions would pile up and reach a later output with the wrong cycle.
    offene_uebergaenge.clear();
    return;
  }
  auto neu = std::make_shared<Momentaufnahme>(AktuellerStand(bild));
  // The new snapshot's list is empty, so the swap also clears the pending one for the next cycle.
  neu->alarm_uebergaenge.swap(offene_uebergaenge);
  MomentaufnahmeZeiger m = std::move(neu);
  for (Ausgabe* a : Ausgaben()) a->Uebernehmen(m);
}

void AlarmUebergangMelden(const AlarmUebergang& u) {
  offene_uebergaenge.push_back(u);
}

void AlarmlisteSetzen(AlarmListeZeiger liste) {
  alarmliste = std::move(liste);
}

void AusgabenBeenden(std::chrono::milliseconds frist) {
  std::vector<Ausgabe*> ausgaben;
  // Emptied first, so AusgabenAngemeldet is already false while the outputs shut down.
  ausgaben.swap(Ausgaben());
  for (Ausgabe* a : ausgaben) a->Beenden(frist);
  offene_uebergaenge.clear();
  alarmliste.reset();
}

}  // namespace kalmo
