// The alarm handling on a small plant: what comes, is acknowledged and goes,
// the list it keeps, chattering, the full list, what the snapshots carry and
// the beep.
#include "cycle/alarm_evaluation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/snapshot.h"
#include "model/status_bits.h"
#include "plant_fixture.h"
#include "platform/display/presenter.h"
#include "platform/menu/toolkit_options.h"

namespace kalmo {
namespace {

// An output that keeps every snapshot.
class AlarmSammler : public Ausgabe {
 public:
  const char* Name() const override { return "Sammler"; }
  void Uebernehmen(const MomentaufnahmeZeiger& m) override { bilder.push_back(m); }
  void Beenden(std::chrono::milliseconds) override {}
  std::vector<MomentaufnahmeZeiger> bilder;
};

struct Ton {
  int frequenz, dauer;
};
// Global, because TonMerken is a free function and has no object to write into. SetUp empties it
// for each test.
std::vector<Ton> toene;
void TonMerken(int frequenz, int dauer) {
  toene.push_back({frequenz, dauer});
}

constexpr int T1 = 0;  // measured: 10 / 20 / 80 / 90
constexpr int M1 = 1;  // message, on above 0.5
constexpr int S3 = 2;  // scaled, the same limits

// K(ame), Q(uittiert), G(ing); H(och), N(iedrig); the state after it:
// N(ormal), U(nquittiert), Q(uittiert), G(egangen unquittiert).
std::string Kurz(AlarmEreignis e, AlarmPrioritaet p, AlarmZustand z) {
  // The letters are picked by the number of the enumerator, so both arrays must stay in the order
  // of their enums. Kam, Hoch, Unquittiert gives "KHU".
  const char ereignis[] = {'K', 'Q', 'G'};
  const char zustand[] = {'N', 'U', 'Q', 'G'};
  return std::string{ereignis[static_cast<int>(e)], p == AlarmPrioritaet::Hoch ? 'H' : 'N',
                     zustand[static_cast<int>(z)]};
}

// A plant of three alarm channels, a collecting output and a beeper that only takes notes. Time
// moves only when a test runs a cycle, so intervals are exact and nothing waits.
class AlarmAnlage : public testplant::Anlage {
 protected:
  void SetUp() override {
    Anlage::SetUp();
    // The outer limits 10 and 90 bound the alarms of high priority, the inner ones 20 and 80 the
    // warnings.
    Grenzen(T1, TYP_MESSWERT, 10, 20, 80, 90);
    Grenzen(M1, TYP_MELDUNG, 0, 0, 0.5f, 1);
    Grenzen(S3, TYP_SKALIERT, 10, 20, 80, 90);
    std::strcpy(Kuerzel[T1]->kks, "T1");
    std::strcpy(Kuerzel[M1]->kks, "M1");
    std::strcpy(Kuerzel[S3]->kks, "S3");
    // Between the inner limits, so a test starts with neither an alarm nor a warning.
    Werte[T1]->Wert = Werte[S3]->Wert = 50;
    AusgabeAnmelden(&sammler_);
    toene.clear();
    Alarme().SetzePiepser(TonMerken);
  }
  void TearDown() override {
    // The output goes first: it is a member of the fixture, and its registered pointer would
    // dangle once the test object is gone.
    AusgabenBeenden(std::chrono::milliseconds(0));
    Alarme().Ausschalten();
    // Alarme() outlives the test, so the real beeper has to be put back.
    Alarme().SetzePiepser(platform::Piepen);
    Anlage::TearDown();
  }

