/*
 * Feeds whole recorder replies to PiezoAntwortAuswerten() and compares the values and messages it
 * returns with those of the case. A reply is a head followed by records of "#", number, value and
 * unit. The cases show that a value is stored by the position of its record, whatever number it
 * carries, and that a wrong number leads to a message instead of an abort.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "sources/piezograph.h"

namespace kalmo {
namespace {

using std::string_literals::operator""s;

// Brings three hashes, and the first record adds the fourth that a valid reply needs; "#PIEZO#1
// 5.0 V\n#2 6.0 V" has three and yields kKeinKreuz.
constexpr const char* kKopf = "#PIEZO#SIEMENS#\n";
constexpr const char* kGross = " 'Kanal zu groß'\n";
constexpr const char* kKlein = " 'Kanal zu klein'\n";
constexpr const char* kFalsch = "Der Meßwert vom Piezo ist falsch\n";
constexpr const char* kLang = "Die Einheit vom Piezo ist zu lang; X > 14\n";
constexpr const char* kKeinKreuz = "kein # vorhanden\n";

// Both ends are included: Saetze(1, 2) gives "#1 1.5 V" and "#2 2.5 V", each with a line end.
std::string Saetze(int von, int bis) {
  std::string s;
  for (int k = von; k <= bis; ++k)
    s += "#" + std::to_string(k) + " " + std::to_string(k) + ".5 V\n";
  return s;
}

struct Antwort {
  // Becomes part of the test name, so it must be unique and free of spaces.
  const char* name;
  // A std::string because one case has a zero byte inside; the s suffix on the literals keeps the
  // text after it.
  std::string text;
  std::map<int, float> werte;  // records not named here are 0.0
  std::vector<std::string> meldungen;
};

class PiezoParser : public ::testing::TestWithParam<Antwort> {};

TEST_P(PiezoParser, ValuesAndLogLines) {
  const Antwort& a = GetParam();
  PiezoAntwort e = PiezoAntwortAuswerten(a.text);
  for (int k = 1; k <= PIEZO_SAETZE; ++k) {
    auto it = a.werte.find(k);
    // A record without an entry must be 0.0, so a value stored at a wrong position fails too.
    EXPECT_FLOAT_EQ(it == a.werte.end() ? 0.0f : it->second, e.wert[k]) << "record " << k;
  }
  // Compares the whole list in order, so an extra message fails as well.
  EXPECT_EQ(a.meldungen, e.meldungen);
}

// In the second place, "#3 12.0 V" stores 12.0 at 2 and logs kGross, while a repeated "#1" logs
// kKlein. With 33 records, "#40 32.5 V" stands at 32 and logs kGross; "#99" would log a second one
// if it were looked at.
INSTANTIATE_TEST_SUITE_P(
    Antworten, PiezoParser,
    ::testing::Values(
        Antwort{"PlainRecord", kKopf + "#1 23.5 xC\n"s, {{1, 23.5f}}, {}},
        Antwort{"DashesReadAsZero",
                kKopf + "#1 1.0 V\n#2 ---- bar\n#3 3.0 V\n"s,
                {{1, 1.0f}, {3, 3.0f}},
                {}},
        Antwort{"ChannelTooBigKeepsThePosition",
                kKopf + "#1 1.0 V\n#3 12.0 V\n"s,
                {{1, 1.0f}, {2, 12.0f}},
                {kGross}},
        Antwort{
            "ChannelTooSmall", kKopf + "#1 1.0 V\n#1 7.0 V\n"s, {{1, 1.0f}, {2, 7.0f}}, {kKlein}},
        Antwort{"ValueGluedToItsNumber",
                kKopf + "#1 1.0 V\n#2 2.0 V\n#3 3.0 V\n#4-1.5 V\n"s,
                {{1, 1.0f}, {2, 2.0f}, {3, 3.0f}},
                {kFalsch}},
        Antwort{"GluedZeroNeedsNoCheck", kKopf + "#1-0 V\n"s, {}, {}},
        Antwort{"NegativeValue", kKopf + "#1 -3.25 bar\n"s, {{1, -3.25f}}, {}},
        Antwort{"MinusBeforePointLosesItsSign", kKopf + "#1 -.5 V\n"s, {{1, 0.5f}}, {}},
        Antwort{"ExplicitPlusAndExponent", kKopf + "#1 +1.5e2 K\n"s, {{1, 150.0f}}, {}},
        Antwort{"UnitTooLongIsOnlyLogged",
                kKopf + "#1 5.0 Millibar_pro_Minute\n"s,
                {{1, 5.0f}},
                {kLang}},
        Antwort{"UnitOfFourteenIsFine", kKopf + "#1 5.0 Millibar_pro\n"s, {{1, 5.0f}}, {}},
        Antwort{"FewerThanFourHashes", "#PIEZO#1 5.0 V\n#2 6.0 V\n"s, {}, {kKeinKreuz}},
        Antwort{"EmptyReply", ""s, {}, {kKeinKreuz}},
        Antwort{"HeadWithDigitsIsSkipped", "#A1#B2#C3\n#1 7 V\n"s, {{1, 7.0f}}, {}},
        Antwort{"TenRecords",
                kKopf + Saetze(1, 10),
                {{1, 1.5f},
                 {2, 2.5f},
                 {3, 3.5f},
                 {4, 4.5f},
                 {5, 5.5f},
                 {6, 6.5f},
                 {7, 7.5f},
                 {8, 8.5f},
                 {9, 9.5f},
                 {10, 10.5f}},
                {}},
        // the 32nd record is parsed and checked, a 33rd not at all
        Antwort{"ThirtyThreeRecords",
                kKopf + Saetze(1, 31) + "#40 32.5 V\n#99 1.0 V\n",
                {{1, 1.5f},   {2, 2.5f},   {3, 3.5f},   {4, 4.5f},   {5, 5.5f},   {6, 6.5f},
                 {7, 7.5f},   {8, 8.5f},   {9, 9.5f},   {10, 10.5f}, {11, 11.5f}, {12, 12.5f},
                 {13, 13.5f}, {14, 14.5f}, {15, 15.5f}, {16, 16.5f}, {17, 17.5f}, {18, 18.5f},
                 {19, 19.5f}, {20, 20.5f}, {21, 21.5f}, {22, 22.5f}, {23, 23.5f}, {24, 24.5f},
                 {25, 25.5f}, {26, 26.5f}, {27, 27.5f}, {28, 28.5f}, {29, 29.5f}, {30, 30.5f},
                 {31, 31.5f}, {32, 32.5f}},
                {kGross}},
        Antwort{"AZeroByteEndsTheText", kKopf + "#1 5.0 V\n\0#2 6.0 V\n"s, {{1, 5.0f}}, {}},
        Antwort{"RecordWithoutNumbersEndsTheParse", kKopf + "#1 5.0 V\n#2 V\n"s, {{1, 5.0f}}, {}},
        Antwort{
            "HugeChannelNumber", kKopf + "#99999999999999999999 5.0 V\n"s, {{1, 5.0f}}, {kGross}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalmo
