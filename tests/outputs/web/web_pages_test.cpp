/*
 * Checks the text side of the browser view: escaping, picture numbers, the SVG page of a picture,
 * the JSON of a live event and the alarm table. The tests need neither a server nor a thread.
 * Sicht() feeds a frame, a picture and a snapshot into a WebStand and hands back its view, and the
 * page functions turn that view into strings which the tests search. The records the fixture fills
 * in SetUp, such as Koo[0] and the channels, decide which texts, positions and colours are
 * expected.
 */
#include "outputs/web/web_pages.h"

#include <gtest/gtest.h>

#include <regex>

#include "web_fixture.h"

namespace kalmo {
namespace {

using testhilfe::WebAnlage;

TEST(WebPages, TextsAreEscapedForHtmlAndJson) {
  struct Fall {
    const char* ein;
    const char* html;
    const char* json;
  };
  const Fall faelle[] = {
      {"a<b>&\"c'", "a&lt;b&gt;&amp;&quot;c&#39;", "\"a<b>&\\\"c'\""},
      {"x\\y", "x\\y", "\"x\\\\y\""},
      {"\x01z\n", "z\n", "\"\\u0001z\\u000a\""},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(HtmlText(f.ein), f.html) << f.ein;
    EXPECT_EQ(JsonText(f.ein), f.json) << f.ein;
  }
}

class WebSeiten : public WebAnlage {
 protected:
  // The state lives only inside this call, so the view that is returned must stand on its own. The
  // field record is copied out of Koo[0], and a later change to the table does not reach the view.
  WebSicht Sicht(const AnzeigeMarken& m = {}) {
    WebStand stand;
    WebRahmen r;
    r.marken = m;
    stand.RahmenSetzen(r);
    WebBild b;
    b.name = "BILD.PCX";
    b.prozess = "Testbild";
    b.taste = '1';
    b.koo = std::make_shared<const KooSatz>(*Koo[0]);
    stand.BildSetzen(0, b);
    stand.Aufnehmen(Aufnahme({{0, 1000, GUT | GEAENDERT}, {1, 1, MELDUNGEIN}, {2, 1, GUT}}));
    return stand.Sicht();
  }
};

TEST_F(WebSeiten, PictureNumbersCountFromOneAndNameOnlyPictures) {
  const WebSicht s = Sicht();
  struct Fall {
    const char* nummer;
    int index;
  };
  // Only picture 1 exists here, so "2" and "50" are refused like text that is no number. A leading
  // zero is accepted: "01" gives index 0.
  const Fall faelle[] = {{"1", 0},   {"01", 0}, {"0", -1},  {"2", -1},  {"50", -1},
                         {"51", -1}, {"", -1},  {"1a", -1}, {"-1", -1}, {"1000", -1}};
  for (const Fall& f : faelle) EXPECT_EQ(BildIndex(s, f.nummer), f.index) << f.nummer;
}

TEST_F(WebSeiten, NameAndTextStandOneCharacterHeightBelowTheValue) {
  AnzeigeMarken m;
  m.name = m.text = true;
  const std::string seite = BildSeite(Sicht(m), 0, nullptr);
  // Field 0: y 400 upward on a 480-row screen, Hoehe 2 (16 rows).
  const std::regex feld("<g id=\"f0\"[^>]*>(.*?)</g>");
  std::smatch treffer;
  ASSERT_TRUE(std::regex_search(seite, treffer, feld)) << seite;
  const std::string g = treffer[1];
  const std::regex zeile("<text[^>]* y=\"([0-9]+)\"[^>]*>([^<]*)</text>");
  std::vector<std::pair<int, std::string>> zeilen;
  for (auto it = std::sregex_iterator(g.begin(), g.end(), zeile); it != std::sregex_iterator();
       ++it)
    zeilen.emplace_back(std::stoi((*it)[1]), (*it)[2]);
  ASSERT_EQ(zeilen.size(), 3u) << g;
  EXPECT_EQ(zeilen[0].second, "  1000");
  EXPECT_EQ(zeilen[1].second, "1LAA10CL001");
  EXPECT_EQ(zeilen[2].second, "Niveau");
  // Hoehe 2 means 2 * 8 = 16 rows, so the name stands 16 below the value and the text another 16
  // below the name.
  EXPECT_EQ(zeilen[1].first - zeilen[0].first, 16);
  EXPECT_EQ(zeilen[2].first - zeilen[1].first, 16);
  // Without a picture file the fields stand on an empty screen, and it says so.
  EXPECT_EQ(seite.find("<image"), std::string::npos);
  EXPECT_NE(seite.find("Dises Bild ist nicht vorhanden !!"), std::string::npos);
}

TEST_F(WebSeiten, TheEventCarriesOnlyTheFieldsOfTheChannelsAsked) {
  const WebSicht s = Sicht();
  // The set is indexed by channel, not by field. Null stands for no filter, an empty set for no
  // fields at all.
  std::bitset<MAX_KANAELE> nur;
  nur.set(1);
  EXPECT_EQ(BildFelderJson(s, 0, nullptr, &nur),
            "[[1,\"Ein\",\"" + testhilfe::StandardFarbe(14) + "\"]]");
  nur.reset();
  EXPECT_EQ(BildFelderJson(s, 0, nullptr, &nur), "[]");
  // Three fields are parted by two "],[" separators, so a count of 2 means that all three are
  // there.
  EXPECT_EQ(testhilfe::Anzahl(BildFelderJson(s, 0, nullptr, nullptr), "],["), 2);
}

TEST_F(WebSeiten, TheAlarmListShowsStatePriorityAndValue) {
  WebSicht s = Sicht();
  // The snapshot is copied so that a list can be attached to it. The copy shares the list by
  // pointer, which is why liste->clear() further down shows in the view without setting it again.
  auto m = std::make_shared<Momentaufnahme>(*s.letzte);
  auto liste = std::make_shared<AlarmListe>();
  liste->push_back({1, AlarmPrioritaet::Hoch, AlarmZustand::GegangenUnquittiert, true, 1000, 0});
  // Channel 0 has the format "%6.0f", yet the table is expected to show 1450.50 mm: two decimals
  // and the unit.
  liste->push_back({0, AlarmPrioritaet::Niedrig, AlarmZustand::Quittiert, false, 900, 1450.5f});
  m->alarmliste = liste;
  s.letzte = m;
  const std::string t = AlarmeTabelle(s);
  EXPECT_NE(t.find("<tr class=\"hoch unquittiert\">"), std::string::npos) << t;
  EXPECT_NE(t.find("gegangen, unquittiert, flattert"), std::string::npos) << t;
  EXPECT_NE(t.find("<td>Aus</td>"), std::string::npos) << t;  // a message's value is its text
  EXPECT_NE(t.find("<tr class=\"niedrig\">"), std::string::npos) << t;
  EXPECT_NE(t.find("1450.50 mm"), std::string::npos) << t;
  // Newest first, as the list is kept.
  EXPECT_LT(t.find("1HHA10AA001"), t.find("1LAA10CL001"));
  liste->clear();
  EXPECT_NE(AlarmeTabelle(s).find("Keine Alarme."), std::string::npos);
}

}  // namespace
}  // namespace kalmo
