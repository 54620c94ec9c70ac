/*
 * Compares the watched channels with their limits, keeps a list of alarms to acknowledge and
 * reports each transition to the journal. Every channel has two points, 2k for the alarm and 2k +
 * 1 for the warning. Auswerten finds the changes and passes them through Wechsel to Kommen or
 * Gehen, which update the point and its list entry; Quittieren enters from the operator's side.
 * Points and entries are tied together by entry number, where 0 means none. Einrichten must run
 * before Auswerten, because it marks the watched points and sizes the chatter rings.
 */
#include "cycle/alarm_evaluation.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>

#include "cycle/alarm_state_machine.h"
#include "model/snapshot.h"
#include "model/status_bits.h"
#include "model/time_functions.h"
#include "platform/display/presenter.h"
#include "platform/menu/toolkit_options.h"
#include "platform/os/clock.h"

namespace kalmo {
namespace {

constexpr uint64_t kFlatterFensterMs = 60000;

// The casts matter: toupper is undefined for a negative char, which bytes above 127 can be.
bool GleichOhneGross(const char* a, const std::string& b) {
  if (std::strlen(a) != b.size()) return false;
  for (size_t i = 0; i < b.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

AlarmVerwaltung::AlarmVerwaltung() : piepser_(platform::Piepen) {
  einstellungen_.an = false;
}

void AlarmVerwaltung::Einrichten(const AlarmEinstellungen& e) {
  einstellungen_ = e;
  // At least 1 gives a ring of two or more slots. Everything later reads the clamped copy, not e,
  // so the ring size and the storage below agree.
  einstellungen_.flattern = std::clamp(e.flattern, 1, FLATTERN_GROESSTE);
  // Also forgets which points are active: an alarm that is still present comes again at the next
  // Auswerten.
  punkte_ = {};
  liste_.clear();
  liste_.reserve(ALARMLISTE_GROESSE);
  naechste_nummer_ = 1;
  ++stand_;
  unquittiert_ = unquittiert_hoch_ = 0;
  verworfen_ = 0;
  ton_laeuft_ = false;
  if (!einstellungen_.an) {
    // Null tells a reader of the snapshot that alarms are off; an empty list means on with nothing
    // to show.
    AlarmlisteSetzen(nullptr);
    return;
  }
  kommen_zeiten_.assign(punkte_.size() * static_cast<size_t>(einstellungen_.flattern + 1), 0);
  for (int k = 0; k < MAX_KANAELE; ++k) {
    const int16_t typ = Kuerzel[k] ? Kuerzel[k]->Typ : TYP_UNDEFINIERT;
    const bool ausnahme = std::find(e.ausnahmen.begin(), e.ausnahmen.end(), k) != e.ausnahmen.end();
    const bool messwert = typ == TYP_MESSWERT || typ == TYP_SKALIERT;
    punkte_[PunktNr(k, AlarmPrioritaet::Hoch)].beobachtet =
        !ausnahme && (messwert || typ == TYP_MELDUNG);
    // Watched only where the alarm point is watched too. Auswerten relies on this when it skips a
    // channel by its alarm point alone.
    punkte_[PunktNr(k, AlarmPrioritaet::Niedrig)].beobachtet =
        !ausnahme && messwert && einstellungen_.warnungen;
  }
  AlarmlisteSetzen(std::make_shared<const AlarmListe>());
}

// Goes through Einrichten so that the entries, counters and published list are cleared as well as
// the switch.
void AlarmVerwaltung::Ausschalten() {
  AlarmEinstellungen aus;
  aus.an = false;
  Einrichten(aus);
}

// zeit_ms only stamps entries and transitions; monoton_ms measures the intervals for chatter and
// beep.
void AlarmVerwaltung::Auswerten(int64_t zeit_ms, uint64_t monoton_ms) {
  for (int k = 0; k < MAX_KANAELE; ++k) {
    const Punkt& hoch = punkte_[2 * k];
    if (!hoch.beobachtet) continue;
    const KuerzelSatz& kz = *Kuerzel[k];
    const WerteSatz& w = *Werte[k];
    // The limits are compared with the value itself: the status word loses
    // its band bits in every cycle in which the value does not change.
    bool aussen = false, innen = false;
    // A value with RECHENFEHLER leaves both flags false, so an active alarm or warning on the
    // channel goes.
    if (kz.Typ == TYP_MELDUNG) {
      aussen = (w.Status & MELDUNGEIN) != 0;
    } else if (!(w.Status & RECHENFEHLER)) {
      // A value equal to a limit has not crossed it. With upper limits opg 80 and oig 90, 85 and
      // 90 are warnings and 95 is an alarm, which switches the warning off.
      aussen = w.Wert > kz.oig || w.Wert < kz.uig;
      innen = !aussen && (w.Wert > kz.opg || w.Wert < kz.upg);
    }
    const Punkt& niedrig = punkte_[2 * k + 1];
    const bool wechsel_hoch = aussen != hoch.aktiv;
    const bool wechsel_niedrig = niedrig.beobachtet && innen != niedrig.aktiv;
    if (!wechsel_hoch && !wechsel_niedrig) continue;
    // What goes before what comes: a warning that grows into an alarm ends
    // before the alarm begins.
    if (wechsel_hoch && !aussen) Wechsel(2 * k, false, zeit_ms, monoton_ms);
    if (wechsel_niedrig && !innen) Wechsel(2 * k + 1, false, zeit_ms, monoton_ms);
    if (wechsel_hoch && aussen) Wechsel(2 * k, true, zeit_ms, monoton_ms);
    if (wechsel_niedrig && innen) Wechsel(2 * k + 1, true, zeit_ms, monoton_ms);
  }
  // Without an output nobody reads the snapshot's list: the copy waits until
  // one takes it.
  if (veroeffentlichen_ && AusgabenAngemeldet()) {
    AlarmlisteSetzen(std::make_shared<const AlarmListe>(liste_));
    veroeffentlichen_ = false;
  }
  // Called in every cycle, changed or not, because the repeated beep depends on time alone.
  Piepen(monoton_ms);
}

void AlarmVerwaltung::Wechsel(int nr, bool aktiv, int64_t zeit_ms, uint64_t monoton_ms) {
  punkte_[nr].aktiv = aktiv;
  if (aktiv) {
    Kommen(nr, zeit_ms, monoton_ms);
  } else {
    Gehen(nr, zeit_ms);
  }
  Geaendert();
}

// More than flattern comes within the last minute: the ring of the last
// flattern + 1 comes is full and its oldest lies within the minute.
bool AlarmVerwaltung::FlattertBeimKommen(int nr, uint64_t monoton_ms) {
  Punkt& p = punkte_[nr];
  const uint16_t ring = static_cast<uint16_t>(einstellungen_.flattern + 1);
  uint64_t* zeiten = &kommen_zeiten_[static_cast<size_t>(nr) * ring];
  zeiten[p.kommen_pos] = monoton_ms;
  p.kommen_pos = static_cast<uint16_t>((p.kommen_pos + 1) % ring);
  if (p.kommen_anzahl < ring) ++p.kommen_anzahl;
  // kommen_pos has moved on to the oldest time. With flattern 3 the ring has 4 slots: comes at 0,
  // 10, 20 and 30 s chatter at the fourth, while 0, 20, 40 and 61 s do not, as the oldest is 61 s
  // back.
  return p.kommen_anzahl == ring && monoton_ms - zeiten[p.kommen_pos] < kFlatterFensterMs;
}

void AlarmVerwaltung::Kommen(int nr, int64_t zeit_ms, uint64_t monoton_ms) {
  Punkt& p = punkte_[nr];
  const int kanal = nr / 2;
  const AlarmPrioritaet prio = PrioritaetDesPunkts(nr);
  p.flattert = FlattertBeimKommen(nr, monoton_ms);
  // Starts from Normal whatever the point's state was: an earlier occurrence that still waits to
  // be seen keeps its own entry, unless the point chatters.
  p.zustand = AlarmFolgezustand(AlarmZustand::Normal, AlarmEreignis::Kam);

  AlarmEintrag neu{};
  neu.kanal = static_cast<uint8_t>(kanal);
  neu.prioritaet = prio;
  if (p.flattert) {
    // The point's earlier entries that wait to be seen fold into one.
    for (auto it = liste_.begin(); it != liste_.end();) {
      if (it->kanal == kanal && it->prioritaet == prio &&
          it->zustand == AlarmZustand::GegangenUnquittiert) {
        // A point that chatters for hours comes more often than the count
        // holds: it stays at its largest rather than starting again at 0.
        neu.anzahl = static_cast<uint16_t>(std::min<int>(UINT16_MAX, neu.anzahl + it->anzahl));
        // The point's current entry gives its number if it is among those folded, else the first
        // one found does, so a number already on display stays valid.
        if (neu.nummer == 0 || it->nummer == p.eintrag) neu.nummer = it->nummer;
        it = liste_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // A reused number means that at least one entry was erased above, so there is room already.
  if (neu.nummer == 0) {
    PlatzMachen();
    neu.nummer = naechste_nummer_++;
  }
  neu.zustand = p.zustand;
  neu.flattert = p.flattert;
  neu.kam_ms = zeit_ms;
  neu.wert = Werte[kanal]->Wert;
  neu.unten =
      Kuerzel[kanal]->Typ != TYP_MELDUNG &&
      neu.wert < (prio == AlarmPrioritaet::Hoch ? Kuerzel[kanal]->uig : Kuerzel[kanal]->upg);
  // Newest first; PlatzMachen searches from the back for the oldest.
  liste_.insert(liste_.begin(), neu);
  p.eintrag = neu.nummer;
  Melden(neu, AlarmEreignis::Kam, zeit_ms);
}

void AlarmVerwaltung::Gehen(int nr, int64_t zeit_ms) {
  Punkt& p = punkte_[nr];
  p.zustand = AlarmFolgezustand(p.zustand, AlarmEreignis::Ging);
  AlarmEintrag* e = Finden(p.eintrag);
  AlarmEintrag gemeldet{};
  if (e) {
    e->zustand = p.zustand;
    e->wert = Werte[nr / 2]->Wert;
    // Copied before Entfernen, which invalidates e.
    gemeldet = *e;
    if (p.zustand == AlarmZustand::Normal) Entfernen(p.eintrag);
  } else {
    // Its entry was dropped from a full list: the journal still has it.
    gemeldet.kanal = static_cast<uint8_t>(nr / 2);
    gemeldet.prioritaet = PrioritaetDesPunkts(nr);
    gemeldet.zustand = p.zustand;
    gemeldet.wert = Werte[nr / 2]->Wert;
  }
  if (p.zustand == AlarmZustand::Normal) p.eintrag = 0;
  Melden(gemeldet, AlarmEreignis::Ging, zeit_ms);
}

bool AlarmVerwaltung::Quittieren(uint32_t nummer, int64_t zeit_ms) {
  AlarmEintrag* e = nummer ? Finden(nummer) : nullptr;
  // A second acknowledgement of the same entry ends here and is not reported again.
  if (!e || !AlarmUnquittiert(e->zustand)) return false;
  e->zustand = AlarmFolgezustand(e->zustand, AlarmEreignis::Quittiert);
  e->wert = Werte[e->kanal]->Wert;
  const AlarmEintrag gemeldet = *e;
  Punkt& p = punkte_[PunktNr(e->kanal, e->prioritaet)];
  // An older entry of a point that has since come again is acknowledged alone; the point's state
  // belongs to its newer entry.
  if (p.eintrag == nummer) {
    p.zustand = gemeldet.zustand;
    if (p.zustand == AlarmZustand::Normal) p.eintrag = 0;
  }
  if (gemeldet.zustand == AlarmZustand::Normal) Entfernen(nummer);
  Melden(gemeldet, AlarmEreignis::Quittiert, zeit_ms);
  Geaendert();
  return true;
}

AlarmEintrag* AlarmVerwaltung::Finden(uint32_t nummer) {
  if (nummer == 0) return nullptr;
  for (AlarmEintrag& e : liste_)
    if (e.nummer == nummer) return &e;
  return nullptr;
}

void AlarmVerwaltung::Entfernen(uint32_t nummer) {
  liste_.erase(std::remove_if(liste_.begin(), liste_.end(),
                              [nummer](const AlarmEintrag& e) { return e.nummer == nummer; }),
               liste_.end());
}

// A full list drops its oldest acknowledged entry, else its oldest one.
void AlarmVerwaltung::PlatzMachen() {
  if (liste_.size() < static_cast<size_t>(ALARMLISTE_GROESSE)) return;
  auto opfer = std::find_if(liste_.rbegin(), liste_.rend(), [](const AlarmEintrag& e) {
    return e.zustand == AlarmZustand::Quittiert;
  });
  const uint32_t nummer = opfer != liste_.rend() ? opfer->nummer : liste_.back().nummer;
  // The point itself stays active. Only its link is cut, so Gehen later finds no entry and reports
  // with number 0.
  for (Punkt& p : punkte_)
    if (p.eintrag == nummer) p.eintrag = 0;
  Entfernen(nummer);
  ++verworfen_;
}

void AlarmVerwaltung::Melden(const AlarmEintrag& e, AlarmEreignis ereignis, int64_t zeit_ms) {
  AlarmUebergang u{};
  u.zeit_ms = zeit_ms;
  u.kanal = e.kanal;
  u.ereignis = ereignis;
  u.prioritaet = e.prioritaet;
  u.zustand = e.zustand;
  u.wert = e.wert;
  u.eintrag = e.nummer;
  AlarmUebergangMelden(u);
}

void AlarmVerwaltung::Geaendert() {
  ++stand_;
  veroeffentlichen_ = true;
  // Counted afresh from the list, since one change can fold or drop several entries.
  unquittiert_ = unquittiert_hoch_ = 0;
  for (const AlarmEintrag& e : liste_) {
    if (!AlarmUnquittiert(e.zustand)) continue;
    ++unquittiert_;
    if (e.prioritaet == AlarmPrioritaet::Hoch) ++unquittiert_hoch_;
  }
}

// While a high-priority alarm waits to be seen, the toolkit's beep sounds at
// once and then every few seconds.
void AlarmVerwaltung::Piepen(uint64_t monoton_ms) {
  if (!einstellungen_.ton || unquittiert_hoch_ == 0) {
    // Lets the next alarm sound at once instead of waiting for the rest of the interval.
    ton_laeuft_ = false;
    return;
  }
  if (ton_laeuft_ && monoton_ms - letzter_ton_ < ALARM_TON_ABSTAND_MS) return;
  const DLG_OPTIONEN& o = DlgOptionen();
  piepser_(o.ton_frequenz, o.ton_dauer);
  ton_laeuft_ = true;
  letzter_ton_ = monoton_ms;
}

AlarmVerwaltung& Alarme() {
  static AlarmVerwaltung alarme;
  return alarme;
}

void AlarmeAuswerten() {
  AlarmVerwaltung& a = Alarme();
  if (a.An()) a.Auswerten(ZeitHeuteMs, platform::AktuelleUhr().MonotonMs());
}

// Returns the lowest channel with this name, or -1 if no defined channel has it.
int KanalZumKks(const std::string& kks) {
  for (int k = 0; k < MAX_KANAELE; ++k) {
    const KuerzelSatz* kz = Kuerzel[k];
    if (kz && kz->Typ != TYP_UNDEFINIERT && GleichOhneGross(kz->kks, kks)) return k;
  }
  return -1;
}

}  // namespace kalmo
