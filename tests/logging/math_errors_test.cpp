#include "logging/math_errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "../support/log_fixture.h"

namespace kalmo {
namespace {

using testhilfe::Anzahl;

class MathFehlerTest : public testhilfe::ImTempVerzeichnis {};

TEST_F(MathFehlerTest, PlainCalculationPassesUncounted) {
  volatile double zwei = 2.0;
  int vorher = MathFehlerAnzahl();
  MathStart();
  EXPECT_DOUBLE_EQ(MathPruefen(std::sqrt(zwei)), std::sqrt(2.0));
  EXPECT_EQ(MathFehlerAnzahl(), vorher);
}

// The child's part: four failing calculations, plain errors up to the 20th,
// then the 21st. An exit code of 90 and up names what went wrong.
void ZwanzigUndEinFehler(int vorher) {
  volatile double minus = -1.0, null = 0.0, gross = 1000.0;
  double ergebnisse[4];
  MathStart();
  ergebnisse[0] = MathPruefen(std::log(minus));  // domain
  MathStart();
  ergebnisse[1] = MathPruefen(1.0 / null);  // singularity
  MathStart();
  ergebnisse[2] = MathPruefen(std::exp(gross));  // overflow
  MathStart();
  ergebnisse[3] = MathPruefen(std::exp(-gross));  // underflow
  for (double e : ergebnisse)
    if (e != 0.0 || std::signbit(e)) std::exit(90);
  if (MathFehlerAnzahl() != vorher + 4) std::exit(91);
  while (MathFehlerAnzahl() < 20) {
    double r = 5.0;
    if (matherr(MathFehler::PLOSS, &r) != 1 || r != 0.0) std::exit(92);
  }
  double r = 5.0;
  matherr(MathFehler::TLOSS, &r);
  std::exit(93);  // the 21st must not come back
}

// The counter lives for the whole run, so the failing calculations run in a
// child of their own: the first ones come back as 0.0, the 21st ends it.
TEST_F(MathFehlerTest, TwentyErrorsAreCorrectedTheTwentyFirstEndsWithOne) {
  FehlerFileOeffnen();
  int vorher = MathFehlerAnzahl();
  ASSERT_LE(vorher, 16);
  VorDemKind();
  EXPECT_EXIT(ZwanzigUndEinFehler(vorher), ::testing::ExitedWithCode(1), "");
  std::string log = FehlerFileLesen();
  EXPECT_EQ(Anzahl(log,
                   "ACHTUNG !! Es ist ein Mathematikfehler aufgetreten, der korregiert wurde "
                   "!!\n"),
            21 - vorher);
  EXPECT_NE(log.find("Text  : Mehr als 20 Mathematik Error aufgetreten !!\n"), std::string::npos);
}

TEST_F(MathFehlerTest, OtherErrorKindEndsAtOnce) {
  FehlerFileOeffnen();
  VorDemKind();
  EXPECT_EXIT(
      {
        double r = 1.0;
        matherr(MathFehler::ANDERER, &r);
      },
      ::testing::ExitedWithCode(1), "");
  std::string log = FehlerFileLesen();
  EXPECT_NE(log.find("Text  : Mathematik Error !!\n"), std::string::npos);
  EXPECT_EQ(log.find("korregiert"), std::string::npos);
}

}  // namespace
}  // namespace kalmo
