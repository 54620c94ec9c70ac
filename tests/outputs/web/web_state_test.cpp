/*
 * Checks the state that the cycle writes and the viewers read. A snapshot goes in through
 * Aufnehmen, the version rises only if something visible changed, and AenderungenSeit tells a
 * viewer which channels to fetch since the version it knows. Switches and pictures go in through
 * RahmenSetzen and BildSetzen and ask for a new page instead. Warten lets a viewer's thread sleep
 * until the version moves on or Beenden is called.
 */
#include "outputs/web/web_state.h"

#include <gtest/gtest.h>

#include <thread>

#include "web_fixture.h"

namespace kalmo {
namespace {

using namespace std::chrono_literals;
using testhilfe::WebAnlage;

constexpr uint16_t kGut = GUT | GEAENDERT;
// The status word of a value that has just gone above opg: 1500 lies between opg 1400 and oig 1600
// of the fixture.
constexpr uint16_t kUeberOpg = UEBEROPG | NICHTGUT | GEAENDERT;

class WebStandTest : public WebAnlage {
 protected:
  // k serves both as channel and as field number. That works because the fixture puts channel j on
  // field j of picture 0.
  int Farbe(const WebSicht& s, int k) {
    return FeldFarbe(Kuerzel[k]->Typ, s.anzeige[static_cast<size_t>(k)].farb_status, *Koo[0], k);
  }
  WebStand stand_;
};

TEST_F(WebStandTest, OnlyChannelsWhoseTextOrColourChangedAreNewAndTheBandStays) {
  // The first snapshot sets the starting point: v1 already contains it, and the steps below are
  // compared with v1.
  stand_.Aufnehmen(Aufnahme({{0, 1000, kGut}, {1, 0, MELDUNGAUS}, {2, 1, kGut}}));
  const uint64_t v1 = stand_.Version();
  WebSicht s = stand_.Sicht();
  EXPECT_EQ(s.anzeige[0].text, "  1000");
  EXPECT_EQ(s.anzeige[1].text, "Aus");
  EXPECT_EQ(s.anzeige[2].text, "  1.00");
  EXPECT_EQ(Farbe(s, 0), 10);
  EXPECT_EQ(Farbe(s, 1), 9);  // off: FarbeUPG

  // Unchanged values lose their band bits in the status word; nothing is new.
  stand_.Aufnehmen(Aufnahme({{0, 1000, 0}, {1, 0, MELDUNGAUS}, {2, 1, 0}}));
  EXPECT_EQ(stand_.Version(), v1);
  EXPECT_EQ(Farbe(stand_.Sicht(), 0), 10);

  // Channel 0 changes its text and its colour, and channel 1 goes from Aus to Ein. Channel 2 keeps
  // both, so exactly two channels may be reported.
  stand_.Aufnehmen(Aufnahme({{0, 1500, kUeberOpg}, {1, 1, MELDUNGEIN}, {2, 1, 0}}));
  const uint64_t v2 = stand_.Version();
  ASSERT_GT(v2, v1);
  WebAenderung a = stand_.AenderungenSeit(v1, v2);
  EXPECT_FALSE(a.alles);
  EXPECT_TRUE(a.kanaele.test(0));
  EXPECT_TRUE(a.kanaele.test(1));
  EXPECT_EQ(a.kanaele.count(), 2u);
  s = stand_.Sicht();
  EXPECT_EQ(Farbe(s, 0), 14);
  EXPECT_EQ(Farbe(s, 1), 14);  // on: FarbeOPG

  // The value stays above opg without changing: it keeps the band's colour.
  stand_.Aufnehmen(Aufnahme({{0, 1500, 0}, {1, 1, MELDUNGEIN}, {2, 1, 0}}));
  EXPECT_EQ(stand_.Version(), v2);
  EXPECT_EQ(Farbe(stand_.Sicht(), 0), 14);
  // A viewer that is up to date gets an empty set.
  EXPECT_TRUE(stand_.AenderungenSeit(v2, v2).kanaele.none());
}

TEST_F(WebStandTest, AMessageRemembersWhenItLastChanged) {
  // Three of the four snapshots bring no change: the first is the start, and the second and fourth
  // repeat the state before them. Only the one at 3000 switches the message, so that time must
  // remain.
  stand_.Aufnehmen(Aufnahme({{1, 1, MELDUNGEIN}}, 1000));
  EXPECT_EQ(stand_.Sicht().meldungen[1].geaendert_ms, 0);  // the start is no change
  stand_.Aufnehmen(Aufnahme({{1, 1, MELDUNGEIN}}, 2000));
  stand_.Aufnehmen(Aufnahme({{1, 0, MELDUNGAUS}}, 3000));
  stand_.Aufnehmen(Aufnahme({{1, 0, MELDUNGAUS}}, 4000));
  const MeldungStand m = stand_.Sicht().meldungen[1];
  EXPECT_FALSE(m.ein);
  EXPECT_EQ(m.geaendert_ms, 3000);
}

TEST_F(WebStandTest, AViewerFarBehindGetsEverything) {
  stand_.Aufnehmen(Aufnahme({{2, 0, kGut}}));
  const uint64_t erste = stand_.Version();
  // Each of the 70 values differs from the one before, so each snapshot makes a new version. The
  // changes are not kept for that many versions back, and the viewer is told to take everything;
  // three versions back they are still known.
  for (int i = 1; i <= 70; ++i) stand_.Aufnehmen(Aufnahme({{2, static_cast<float>(i), kGut}}));
  const uint64_t jetzt = stand_.Version();
  EXPECT_TRUE(stand_.AenderungenSeit(erste, jetzt).alles);
  WebAenderung kurz = stand_.AenderungenSeit(jetzt - 3, jetzt);
  EXPECT_FALSE(kurz.alles);
  EXPECT_TRUE(kurz.kanaele.test(2));
  // A viewer may also name a version newer than the state has. No difference can be formed from
  // it, so it gets everything as well.
  EXPECT_TRUE(stand_.AenderungenSeit(jetzt + 5, jetzt).alles);
}

TEST_F(WebStandTest, TheTextFollowsTheDisplaySwitches) {
  struct Fall {
    bool kanaele, einheit;
    int kanal;
    float wert;
    uint16_t status;
    const char* text;
  };
  // With the unit the value is written with two decimals whatever its own format says: channel 0
  // gives "  1000" without and "1000.00 mm" with it. "2: 12345.60" has 3 + 8 = 11 characters and
  // stays empty, but with the unit the longer text is shown. Channel 3 is not set up by the
  // fixture and reads "n.c.".
  const Fall faelle[] = {
      {false, false, 0, 1000, kGut, "  1000"},
      {false, false, 2, 1, kGut, "  1.00"},
      {true, false, 2, 1, kGut, "2:   1.00"},
      {true, true, 2, 1, kGut, "2:   1.00 bar"},
      {false, true, 0, 1000, kGut, "1000.00 mm"},
      {true, false, 2, 12345.6f, kGut, ""},  // eleven characters are not drawn
      {true, true, 2, 12345.6f, kGut, "2: 12345.60 bar"},
      {true, false, 1, 1, MELDUNGEIN, "1: Ein"},
      {false, true, 1, 0, MELDUNGAUS, "Aus"},
      {false, false, 3, 5, 0, "n.c."},
  };
  // All cases run through the same state, so each sets its switches before its snapshot, and the
  // text is read with both in place.
  for (const Fall& f : faelle) {
    WebRahmen r;
    r.marken.kanaele = f.kanaele;
    r.marken.einheit = f.einheit;
    stand_.RahmenSetzen(r);
    stand_.Aufnehmen(Aufnahme({{f.kanal, f.wert, f.status}}));
    EXPECT_EQ(stand_.Sicht().anzeige[static_cast<size_t>(f.kanal)].text, f.text)
        << f.kanal << " " << f.wert << " " << f.kanaele << f.einheit;
  }
}

TEST_F(WebStandTest, NewSwitchesOrFieldsAskForANewPage) {
  const uint64_t v0 = stand_.Version();
  WebRahmen r;
  r.marken.name = true;
  stand_.RahmenSetzen(r);
  EXPECT_TRUE(stand_.AenderungenSeit(v0, stand_.Version()).layout);
  const uint64_t v1 = stand_.Version();
  // r still has the name switch set, so the cycle time is the only difference from the frame
  // before.
  r.zykluszeit_ms = 500;  // shown on the next page, no reason to reload
  stand_.RahmenSetzen(r);
  EXPECT_EQ(stand_.Version(), v1);
  stand_.BildSetzen(0, WebBild{});
  EXPECT_TRUE(stand_.AenderungenSeit(v1, stand_.Version()).layout);
}

TEST_F(WebStandTest, WaitingEndsWithANewVersionOrTheEnd) {
  // The version is read before the thread starts. Should the snapshot arrive before the wait
  // begins, it still counts as newer than v and the wait must not sleep through it.
  const uint64_t v = stand_.Version();
  std::thread t([&] {
    std::this_thread::sleep_for(20ms);
    stand_.Aufnehmen(Aufnahme({{2, 7, kGut}}));
  });
  EXPECT_GT(stand_.Warten(v, 10s), v);
  t.join();
  const uint64_t w = stand_.Version();
  EXPECT_EQ(stand_.Warten(w, 10ms), w);  // the time is up
  std::thread ende([&] {
    std::this_thread::sleep_for(20ms);
    stand_.Beenden();
  });
  const auto start = std::chrono::steady_clock::now();
  stand_.Warten(w, 10s);
  // The limit of the wait is 10 s, so an end within 5 s can only come from Beenden and not from
  // the time running out.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_TRUE(stand_.Beendet());
  ende.join();
}

}  // namespace
}  // namespace kalmo
