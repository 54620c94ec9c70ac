/*
 * Runs whole measurement cycles through Kalmo() on a small plant in a temporary directory and then
 * checks the channel tables, the return value and the error file. The mode bits passed in choose
 * the steps of a cycle, and the switches set through Optionen decide how an overlong one is
 * treated. Time stands still unless a test moves the clock itself or lets Dauert feed a key that
 * takes some seconds.
 */
#include "cycle/measurement_cycle.h"

#include "model/status_bits.h"
#include "model/text_fields.h"
#include "pictures/coordinate_editor.h"
#include "plant_fixture.h"
#include "platform/display/input_events.h"

namespace kalmo {
namespace {

using testplant::Anlage;

class MeasurementCycle : public Anlage {
 protected:
  void SetUp() override {
    Anlage::SetUp();
    ArchivAnlegen();
  }
  // One cycle under -d in which the user takes the given seconds for a key
  // that selects no channel: the cycle's calendar time moves on by that.
  int Dauert(int sekunden, uint16_t modus = ERFASSEN | AUSGEBEN) {
    // Setting the bit directly leaves the switches given to Optionen as they are. Key 27 lies
    // below '0', where the channel keys begin, so no value moves.
    Flag |= FLAG_D;
    tasten_.folge = {{27, sekunden}};
    return Kalmo(0, modus);
  }
  // Starts with the @ that Log() puts in place of the time, so it matches text from Log() but not
  // the raw file.
  static constexpr const char* kUeberlauf =
      "@ Die Zykluszeit ist kleiner als Kalmo für 1. Zyklus benötigt  !!\n";
};

// The earlier MELDUNGALT is not carried on: channel 1 was on and gains the bit, channel 2 was off
// and loses it, ending at 0.
TEST_F(MeasurementCycle, CopiesOldValuesAndPreviousOnState) {
  Kuerzel[0]->Typ = TYP_MESSWERT;
  Kuerzel[0]->hyst = 1;
  Kuerzel[0]->oig = 100;
  Werte[0]->Wert = 4.0f;
  Werte[0]->Status = SIMAUF;
  Werte[1]->Status = MELDUNGEIN;
  Werte[2]->Status = MELDUNGALT;
  Kalmo(0, AUSGEBEN);  // no acquisition: the values stay
  EXPECT_EQ(4.0f, Werte[0]->AltWert);
  EXPECT_EQ(4.0f, Werte[0]->Wert);
  EXPECT_EQ(MELDUNGEIN | MELDUNGALT, Werte[1]->Status);
  EXPECT_EQ(0, Werte[2]->Status);

  // The copy comes before the acquisition: AltWert takes 4, then the simulation, counting up under
  // SIMAUF, adds the step hyst of 1 and gives 5.
  Kalmo(0, ERFASSEN | AUSGEBEN);
  EXPECT_EQ(4.0f, Werte[0]->AltWert);
  EXPECT_EQ(5.0f, Werte[0]->Wert);
}

TEST_F(MeasurementCycle, TimeStampIsTakenEveryCycle) {
  uhr_.jetzt = testplant::Zeitpunkt(2027, 3, 4, 5, 6, 7);
  Kalmo(0, ERFASSEN);
  EXPECT_EQ(4, ZeitHeute.tm_mday);
  EXPECT_EQ(7, ZeitHeute.tm_sec);
}

// The first evaluation marks all 128 channels as changed, defined or not. The second forces
// nothing, so only channel 0 counts, which the simulation moves by its step.
TEST_F(MeasurementCycle, FirstCycleOnANewPictureCountsEveryChannel) {
  Kuerzel[0]->Typ = TYP_MESSWERT;
  Kalmo(0, ERFASSEN | AUSGEBEN);
  EXPECT_EQ(128, IfStatusMesswerte());
  Kuerzel[0]->hyst = 1;
  Kalmo(0, ERFASSEN | AUSGEBEN);
  EXPECT_EQ(1, IfStatusMesswerte());
}

struct QuellenFall {
  const char* name;
  std::vector<uint16_t> marken;
  const char* zeilen;
};

// The values file writes no line of its own, so its row is empty, and together with the program
// only the program's line is expected.
const QuellenFall kQuellenFaelle[] = {
    {"Simulation", {MARKE_SIMULATION}, "Daten kommen von: Simulation\n"},
    {"Piezo", {MARKE_PIEZO}, "Daten kommen von: Piezo\n"},
    {"Conrad", {MARKE_CONRAD}, "Daten kommen von: Conrad 8*10 Bit\n"},
    {"Programm", {MARKE_PROGRAMM}, "Daten kommen von: Programm\n"},
    {"WerteFile", {MARKE_WERTE_FILE}, ""},
    {"FileUndProgramm", {MARKE_WERTE_FILE, MARKE_PROGRAMM}, "Daten kommen von: Programm\n"},
    {"Keine", {}, ""},
};

class Quellen : public MeasurementCycle, public ::testing::WithParamInterface<QuellenFall> {};

// Only the lines naming the sources, in the order written.
std::string QuellenZeilen(const std::string& log) {
  std::string zeilen;
  for (size_t p = log.find("Daten kommen von"); p != std::string::npos;
       p = log.find("Daten kommen von", p + 1)) {
    zeilen += log.substr(p, log.find('\n', p) - p + 1);
  }
  return zeilen;
}

TEST_P(Quellen, AcquisitionLinesOfSwitchE) {
  // Every source can run: an empty values file, the sample acquisition
  // program, the emulated module on COM1.
  QuelleWerteFile();
  TextKopieren(sim_file, sizeof sim_file, KALMO_TOOLS_DIR "/kalmo_sim");
  setenv("KALMO_COM1", "emulated-module", 1);
  MnuMarker(MARKE_WERTE_FILE, MNU_LOESCHEN);
  Optionen({"-e"});
  MnuMarker(MARKE_SIMULATION, MNU_LOESCHEN);
  for (uint16_t m : GetParam().marken) MnuMarker(m, MNU_SETZEN);
  const size_t anfang = Log().size();
  Kalmo(0, ERFASSEN | AUSGEBEN);
  EXPECT_EQ(GetParam().zeilen, QuellenZeilen(Log().substr(anfang)));
  Kalmo(0, AUSGEBEN);  // no acquisition, no lines
  // Counts over the whole log: the second cycle has added no line, and none stood there before the
  // first.
  EXPECT_EQ(Vorkommen(GetParam().zeilen, "Daten"), Vorkommen(Log(), "Daten kommen von"));
  unsetenv("KALMO_COM1");
}

INSTANTIATE_TEST_SUITE_P(Marken, Quellen, ::testing::ValuesIn(kQuellenFaelle),
                         [](const auto& info) { return std::string(info.param.name); });

// sekunden is what the cycle takes, kalmo_delay the setting in ms. The permitted time in the rows
// is the setting plus 3 percent, rounded to two places: 250 ms gives 0.2575 s, written as 0.26, so
// a cycle of 1 s is too long there, while 5 s still fit into 5.15.
struct ZeitFall {
  const char* name;
  uint16_t kalmo_delay;
  int sekunden;
  const char* zulaessig;
  bool zu_lang;
};

const ZeitFall kZeitFaelle[] = {
    {"Sekunde", 1000, 1, "1.03", false},   {"ZweiSekunden", 1000, 2, "1.03", true},
    {"Viertel", 250, 0, "0.26", false},    {"ViertelSekundenwechsel", 250, 1, "0.26", true},
    {"UnterHundert", 99, 1, "0.10", true}, {"Lang", 5000, 5, "5.15", false},
};

class Zykluszeit : public MeasurementCycle, public ::testing::WithParamInterface<ZeitFall> {};

TEST_P(Zykluszeit, OverrunIsReportedUnderT6) {
  const ZeitFall& f = GetParam();
  Optionen({"-t6"});
  kalmo_delay = f.kalmo_delay;
  EXPECT_EQ(0, Dauert(f.sekunden));
  const std::string log = Log();
  EXPECT_EQ(f.zu_lang ? 1 : 0, Vorkommen(log, kUeberlauf));
  if (f.zu_lang) {
    char zeile[128];
    // The set time is printed in whole seconds by integer division, so 250 ms appear as 0 s.
    std::snprintf(zeile, sizeof zeile,
                  "@ Benötigte Rechenzeit= %d.00 s, eingestellte Zykluszeit= %d s !!\n\n",
                  f.sekunden, f.kalmo_delay / 1000);
    EXPECT_EQ(1, Vorkommen(log, zeile)) << log;
  }
  EXPECT_EQ(f.kalmo_delay, kalmo_delay);
}

TEST_P(Zykluszeit, T1ReportsEveryCycleAndChecksNothing) {
  const ZeitFall& f = GetParam();
  Optionen({"-t1"});
  kalmo_delay = f.kalmo_delay;
  EXPECT_EQ(0, Dauert(f.sekunden));
  const std::string zeile =
      "DiffTime= " + std::to_string(f.sekunden) + ".00 s, zulässig= " + f.zulaessig + " s !!\n";
  EXPECT_EQ(1, Vorkommen(Log(), zeile)) << Log();
  EXPECT_EQ(0, Vorkommen(Log(), kUeberlauf));
}

INSTANTIATE_TEST_SUITE_P(Faelle, Zykluszeit, ::testing::ValuesIn(kZeitFaelle),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeasurementCycle, OverrunWithoutT6EndsTheProgram) {
  Optionen({});
  // The death test runs in a child process that inherits the unwritten buffer; flushing first
  // keeps that text from being written twice.
  std::fflush(FehlerFile);
  EXPECT_EXIT(Dauert(2), ::testing::ExitedWithCode(1), "");
  // Read raw, because Log() would shorten the module prefix and lose the colon of KALMO:.
  const std::string log = Datei(fehler_file);
  EXPECT_NE(std::string::npos, log.find("Die Zykluszeit ist kleiner als Kalmo"));
  EXPECT_NE(std::string::npos, log.find("KALMO:")) << "the fatal exit names the cycle's module";
  EXPECT_NE(std::string::npos,
            log.find("Text  : Zykluszeit ist zu klein. Bitte lesen Sie im Fehler-File nach !!"));
}

struct AnpassFall {
  const char* name;
  std::initializer_list<const char*> schalter;
  uint16_t vorher;
  int sekunden;
  uint16_t nachher;
};

// 70 s would be 70000 ms, more than the 16 bits of kalmo_delay hold, so the value stops at 65535.
// With both -t7 and -t6 the time is raised and no overrun is reported.
const AnpassFall kAnpassFaelle[] = {
    {"ZweiSekunden", {"-t7"}, 1000, 2, 2000},
    {"T7VorT6", {"-t7", "-t6"}, 1000, 2, 2000},
    {"RechtzeitigBleibt", {"-t7"}, 1000, 1, 1000},
    {"BeiDerGrenzeStehen", {"-t7"}, 65000, 70, 65535},
};

class Anpassen : public MeasurementCycle, public ::testing::WithParamInterface<AnpassFall> {};

TEST_P(Anpassen, T7RaisesTheCycleTime) {
  const AnpassFall& f = GetParam();
  Optionen(f.schalter);
  kalmo_delay = f.vorher;
  Dauert(f.sekunden);
  EXPECT_EQ(f.nachher, kalmo_delay);
  const std::string zeile =
      "@ Die Kalmo Zykluszeit wurde mit dem Wert " + std::to_string(f.nachher) + " ms angepaßt.\n";
  EXPECT_EQ(f.nachher != f.vorher ? 1 : 0, Vorkommen(Log(), zeile)) << Log();
  EXPECT_EQ(0, Vorkommen(Log(), kUeberlauf));
}

INSTANTIATE_TEST_SUITE_P(Faelle, Anpassen, ::testing::ValuesIn(kAnpassFaelle),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeasurementCycle, EditorRunSkipsCountersAndTimeCheck) {
  Optionen({"-t2"});
  platform::EingabeZuruecksetzen();
  platform::MeldeTaste(T_ESC, 0);  // leaves the editor at once
  // Without -t6 an overrun would end the program, so returning at all after 5 seconds shows that
  // the check was left out.
  EXPECT_EQ(EDITOR_ESC, Dauert(5, ERFASSEN | EDITIEREN));
  EXPECT_EQ(0, Vorkommen(Log(), "Zyklen (Kanal"));
  EXPECT_EQ(0, Vorkommen(Log(), kUeberlauf));
}

// With graphics switched off no editor opens: the call returns 0 and the 5 seconds are checked as
// in an ordinary cycle.
TEST_F(MeasurementCycle, WithoutGraphicsEditorRunIsTimeChecked) {
  Optionen({"-t8.2", "-t6"});
  EXPECT_EQ(0, Dauert(5, ERFASSEN | EDITIEREN));
  EXPECT_EQ(1, Vorkommen(Log(), kUeberlauf));
}

TEST_F(MeasurementCycle, T2WritesAllCountersOnOneLine) {
  Optionen({"-t2"});
  QuelleWerteFile();
  Kuerzel[5]->Typ = TYP_MELDUNG;  // counted in every evaluation
  Kuerzel[5]->Zyklen = 6;
  Kalmo(0, ERFASSEN | AUSGEBEN);
  std::string erwartet = "<KALMO> Zyklen (Kanal 0- 128) ";
  for (int i = 0; i < MAX_KANAELE; ++i) erwartet += i == 5 ? "7, " : "0, ";
  EXPECT_EQ(1, Vorkommen(Log(), erwartet + "\n")) << Log();
}

}  // namespace
}  // namespace kalmo