  // One cycle a second: the evaluation and the snapshot.
  void Zyklus(uint64_t schritt_ms = 1000) {
    // Both clocks move before the evaluation, so after the call zeit_ is the time stamp of
    // whatever happened in this cycle. The snapshot follows the evaluation and therefore carries
    // those transitions.
    mono_ += schritt_ms;
    zeit_ += static_cast<int64_t>(schritt_ms);
    Alarme().Auswerten(zeit_, mono_);
    MomentaufnahmeVerteilen(0);
  }
  void Wert(int kanal, float w) {
    Werte[kanal]->Wert = w;
    Zyklus();
  }
  void Meldung(bool ein) {
    // A message is driven through its status bits; its Wert is left alone.
    Werte[M1]->Status = ein ? MELDUNGEIN : MELDUNGAUS;
    Zyklus();
  }
  // Acknowledges the newest entry that waits to be seen.
  bool QuittiereNeuestes() {
    // The list runs from newest to oldest, so the first match is the newest. The time lies 10 ms
    // after the last cycle, which tells an acknowledgement from the transitions of the cycles
    // around it.
    for (const AlarmEintrag& e : Alarme().Liste())
      if (e.zustand == AlarmZustand::Unquittiert || e.zustand == AlarmZustand::GegangenUnquittiert)
        return Alarme().Quittieren(e.nummer, zeit_ + 10);
    // Nothing is waiting. Loops use this result to stop.
    return false;
  }

  std::vector<AlarmUebergang> Uebergaenge() const {
    // Strings the transitions of the collected snapshots together in the order they were handed
    // out.
    std::vector<AlarmUebergang> alle;
    for (const auto& m : sammler_.bilder)
      alle.insert(alle.end(), m->alarm_uebergaenge.begin(), m->alarm_uebergaenge.end());
    return alle;
  }
  std::string Journal() const {
    std::string t;
    for (const AlarmUebergang& u : Uebergaenge())
      t += (t.empty() ? "" : " ") + Kurz(u.ereignis, u.prioritaet, u.zustand);
    return t;
  }
  // Priority and state of every entry, newest first.
  static std::string Liste() {
    // The event is only a filler for Kurz and its letter is cut off again: "KHU" becomes "HU".
    std::string t;
    for (const AlarmEintrag& e : Alarme().Liste())
      t += (t.empty() ? "" : " ") + Kurz(AlarmEreignis::Kam, e.prioritaet, e.zustand).substr(1);
    return t;
  }

