// Topic levels, JSON pieces and bands of the publisher's payloads.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/status_bits.h"
#include "outputs/mqtt/json_text.h"
#include "outputs/mqtt/mqtt_payloads.h"
#include "outputs/mqtt/topic_levels.h"

namespace kalmo {
namespace {

struct EbenenFall {
  const char* kks;  // code page 437
  const char* ebene;
  const char* ha;
};

TEST(MqttTopicLevels, CharactersATopicCannotHoldBecomeUnderscores) {
  // HaKennung is stricter than ThemaEbene: "K.1" keeps its dot in a topic but becomes K_1 as an
  // identifier, and an ö becomes one underscore. An empty code gives "_" in both, so that no level
  // is empty.
  const EbenenFall faelle[] = {
      {"TI101", "TI101", "TI101"},
      {"TI 101/A", "TI_101_A", "TI_101_A"},
      {"P+1#2", "P_1_2", "P_1_2"},
      {"A\tB\x7F", "A_B_", "A_B_"},
      {"\x94l-1", "\xC3\xB6l-1", "_l-1"},  // CP437 ö is UTF-8 in a topic
      {"K.1", "K.1", "K_1"},
      {"", "_", "_"},
  };
  for (const EbenenFall& f : faelle) {
    EXPECT_EQ(ThemaEbene(f.kks), f.ebene) << f.kks;
    EXPECT_EQ(HaKennung(f.kks), f.ha) << f.kks;
  }
}

TEST(MqttJson, StringsAreEscapedAndNumbersAreShortAndExact) {
  struct {
    const char* text;
    const char* json;
  } texte[] = {
      {"plain", "\"plain\""},
      {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""},
      {"a\nb\tc\r", "\"a\\nb\\tc\\r\""},
      {"\x01\x1f", "\"\\u0001\\u001f\""},
      {"\xC2\xB0"
       "C",
       "\"\xC2\xB0"
       "C\""},
  };
  // Both helpers append to the string they are given, so each case starts with a new one.
  for (const auto& t : texte) {
    std::string j;
    JsonTextAnhaengen(&j, t.text);
    EXPECT_EQ(j, t.json);
  }
  // 0.1f has to come out as 0.1, not with the extra digits it shows when widened to double. JSON
  // has no NaN and no infinity, so both become null.
  struct {
    float zahl;
    const char* json;
  } zahlen[] = {
      {0.0f, "0"},
      {-12.5f, "-12.5"},
      {0.1f, "0.1"},
      {1e20f, "1e+20"},
      {std::numeric_limits<float>::quiet_NaN(), "null"},
      {std::numeric_limits<float>::infinity(), "null"},
  };
  for (const auto& z : zahlen) {
    std::string j;
    JsonZahlAnhaengen(&j, z.zahl);
    EXPECT_EQ(j, z.json) << z.zahl;
  }
}

TEST(MqttJson, TimesAreIso8601InUtcWithMilliseconds) {
  EXPECT_EQ(IsoZeit(0), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(IsoZeit(1700000000123), "2023-11-14T22:13:20.123Z");
  // One millisecond before the epoch has to round down to the second before it, with 999 ms left.
  // Division towards zero would give second 0 and a negative remainder.
  EXPECT_EQ(IsoZeit(-1), "1969-12-31T23:59:59.999Z");
}

TEST(MqttBands, TheLimitsAreComparedAsTheEvaluationComparesThem) {
  MqttKanal k;
  k.uig = 10;
  k.upg = 20;
  k.opg = 80;
  k.oig = 90;
  // The outer limit wins over the inner one: 9 is under both upg and uig and gives "unter_uig".
  // RECHENFEHLER goes before the limits, even for 50. NaN compares false with every limit, so it
  // would pass as good without a check of its own.
  struct {
    float wert;
    uint16_t status;
    const char* band;
  } faelle[] = {
      {50, GUT, "gut"},
      {80, GUT, "gut"},  // on the limit is not beyond it
      {20, GUT, "gut"},
      {80.5f, NICHTGUT, "ueber_opg"},
      {90.5f, NICHTGUT, "ueber_oig"},
      {19.9f, NICHTGUT, "unter_upg"},
      {9, NICHTGUT, "unter_uig"},
      {50, RECHENFEHLER | NICHTGUT, "rechenfehler"},
      {std::nanf(""), 0, "nicht_gut"},
      // An unchanged value has lost its band bits: the limits still tell.
      {95, 0, "ueber_oig"},
  };
  for (const auto& f : faelle) EXPECT_STREQ(BandName(k, f.wert, f.status), f.band) << f.wert;
}

}  // namespace
}  // namespace kalmo
