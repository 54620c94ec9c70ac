/*
 * Checks how StatusMesswerte turns a channel's value into status bits. The tests write the limits,
 * values and earlier status they need into the tables, run the evaluation and read back the
 * status, the value and the log. The evaluation reads AltWert but does not update it, so a test
 * that needs an unchanged value sets both alike. The first evaluation after start marks all
 * channels as changed; tests of the ordinary behaviour therefore run NachDemErstenZyklus before
 * they fill in their values.
 */
#include "cycle/status_evaluation.h"

#include <cmath>
#include <limits>

#include "logging/math_errors.h"
#include "model/status_bits.h"
#include "plant_fixture.h"

namespace kalmo {
namespace {

using testplant::Anlage;

class StatusEvaluation : public Anlage {
 protected:
  void SetUp() override {
    Anlage::SetUp();
    QuelleWerteFile();
  }
  // The first evaluation after start forces every channel; the cases look at
  // the evaluations after it.
  static void NachDemErstenZyklus() {
    // A failed ASSERT leaves only this helper, and the calling test runs on.
    StatusMesswerte();
    ASSERT_TRUE(Flag & FLAG_ALLE_GEZEICHNET);
  }
};

// The limits belong to the inner band: 20 and 80 are good, 10 is only under upg, and 9.99 sets
// both lower bits. Where wert equals alt_wert no band is worked out: GEAENDERT, NICHTGUT and the
// band bits go, while SIMAUF and RECHENFEHLER stay.
struct BandFall {
  const char* name;
  float alt_wert;
  float wert;
  uint16_t status_vorher;
  uint16_t status;
};

// uig 10, upg 20, opg 80, oig 90.
const BandFall kBandFaelle[] = {
    {"Mitte", 0.0f, 50.0f, 0, GEAENDERT | GUT},
    {"AufUpg", 0.0f, 20.0f, 0, GEAENDERT | GUT},
    {"AufOpg", 0.0f, 80.0f, 0, GEAENDERT | GUT},
    {"UnterUpg", 0.0f, 19.99f, 0, GEAENDERT | NICHTGUT | UNTERUPG},
    {"AufUig", 0.0f, 10.0f, 0, GEAENDERT | NICHTGUT | UNTERUPG},
    {"UnterUig", 0.0f, 9.99f, 0, GEAENDERT | NICHTGUT | UNTERUPG | UNTERUIG},
    {"UeberOpg", 0.0f, 80.01f, 0, GEAENDERT | NICHTGUT | UEBEROPG},
    {"AufOig", 0.0f, 90.0f, 0, GEAENDERT | NICHTGUT | UEBEROPG},
    {"UeberOig", 0.0f, 90.01f, 0, GEAENDERT | NICHTGUT | UEBEROPG | UEBEROIG},
    {"AlteBaenderWeg", 95.0f, 50.0f, GEAENDERT | NICHTGUT | UEBEROPG | UEBEROIG, GEAENDERT | GUT},
    {"UnveraendertVerliertBits", 95.0f, 95.0f, SIMAUF | GEAENDERT | NICHTGUT | UEBEROPG | UEBEROIG,
     SIMAUF},
    {"UnveraendertBehaeltRechenfehler", 5.0f, 5.0f, RECHENFEHLER | NICHTGUT | UNTERUIG,
     RECHENFEHLER},
};

class Baender : public StatusEvaluation, public ::testing::WithParamInterface<BandFall> {};

TEST_P(Baender, MeasuredValueFallsIntoItsBands) {
  const BandFall& f = GetParam();
  NachDemErstenZyklus();
  Grenzen(4, TYP_MESSWERT, 10, 20, 80, 90);
  Werte[4]->AltWert = f.alt_wert;
  Werte[4]->Wert = f.wert;
  Werte[4]->Status = f.status_vorher;
  StatusMesswerte();
  EXPECT_EQ(f.status, Werte[4]->Status) << std::hex << Werte[4]->Status;
  EXPECT_EQ(f.wert, Werte[4]->Wert);
}

INSTANTIATE_TEST_SUITE_P(Werte, Baender, ::testing::ValuesIn(kBandFaelle),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatusEvaluation, LimitsInTheWrongOrderAreComparedOneByOne) {
  NachDemErstenZyklus();
  Grenzen(0, TYP_MESSWERT, 90, 80, 20, 10);  // every limit swapped
  Werte[0]->Wert = 50.0f;
  StatusMesswerte();
  // The limits are compared independently: 50 is below 90 and 80 and above 20 and 10, so all four
  // bits are set together.
  EXPECT_EQ(GEAENDERT | NICHTGUT | UEBEROIG | UEBEROPG | UNTERUPG | UNTERUIG, Werte[0]->Status);
}

TEST_F(StatusEvaluation, AllValuesSwitchEvaluatesUnchangedValues) {
  Optionen({"-a"});
  Grenzen(0, TYP_MESSWERT, 10, 20, 80, 90);
  for (int zyklus = 0; zyklus < 3; ++zyklus) {
    Werte[0]->AltWert = Werte[0]->Wert = 85.0f;
    // Cleared in each round so that GEAENDERT must come from this evaluation.
    Werte[1]->Status = 0;
    StatusMesswerte();
    EXPECT_EQ(GEAENDERT | NICHTGUT | UEBEROPG, Werte[0]->Status);
    EXPECT_EQ(GEAENDERT, Werte[1]->Status) << "every evaluation forces all channels";
    // The flag ends the forcing; -a leaves it clear, so the next evaluation forces again. Unlike
    // the plain forcing, -a also works out the bands of an unchanged value: 85 lies above opg 80
    // but not above oig 90.
    EXPECT_FALSE(Flag & FLAG_ALLE_GEZEICHNET);
  }
}

TEST_F(StatusEvaluation, ForcingAfterPictureSwitchMarksEveryChannelOnce) {
  Grenzen(0, TYP_MESSWERT, 10, 20, 80, 90);
  Grenzen(1, TYP_MESSWERT, 10, 20, 80, 90);
  Werte[0]->AltWert = Werte[0]->Wert = 95.0f;
  Werte[1]->AltWert = 0.0f;
  Werte[1]->Wert = 95.0f;
  StatusMesswerte();
  EXPECT_EQ(GEAENDERT, Werte[0]->Status) << "unchanged: forced, but no bands";
  EXPECT_EQ(GEAENDERT | NICHTGUT | UEBEROPG | UEBEROIG, Werte[1]->Status);
  EXPECT_EQ(GEAENDERT, Werte[100]->Status) << "undefined channel";

  // The next evaluation forces nothing: the undefined channel and the
  // unchanged value count as unchanged again.
  Werte[1]->AltWert = Werte[1]->Wert;
  StatusMesswerte();
  EXPECT_EQ(0, Werte[0]->Status);
  EXPECT_EQ(0, Werte[1]->Status);
  EXPECT_EQ(0, Werte[100]->Status);
}

// With -x and the program as source even the forcing is left out: channel 1 gets no GEAENDERT, and
// the flag stays clear.
TEST_F(StatusEvaluation, ExternalProgramStatusIsLeftAlone) {
  Optionen({"-x"});
  MnuMarker(MARKE_WERTE_FILE, MNU_LOESCHEN);
  MnuMarker(MARKE_PROGRAMM, MNU_SETZEN);
  Grenzen(0, TYP_MESSWERT, 10, 20, 80, 90);
  Werte[0]->Wert = 95.0f;
  Werte[0]->Status = 0x1234;
  StatusMesswerte();
  EXPECT_EQ(0x1234, Werte[0]->Status);
  EXPECT_EQ(0, Werte[1]->Status);
  EXPECT_FALSE(Flag & FLAG_ALLE_GEZEICHNET);
}

// A message is on when wert is above opg, so 0.5 itself is off; under simulation the MELDUNGEIN
// bit already in the status decides, whatever the value. GEAENDERT is set when the new state
// differs from MELDUNGALT. MELDUNGWAREIN is set when MELDUNGALT or MELDUNGEIN was there on entry,
// so an on-bit alone gives it too.
struct MeldeFall {
  const char* name;
  bool simulation;
  float wert;
  uint16_t status_vorher;
  uint16_t status;
};

// opg 0.5 is the switching threshold.
const MeldeFall kMeldeFaelle[] = {
    {"GehtEin", false, 1.0f, 0, MELDUNGEIN | GEAENDERT},
    {"AufSchwelleAus", false, 0.5f, 0, MELDUNGAUS},
    {"BleibtAus", false, 0.0f, MELDUNGAUS, MELDUNGAUS},
    {"GehtAus", false, 0.0f, MELDUNGALT | MELDUNGEIN,
     MELDUNGALT | MELDUNGWAREIN | MELDUNGAUS | GEAENDERT},
    {"BleibtEin", false, 1.0f, MELDUNGALT | MELDUNGEIN | GEAENDERT,
     MELDUNGALT | MELDUNGWAREIN | MELDUNGEIN},
    {"AusSchneidetFremdeBits", false, 0.0f, 0x8000 | 0x1000 | MELDUNGWAREIN | SIMAUF | 0x0001,
     SIMAUF | MELDUNGAUS | 0x0001},
    {"SimulationHatEingeschaltet", true, 0.0f, MELDUNGEIN, MELDUNGWAREIN | MELDUNGEIN | GEAENDERT},
    {"SimulationHatAusgeschaltet", true, 1.0f, MELDUNGALT,
     MELDUNGALT | MELDUNGWAREIN | MELDUNGAUS | GEAENDERT},
};

class Meldungen : public StatusEvaluation, public ::testing::WithParamInterface<MeldeFall> {};

TEST_P(Meldungen, OnStateFromValueOrSimulation) {
  const MeldeFall& f = GetParam();
  NachDemErstenZyklus();
  if (f.simulation) MnuMarker(MARKE_SIMULATION, MNU_SETZEN);
  Grenzen(7, TYP_MELDUNG, 0, 0, 0.5f, 1);
  Werte[7]->Wert = f.wert;
  Werte[7]->Status = f.status_vorher;
  StatusMesswerte();
  EXPECT_EQ(f.status, Werte[7]->Status) << std::hex << Werte[7]->Status;
  // Exactly one of the two bits must be set; the ! turns each mask into a truth value that can be
  // compared.
  EXPECT_NE(!(Werte[7]->Status & MELDUNGEIN), !(Werte[7]->Status & MELDUNGAUS));
  // Under simulation the evaluation leaves the counter alone. Otherwise it is 1 and not 2, since
  // the channel had no type yet in the first evaluation.
  EXPECT_EQ(f.simulation ? 0u : 1u, Kuerzel[7]->Zyklen);
}

INSTANTIATE_TEST_SUITE_P(Werte, Meldungen, ::testing::ValuesIn(kMeldeFaelle),
                         [](const auto& info) { return std::string(info.param.name); });

// The value is (roh - null_wert) / hundert_wert * 100: with 200, 1000 and 1000 this gives 80,
// since the divisor is hundert_wert and not the distance between the two. 300 for all three gives
// 0 without an error, while a calculation error puts 0 in Wert and sets RECHENFEHLER.
struct SkalierFall {
  const char* name;
  float null_wert;
  float hundert_wert;
  float roh;
  float wert;
  bool rechenfehler;
  int fehler_zeilen;
};

// uig 0, oig 100.
const SkalierFall kSkalierFaelle[] = {
    {"Haelfte", 0, 1000, 500, 50.0f, false, 0},
    {"TeilerIstHundertWert", 200, 1000, 1000, 80.0f, false, 0},
    {"NullGleichHundert", 300, 300, 300, 0.0f, false, 0},
    {"HundertNull", 0, 0, 500, 0.0f, true, 1},
    {"HundertUnterNull", 500, 100, 300, 0.0f, true, 1},
    {"HundertNullUnterNull", 5, 0, 300, 0.0f, true, 2},
};

class Skalierung : public StatusEvaluation, public ::testing::WithParamInterface<SkalierFall> {};

TEST_P(Skalierung, RawValueIsScaled) {
  const SkalierFall& f = GetParam();
  NachDemErstenZyklus();
  Grenzen(3, TYP_SKALIERT, 0, -10, 10, 100);
  Kuerzel[3]->NullWert = f.null_wert;
  Kuerzel[3]->HundertWert = f.hundert_wert;
  Werte[3]->Wert = f.roh;
  StatusMesswerte();
  EXPECT_FLOAT_EQ(f.wert, Werte[3]->Wert);
  EXPECT_EQ(f.rechenfehler, (Werte[3]->Status & RECHENFEHLER) != 0);
  const std::string log = Log();
  // Each cause writes its own abort line, so null_wert 5 with hundert_wert 0 gives two: the 100
  // percent value is both zero and the smaller one.
  EXPECT_EQ(f.fehler_zeilen,
            Vorkommen(log, "<KALSTAT> Die Berechnug für den Kanal   3 wurd abgebrochen !!\n"));
  EXPECT_EQ(f.null_wert > f.hundert_wert ? 1 : 0,
            Vorkommen(log,
                      "<KALSTAT> Der 100%-Wert ist keiner als der 0%-Wert, das führt zu "
                      "einem Rechenfehler\n"));
  EXPECT_EQ(f.hundert_wert == 0 ? 1 : 0,
            Vorkommen(log, "<KALSTAT> Der 100%-Wert ist 0, das führt zu einem Rechenfehler\n"));
}

INSTANTIATE_TEST_SUITE_P(Werte, Skalierung, ::testing::ValuesIn(kSkalierFaelle),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatusEvaluation, ScalingErrorIsStickyAndNeverGood) {
  NachDemErstenZyklus();
  Grenzen(3, TYP_SKALIERT, 0, -10, 10, 100);  // 0.0 would lie in the good band
  Kuerzel[3]->HundertWert = 0;
  // The third raw value, 0.0, equals AltWert, since the failed rounds left 0 in Wert; the error
  // bit has to survive this unchanged round too. The abort is logged once and not again while the
  // error lasts.
  for (float roh : {500.0f, 600.0f, 0.0f, 700.0f}) {
    Werte[3]->AltWert = Werte[3]->Wert;
    Werte[3]->Wert = roh;
    StatusMesswerte();
    EXPECT_EQ(0.0f, Werte[3]->Wert);
    EXPECT_TRUE(Werte[3]->Status & RECHENFEHLER);
    EXPECT_FALSE(Werte[3]->Status & GUT);
  }
  EXPECT_EQ(1, Vorkommen(Log(), "wurd abgebrochen"));
}

TEST_F(StatusEvaluation, SourceValueThatIsNoNumberBecomesCountedZero) {
  NachDemErstenZyklus();
  Grenzen(0, TYP_MESSWERT, 10, 20, 80, 90);
  Grenzen(1, TYP_MELDUNG, 0, 0, -1, 0);  // 0.0 is on: the substitute is seen
  Grenzen(2, TYP_SKALIERT, 0, 20, 80, 100);
  Werte[0]->Wert = std::numeric_limits<float>::quiet_NaN();
  Werte[1]->Wert = std::numeric_limits<float>::quiet_NaN();
  Werte[2]->Wert = std::numeric_limits<float>::infinity();
  const int vorher = MathFehlerAnzahl();
  StatusMesswerte();
  EXPECT_EQ(vorher + 3, MathFehlerAnzahl());
  EXPECT_EQ(0.0f, Werte[0]->Wert);
  // The substitute 0 is evaluated like a measured value: it lies below both uig 10 and upg 20.
  EXPECT_EQ(GEAENDERT | NICHTGUT | UNTERUPG | UNTERUIG, Werte[0]->Status);
  EXPECT_TRUE(Werte[1]->Status & MELDUNGEIN);
  EXPECT_EQ(0.0f, Werte[2]->Wert);
  EXPECT_EQ(3, Vorkommen(Log(), "Mathematikfehler aufgetreten, der korregiert wurde"));
}

TEST_F(StatusEvaluation, ScalingOverflowBecomesCountedZero) {
  NachDemErstenZyklus();
  Grenzen(2, TYP_SKALIERT, 0, 20, 80, 3e38f);
  Kuerzel[2]->HundertWert = 1e-30f;
  // 1e10 divided by 1e-30 is 1e40, beyond the range of float at about 3.4e38. The raw value is
  // finite, so the counted error comes from the scaling, and it sets no RECHENFEHLER.
  Werte[2]->Wert = 1e10f;
  const int vorher = MathFehlerAnzahl();
  StatusMesswerte();
  EXPECT_EQ(vorher + 1, MathFehlerAnzahl());
  EXPECT_EQ(0.0f, Werte[2]->Wert);
  EXPECT_FALSE(Werte[2]->Status & RECHENFEHLER);
}

TEST_F(StatusEvaluation, TraceLinesOfSwitchS) {
  Optionen({"-s"});
  NachDemErstenZyklus();
  Grenzen(0, TYP_MESSWERT, 10, 20, 80, 90);
  Grenzen(1, TYP_MELDUNG, 0, 0, 0.5f, 1);
  Werte[0]->AltWert = 1.0f;
  Werte[0]->Wert = 50.0f;
  Werte[1]->AltWert = 0.0f;
  Werte[1]->Wert = 1.0f;
  // The first evaluation left GEAENDERT set; without clearing it START would show $0080.
  Werte[0]->Status = Werte[1]->Status = 0;
  // Marks the end of the first evaluation's trace, which is not part of the comparison.
  const size_t anfang = Log().size();
  StatusMesswerte();
  // The change adds $0080 before the bands are looked at, and the good band adds 2, giving $0082.
  // Only the two defined channels are traced.
  EXPECT_EQ(
      "-----------------------------------------------\n"
      "<KALSTAT> \nSTART Status= $0000 Kanal= 0 wert=    50.00 Altwert=     1.00\n"
      "<KALSTAT> gut Bereich: status= $0080 Kanal= 0 wert=    50.00 Altwert=     1.00\n"
      "<KALSTAT> ENDE  Status= $0082 Kanal= 0 wert=    50.00 Altwert=     1.00\n"
      "<KALSTAT> \nSTART Status= $0000 Kanal= 1 wert=     1.00 Altwert=     0.00\n"
      "<KALSTAT> vor  Melde Status= $0000 Kanal= 1 wert=     1.00 Altwert=     0.00\n"
      "<KALSTAT> nach Melde Status= $0280 Kanal= 1 wert=     1.00 Altwert=     0.00\n"
      "<KALSTAT> ENDE  Status= $0280 Kanal= 1 wert=     1.00 Altwert=     0.00\n",
      Log().substr(anfang));
}

TEST_F(StatusEvaluation, StatusCheckRunsOnceAfterTheForcing) {
  Optionen({"-t3"});
  Grenzen(0, TYP_MESSWERT, 10, 20, 80, 90);
  Grenzen(1, TYP_MELDUNG, 0, 0, 0.5f, 1);
  Werte[0]->AltWert = Werte[0]->Wert = 50.0f;
  // Both complaints come from the forcing: channel 0 is marked changed (128) although 50 equals
  // 50, and channel 1 is off as before but carries 128 on top of the 1024 for off, 1152 in all.
  StatusMesswerte();
  const std::string erster = Log();
  EXPECT_EQ(1, Vorkommen(erster,
                         "<KALSTAT> Status falsch für Meßwert ! (!= WIEALT)status= 128 Kanal= 0 "
                         "wert=    50.00 Altwert=    50.00\n\n"));
  EXPECT_EQ(1, Vorkommen(erster,
                         "<KALSTAT> Status für Meldung falsch ! status= 1152 Kanal= 1(!= "
                         "BWIEALT)\n"));
  StatusMesswerte();
  EXPECT_EQ(erster, Log()) << "the check runs only after the forcing";
}

}  // namespace
}  // namespace kalmo
