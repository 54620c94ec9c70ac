#include "platform/os/file_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace kalmo::platform {
namespace {

TEST(FreierPlatz, RealMeasurementFindsTheNearestExistingDirectory) {
  uint64_t hier = 0, neu = 0;
  ASSERT_TRUE(FreieBytes(".", &hier));
  EXPECT_GT(hier, 0u);
  // A file still to be created in a folder still to be made: the
  // working directory's file system holds it.
  ASSERT_TRUE(FreieBytes("C:\\GIBTS\\NICHT\\DATEI.KAL", &neu));
  EXPECT_GT(neu, 0u);
  EXPECT_EQ(AktuellesLaufwerk(), 3);
}

TEST(FreierPlatz, ReplacedMeasurementAndItsRestore) {
  uint64_t real = 0;
  ASSERT_TRUE(FreieBytes(".", &real));
  std::string gefragt;
  SetzeFreiMessung([&](const char* pfad, uint64_t* bytes) {
    gefragt = pfad;
    *bytes = 7;
    return true;
  });
  uint64_t b = 0;
  EXPECT_TRUE(FreieBytes("X.KAL", &b));
  EXPECT_EQ(b, 7u);
  EXPECT_EQ(gefragt, "X.KAL");
  SetzeFreiMessung(nullptr);
  EXPECT_TRUE(FreieBytes(".", &b));
  EXPECT_NE(b, 7u);
}

// KALMO_FREE_KB replaces the measurement of every path; text that is not a
// plain decimal number leaves the real measurement in place.
TEST(FreierPlatz, EnvironmentFigureReplacesTheMeasurement) {
  struct Fall {
    const char* wert;
    bool ersetzt;
    uint64_t bytes;
  };
  const Fall faelle[] = {
      {"511", true, 511u << 10}, {"0", true, 0},   {"7x", false, 0},
      {"x7", false, 0},          {"-7", false, 0}, {"", false, 0},
  };
  for (const Fall& f : faelle) {
    ::setenv("KALMO_FREE_KB", f.wert, 1);
    uint64_t b = 1;
    EXPECT_TRUE(FreieBytes("C:\\PROT.KAL", &b)) << f.wert;
    if (f.ersetzt) {
      EXPECT_EQ(b, f.bytes) << f.wert;
    } else {
      EXPECT_NE(b, 7u << 10) << f.wert;
      EXPECT_GT(b, 0u) << f.wert;
    }
  }
  // A measurement set by the program itself wins over the environment.
  ::setenv("KALMO_FREE_KB", "511", 1);
  SetzeFreiMessung([](const char*, uint64_t* bytes) {
    *bytes = 9;
    return true;
  });
  uint64_t b = 0;
  EXPECT_TRUE(FreieBytes(".", &b));
  EXPECT_EQ(b, 9u);
  SetzeFreiMessung(nullptr);
  ::unsetenv("KALMO_FREE_KB");
}

}  // namespace
}  // namespace kalmo::platform
