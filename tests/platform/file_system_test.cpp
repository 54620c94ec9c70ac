#include "platform/file_system.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kalmo::platform
