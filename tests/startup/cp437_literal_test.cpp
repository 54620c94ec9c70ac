#include <gtest/gtest.h>

#include <cstring>

// Every narrow literal is built as code page 437: a build without that
// setting fails here.
TEST(Cp437Literal, GermanTextIsCodePage437) {
  const char* text = "Menü Größe";
  const unsigned char expected[] = {'M', 'e', 'n', 0x81, ' ', 'G', 'r', 0x94, 0xE1, 'e'};
  ASSERT_EQ(std::strlen(text), sizeof expected);
  EXPECT_EQ(0, std::memcmp(text, expected, sizeof expected));
}
