#include <gtest/gtest.h>

#include "../support/run_kalmo.h"

namespace kalmo {
namespace {

using testhilfe::KalmoStarten;
using testhilfe::TempVerzeichnis;

TEST(StartupE2e, UsageInEmptyDirectory) {
  TempVerzeichnis dir;
  auto e = KalmoStarten(dir.Pfad(), {"-?"});
  EXPECT_EQ(e.exit_code, 0);
  EXPECT_NE(e.ausgabe_cp437.find("Bitte Kalmo.exe  wie folgt aufrufen :"), std::string::npos);
}

}  // namespace
}  // namespace kalmo