  AlarmSammler sammler_;
  // The two clocks start far apart, so a time stamp taken from the wrong one fails the comparisons
  // with zeit_.
  uint64_t mono_ = 100000;
  int64_t zeit_ = 1800000000000;
};

struct Schritt {
  char art;  // 'W' a value of T1 in one cycle, 'Q' acknowledge the newest
  // Not looked at for 'Q'.
  float wert;
};

// One row of the transition table: the steps, then the expected journal in order of time and the
// expected list, newest first.
struct Verlauf {
  const char* name;
  bool warnungen;
  std::vector<Schritt> schritte;
  const char* journal;
  const char* liste;
};

TEST_F(AlarmAnlage, TransitionsAndListOfAMeasuredValue) {
  // With warnings on, 85 lies above 80 and brings KNU. At 95 the warning ends unseen and the alarm
  // comes, GNG KHU, so the list reads "HU NG". The limits themselves still count as inside: 90 and
  // 10 bring nothing.
  const Verlauf faelle[] = {
      {"seen while there, then gone", false, {{'W', 95}, {'Q', 0}, {'W', 50}}, "KHU QHQ GHN", ""},
      {"gone before seen, then seen", false, {{'W', 95}, {'W', 50}, {'Q', 0}}, "KHU GHG QHN", ""},
      {"below the lower alarm limit", false, {{'W', 5}}, "KHU", "HU"},
      {"on a limit is not beyond it", false, {{'W', 90}, {'W', 10}}, "", ""},
      {"inner bands without warnings", false, {{'W', 85}, {'W', 15}}, "", ""},
      {"inner band with warnings", true, {{'W', 85}}, "KNU", "NU"},
      {"warning grows into an alarm", true, {{'W', 85}, {'W', 95}}, "KNU GNG KHU", "HU NG"},
      {"alarm falls back into a warning",
       true,
       {{'W', 95}, {'Q', 0}, {'W', 85}},
       "KHU QHQ GHN KNU",
       "NU"},
      {"comes again before seen", false, {{'W', 95}, {'W', 50}, {'W', 95}}, "KHU GHG KHU", "HU HG"},
      {"acknowledged twice", false, {{'W', 95}, {'Q', 0}, {'Q', 0}}, "KHU QHQ", "HQ"},
      {"from above to below stays one alarm", false, {{'W', 95}, {'W', 5}}, "KHU", "HU"},
      {"unchanged value stays an alarm", false, {{'W', 95}, {'W', 95}, {'W', 95}}, "KHU", "HU"},
  };
  for (const Verlauf& f : faelle) {
    SCOPED_TRACE(f.name);
    // The rows share one fixture, so the snapshots and the value are put back by hand. The list of
    // the row before has to go with Einrichten, or the expected lists would not match.
    sammler_.bilder.clear();
    Werte[T1]->Wert = 50;
    AlarmEinstellungen e;
    e.warnungen = f.warnungen;
    Alarme().Einrichten(e);
    for (const Schritt& s : f.schritte) {
      if (s.art == 'Q') {
        QuittiereNeuestes();
      } else {
        Wert(T1, s.wert);
      }
    }
    // An acknowledgement only reaches the output with the next snapshot. Without this cycle a row
    // that ends in 'Q' would miss its last transition, such as the QHN after KHU GHG.
    Zyklus();
    EXPECT_EQ(f.journal, Journal());
    EXPECT_EQ(f.liste, Liste());
  }
}

TEST_F(AlarmAnlage, MessagesAndScaledValuesAlarmAndOtherTypesDoNot) {
  Kuerzel[3]->Typ = TYP_UNDEFINIERT;
  Kuerzel[4]->Typ = 4;  // not connected
  // Far beyond the limits used here, so only the type can keep these two channels quiet. The exact
  // count of three transitions below would show it if one of them alarmed.
  Werte[3]->Wert = Werte[4]->Wert = 1000;
  Alarme().Einrichten({});
  Meldung(true);
  Wert(S3, 1000);
  Meldung(false);
  const std::vector<AlarmUebergang> u = Uebergaenge();
  ASSERT_EQ(3u, u.size());
  EXPECT_EQ(M1, u[0].kanal);
  EXPECT_EQ("KHU", Kurz(u[0].ereignis, u[0].prioritaet, u[0].zustand));
  EXPECT_EQ(S3, u[1].kanal);
  EXPECT_EQ(M1, u[2].kanal);
  EXPECT_EQ("GHG", Kurz(u[2].ereignis, u[2].prioritaet, u[2].zustand));
}

TEST_F(AlarmAnlage, ExceptionsAndScalingErrorsNeverAlarm) {
  AlarmEinstellungen e;
  // T1 is taken out by channel number. It goes to 95 below, which would otherwise be a high alarm.
  e.ausnahmen = {T1};
  Alarme().Einrichten(e);
  Werte[S3]->Status = RECHENFEHLER | NICHTGUT;
  Werte[S3]->Wert = 0;  // what a scaling error leaves, below uig
  Wert(T1, 95);
  Meldung(true);
  // Of the three channels only the message is left: T1 is excepted, and S3 is held back by its
  // error status although 0 lies below its limit of 10.
  const std::vector<AlarmUebergang> u = Uebergaenge();
  ASSERT_EQ(1u, u.size());
  EXPECT_EQ(M1, u[0].kanal);
  EXPECT_EQ(1, Alarme().Unquittierte());
}

TEST_F(AlarmAnlage, TransitionsCarryTimeValueAndEntryInCycleOrder) {
  Alarme().Einrichten({});
  Wert(T1, 95);
  // Kept here, because zeit_ moves on with the next cycle.
  const int64_t kam = zeit_;
  ASSERT_TRUE(QuittiereNeuestes());
  Wert(T1, 42);
  const int64_t ging = zeit_;
  // The acknowledgement between two cycles travels with the next snapshot.
  ASSERT_EQ(2u, sammler_.bilder.size());
  EXPECT_EQ(1u, sammler_.bilder[0]->alarm_uebergaenge.size());
  // The acknowledgement and the going share this snapshot, the acknowledgement first because it
  // happened before the cycle.
  EXPECT_EQ(2u, sammler_.bilder[1]->alarm_uebergaenge.size());
  const std::vector<AlarmUebergang> u = Uebergaenge();
  ASSERT_EQ(3u, u.size());
  EXPECT_EQ(kam, u[0].zeit_ms);
  EXPECT_FLOAT_EQ(95, u[0].wert);
  EXPECT_EQ(kam + 10, u[1].zeit_ms);
  EXPECT_EQ(AlarmEreignis::Quittiert, u[1].ereignis);
  EXPECT_EQ(ging, u[2].zeit_ms);
  EXPECT_FLOAT_EQ(42, u[2].wert);
  // The three transitions carry the number of one list entry, which is how a reader of the journal
  // can tie them together.
  EXPECT_EQ(u[0].eintrag, u[1].eintrag);
  EXPECT_EQ(u[0].eintrag, u[2].eintrag);
  // A real entry never has number 0 here, so it can be told from a transition without one.
  EXPECT_NE(0u, u[0].eintrag);
}

TEST_F(AlarmAnlage, TheSnapshotGetsANewListOnlyWhenItChanged) {
  Alarme().Einrichten({});
  Zyklus();
  Zyklus();
  Wert(T1, 95);
  Zyklus();
  ASSERT_TRUE(QuittiereNeuestes());
  Zyklus();
  // A reference, so b.back() further down sees the snapshot added after the switch-off.
  const auto& b = sammler_.bilder;
  ASSERT_EQ(5u, b.size());
  ASSERT_NE(nullptr, b[0]->alarmliste);
  EXPECT_TRUE(b[0]->alarmliste->empty());
  // The addresses are compared, not the contents: a quiet cycle has to hand on the same list
  // object, and only a come, an acknowledgement or a going may bring a new one.
  EXPECT_EQ(b[0]->alarmliste.get(), b[1]->alarmliste.get());
  EXPECT_NE(b[1]->alarmliste.get(), b[2]->alarmliste.get());
  ASSERT_EQ(1u, b[2]->alarmliste->size());
  EXPECT_EQ(AlarmZustand::Unquittiert, b[2]->alarmliste->front().zustand);
  EXPECT_EQ(b[2]->alarmliste.get(), b[3]->alarmliste.get());
  EXPECT_EQ(AlarmZustand::Quittiert, b[4]->alarmliste->front().zustand);
  // A published list never changes afterwards.
  EXPECT_EQ(AlarmZustand::Unquittiert, b[2]->alarmliste->front().zustand);

  Alarme().Ausschalten();
  Wert(T1, 50);
  // Switched off means no list at all, which differs from the empty list of a plant without
  // alarms.
  EXPECT_EQ(nullptr, b.back()->alarmliste);
}

TEST_F(AlarmAnlage, WithoutAnOutputTheListIsCopiedOnlyOnceOneTakesIt) {
  // Takes the collector out again, so the evaluation below runs with no output registered.
  AusgabenBeenden(std::chrono::milliseconds(0));
  Alarme().Einrichten({});
  const AlarmListeZeiger leer = AktuellerStand(0).alarmliste;
  ASSERT_NE(nullptr, leer);
  Werte[T1]->Wert = 95;
  Alarme().Auswerten(zeit_, mono_);
  // The alarm is already in the live list, while the published one is still the old object.
  // Copying waits until an output wants it.
  EXPECT_EQ(leer, AktuellerStand(0).alarmliste);
  EXPECT_EQ(1u, Alarme().Liste().size());
  AusgabeAnmelden(&sammler_);
  // The value is still 95 and brings no new transition, so the list in this snapshot can only come
  // from the change noted earlier.
  Zyklus();
  ASSERT_EQ(1u, sammler_.bilder.size());
  ASSERT_NE(nullptr, sammler_.bilder[0]->alarmliste);
  EXPECT_EQ(1u, sammler_.bilder[0]->alarmliste->size());
}

TEST_F(AlarmAnlage, ChatteringFoldsIntoOneEntryAndTheJournalKeepsEveryTransition) {
  AlarmEinstellungen e;
  e.flattern = 2;
  Alarme().Einrichten(e);
  // Three rounds of coming and going and one more come make the four comes counted in anzahl, and
  // the seven transitions of the journal.
  for (int i = 0; i < 3; ++i) {
    Wert(T1, 95);
    Wert(T1, 50);
  }
  Wert(T1, 95);
  EXPECT_EQ("KHU GHG KHU GHG KHU GHG KHU", Journal());
  ASSERT_EQ(1u, Alarme().Liste().size());
  const AlarmEintrag& f = Alarme().Liste().front();
  EXPECT_TRUE(f.flattert);
  EXPECT_EQ(4, f.anzahl);
  EXPECT_EQ(AlarmZustand::Unquittiert, f.zustand);
  // The folded entry shows its latest come, not its first.
  EXPECT_EQ(zeit_, f.kam_ms);
  ASSERT_TRUE(QuittiereNeuestes());
  // Seen, then gone: the folded entry leaves the list like an ordinary one.
  Wert(T1, 50);
  EXPECT_EQ("", Liste());

  // Comes far enough apart are no chattering.
  for (int i = 0; i < 4; ++i) {
    // One round takes 60 + 1 + 1 seconds, so the comes are 62 seconds apart and stay four separate
    // entries.
    Zyklus(60000);
    Wert(T1, 95);
    Wert(T1, 50);
  }
  EXPECT_EQ("HG HG HG HG", Liste());
  for (const AlarmEintrag& a : Alarme().Liste()) EXPECT_FALSE(a.flattert);
}

TEST_F(AlarmAnlage, AChatteringCountStopsAtItsLargestInsteadOfStartingAgain) {
  Alarme().Einrichten({});
  // A message on and off every other cycle of 100 ms, unacknowledged for
  // longer than the count holds.
  constexpr int kKommen = UINT16_MAX + 10;
  // Even steps switch the message on and odd ones off, so the last step leaves it gone. The
  // evaluation is called directly, since Zyklus would collect a snapshot for each of about 131000
  // steps.
  for (int i = 0; i < 2 * kKommen; ++i) {
    Werte[M1]->Status = i % 2 == 0 ? MELDUNGEIN : MELDUNGAUS;
    mono_ += 100;
    zeit_ += 100;
    Alarme().Auswerten(zeit_, mono_);
  }
  ASSERT_EQ(1u, Alarme().Liste().size());
  const AlarmEintrag& f = Alarme().Liste().front();
  EXPECT_TRUE(f.flattert);
  // There were 65545 comes. A 16-bit count that wrapped round would read 65545 - 65536 = 9.
  EXPECT_EQ(UINT16_MAX, f.anzahl);
  EXPECT_EQ(AlarmZustand::GegangenUnquittiert, f.zustand);
}

TEST_F(AlarmAnlage, AFullListDropsTheOldestAcknowledgedFirstAndCountsIt) {
  AlarmEinstellungen e;
  e.flattern = FLATTERN_GROESSTE;  // one come a second is no chattering
  Alarme().Einrichten(e);
  Meldung(true);
  ASSERT_TRUE(QuittiereNeuestes());
  // Remembered, since the entry can only be recognised by its number once it has been pushed out.
  const uint32_t meldung = Alarme().Liste().front().nummer;
  // Together with the message this makes one entry more than the list holds, so exactly one has to
  // go, and it is the acknowledged message.
  for (int i = 0; i < ALARMLISTE_GROESSE; ++i) {
    Wert(T1, 95);
    Wert(T1, 50);
  }
  const AlarmListe& l = Alarme().Liste();
  ASSERT_EQ(static_cast<size_t>(ALARMLISTE_GROESSE), l.size());
  EXPECT_EQ(1, Alarme().Verworfene());
  for (const AlarmEintrag& a : l) EXPECT_NE(meldung, a.nummer);
  EXPECT_EQ(T1, l.back().kanal);
  const uint32_t aeltestes = l.back().nummer;

  // Without an acknowledged one the oldest goes.
  Wert(T1, 95);
  // The remaining entries are unacknowledged, so this come pushes out the oldest of them.
  EXPECT_EQ(2, Alarme().Verworfene());
  EXPECT_NE(aeltestes, Alarme().Liste().back().nummer);
  EXPECT_EQ(static_cast<size_t>(ALARMLISTE_GROESSE), Alarme().Liste().size());

  // The message whose entry was dropped still goes in the journal.
  Meldung(false);
  const AlarmUebergang letzter = Uebergaenge().back();
  EXPECT_EQ(M1, letzter.kanal);
  // The alarm state of a channel does not hang on its list entry: the message was acknowledged, so
  // its going still leads to normal.
  EXPECT_EQ("GHN", Kurz(letzter.ereignis, letzter.prioritaet, letzter.zustand));
}

TEST_F(AlarmAnlage, UnacknowledgedHighAlarmsBeepEveryFewSecondsUntilSeen) {
  // The beeper is handed the pitch and length from the toolkit's options, so they are set to
  // values the test can recognise.
  DlgOptionen().ton_frequenz = 880;
  DlgOptionen().ton_dauer = 150;
  AlarmEinstellungen e;
  e.ton = true;
  e.warnungen = true;
  Alarme().Einrichten(e);
  Wert(T1, 85);  // a warning does not beep
  EXPECT_TRUE(toene.empty());
  Wert(T1, 95);
  ASSERT_EQ(1u, toene.size());
  EXPECT_EQ(880, toene[0].frequenz);
  EXPECT_EQ(150, toene[0].dauer);
  // Four seconds after the first beep it is still quiet; the cycle after these makes it five and
  // brings the second.
  for (int i = 0; i < 4; ++i) Zyklus();
  EXPECT_EQ(1u, toene.size());
  Zyklus();
  EXPECT_EQ(2u, toene.size());
  // Gone but not seen still beeps; seen, it stops.
  Wert(T1, 50);
  Zyklus(5000);
  EXPECT_EQ(3u, toene.size());
  // Two entries wait here, the warning and the alarm, both gone unseen. The loop acknowledges
  // until none is left.
  while (QuittiereNeuestes()) {
  }
  Zyklus(5000);
  Zyklus(5000);
  EXPECT_EQ(3u, toene.size());
  // A new alarm beeps at once.
  Wert(T1, 95);
  EXPECT_EQ(4u, toene.size());
}

TEST_F(AlarmAnlage, WithoutTheSettingNothingBeepsAndSwitchedOffNothingHappens) {
  Alarme().Einrichten({});
  Wert(T1, 95);
  Zyklus(10000);
  EXPECT_TRUE(toene.empty());
  EXPECT_EQ(1, Alarme().Unquittierte());

  AlarmEinstellungen aus;
  aus.an = false;
  Alarme().Einrichten(aus);
  sammler_.bilder.clear();
  Wert(T1, 50);
  Wert(T1, 95);
  // The entry point without arguments has to stay quiet as well while the alarms are switched off.
  AlarmeAuswerten();
  EXPECT_EQ("", Journal());
  EXPECT_TRUE(Alarme().Liste().empty());
  // With the list empty there is no entry to acknowledge, so the call reports failure.
  EXPECT_FALSE(Alarme().Quittieren(1, zeit_));
}

TEST_F(AlarmAnlage, KksCodesAreFoundWithoutRegardToCase) {
  EXPECT_EQ(T1, KanalZumKks("T1"));
  EXPECT_EQ(M1, KanalZumKks("m1"));
  // The whole code has to match: neither a beginning of "T1" nor a longer word that starts with it
  // is found.
  EXPECT_EQ(-1, KanalZumKks("T"));
  EXPECT_EQ(-1, KanalZumKks("T10"));
  Kuerzel[5]->Typ = TYP_UNDEFINIERT;
  std::strcpy(Kuerzel[5]->kks, "FREI");
  // An undefined channel is not found even when its code matches exactly.
  EXPECT_EQ(-1, KanalZumKks("FREI"));
}

}  // namespace
}  // namespace kalmo
