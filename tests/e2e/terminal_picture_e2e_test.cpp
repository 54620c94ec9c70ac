// The demo's overview in a real terminal (tmux): every value field is real
// text in the cell nearest its place, at two terminal sizes and after a
// resize; a changed value shows in the next capture; the mouse shows a
// field's channel; the editor's status line can be read; Alt+X and Ctrl+C
// end the program and leave the terminal as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../support/run_kalmo.h"
#include "demo_run.h"
#include "platform/display/terminal_layout.h"
#include "platform/os/cp437.h"
#include "tmux_session.h"

namespace kalmo::testhilfe {
namespace {

// The channels of the overview and a value for each within its limits;
// 9 and 30 are messages (1: their "on" text).
const std::map<int, double> kWerte = {{0, 1000},   {8, 1050},  {9, 1},   {15, 40.5}, {16, 36.2},
                                      {17, 420.3}, {18, 12.5}, {23, 24}, {30, 1},    {35, 7.25}};

struct Feld {
  int x = 0, y = 0, kanal = 0;
  std::u32string text;  // as the terminal shows it
};

// The overview's fields with the text of each channel's value: its own
// format for a measured value, the on or off text for a message.
std::vector<Feld> Felder(const TempVerzeichnis& dir, const std::map<int, double>& werte) {
  std::map<int, std::vector<std::string>> kanaele;
  std::istringstream kks(dir.Lesen("DefKKS.kal"));
  std::string zeile;
  for (int k = 0; std::getline(kks, zeile); ++k) {
    std::istringstream w(zeile);
    std::vector<std::string> worte;
    for (std::string s; w >> s;) worte.push_back(s);
    kanaele[k] = worte;
  }
  std::vector<Feld> felder;
  std::istringstream koo(dir.Lesen("DefKoo.kal"));
  int bild, eintrag, x, y, kanal, status, breite, hoehe, f[5];
  while (koo >> bild >> eintrag >> x >> y >> kanal >> status >> breite >> hoehe >> f[0] >> f[1] >>
         f[2] >> f[3] >> f[4]) {
    if (bild != 0 || status == 0) continue;
    const std::vector<std::string>& k = kanaele[kanal];
    const double wert = werte.count(kanal) ? werte.at(kanal) : 0.0;
    std::string text;
    if (k.at(10) == "2") {
      // The list writes a blank of a text as an underscore.
      text = wert >= 0.5 ? k.at(11) : k.at(12);
      for (char& c : text)
        if (c == '_') c = ' ';
    } else {
      // A scaled channel maps 0 % to 100 % of its source onto its limits.
      float w = static_cast<float>(wert);
      if (k.at(10) == "3") {
        const double null = std::stod(k.at(8)), hundert = std::stod(k.at(9));
        const double spanne = std::stod(k.at(6)) - std::stod(k.at(3));
        w = static_cast<float>((w - null) / hundert * spanne + std::stod(k.at(3)));
      }
      char puffer[64];
      std::snprintf(puffer, sizeof puffer, k.at(13).c_str(), w);
      text = puffer;
    }
    felder.push_back({x, y, kanal, AlsZeichen(platform::Cp437GlyphenUtf8(text))});
  }
  return felder;
}

// Where a field's first character stands: fields are drawn 8x16 with their
// base line 2 pixels under y, y counted from the bottom of 480 rows.
platform::ZellPlatz FeldZelle(const Feld& f, int spalten, int zeilen) {
  const platform::BildLage lage = platform::BildLageBerechnen(spalten, zeilen, 640, 480);
  return platform::TextZellPlatz(lage, f.x, 0, 466 - f.y, 16);
}

// The fields whose text is not where it belongs, "" when all are.
std::string FalscheFelder(const TmuxSitzung& t, const std::vector<Feld>& felder, int spalten,
                          int zeilen) {
  const std::vector<std::u32string> bild = t.Zeilen();
  std::string falsch;
  for (const Feld& f : felder) {
    const platform::ZellPlatz p = FeldZelle(f, spalten, zeilen);
    bool ok = p.zeile < static_cast<int>(bild.size());
    for (size_t i = 0; ok && i < f.text.size(); ++i) {
      if (f.text[i] == U' ') continue;
      const size_t s = static_cast<size_t>(p.spalte) + i;
      ok = s < bild[p.zeile].size() && bild[p.zeile][s] == f.text[i];
    }
    if (!ok) falsch += " channel " + std::to_string(f.kanal);
  }
  return falsch;
}

// Kalmo on a copy of the demo in a tmux window; the script reads the values
// from the values file and opens the overview, then the terminal's own keys
// and mouse take over. The shell says how kalmo ended.
class KalmoInTmux {
 public:
  KalmoInTmux(int spalten, int zeilen,
              const std::string& skript = std::string(kNurWerteFile) + "key 1\n") {
    DemoKopieren(dir_, 200, 300);
    DemoWerteSchreiben(dir_, kWerte);
    dir_.Schreiben("test.skript", skript);
    tmux_ = std::make_unique<TmuxSitzung>(spalten, zeilen, TerminalLaufBefehl(dir_));
  }
  const TmuxSitzung& T() const { return *tmux_; }
  const TempVerzeichnis& Dir() const { return dir_; }
  // Waits until every field of the overview shows its value's text.
  ::testing::AssertionResult FelderStehen(const std::map<int, double>& werte, int spalten,
                                          int zeilen) const {
    const std::vector<Feld> felder = Felder(dir_, werte);
    if (felder.size() < 10) return ::testing::AssertionFailure() << felder.size() << " fields";
    if (T().WartenBis([&](const std::string&) {
          return FalscheFelder(T(), felder, spalten, zeilen).empty();
        }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "misplaced:" << FalscheFelder(T(), felder, spalten, zeilen) << "\n"
           << T().Text();
  }

 private:
  TempVerzeichnis dir_;
  std::unique_ptr<TmuxSitzung> tmux_;
};

TEST(TerminalPictureE2e, EveryFieldIsTextInItsCellAndAChangedValueShowsNext) {
  for (auto [spalten, zeilen] : {std::pair{100, 30}, {200, 60}}) {
    SCOPED_TRACE(std::to_string(spalten) + "x" + std::to_string(zeilen));
    KalmoInTmux k(spalten, zeilen);
    ASSERT_TRUE(k.FelderStehen(kWerte, spalten, zeilen));
    std::map<int, double> neu = kWerte;
    neu[0] = 1234;
    neu[17] = 433.7;
    neu[9] = 0;
    DemoWerteSchreiben(k.Dir(), neu);
    EXPECT_TRUE(k.FelderStehen(neu, spalten, zeilen));
    k.T().Tasten({"M-x"});
    EXPECT_TRUE(k.T().WartenAufText("KALMO-ENDE 0")) << k.T().Text();
  }
}

TEST(TerminalPictureE2e, AResizeRendersAnewAndTooSmallATerminalShowsTheMessage) {
  KalmoInTmux k(100, 30);
  ASSERT_TRUE(k.FelderStehen(kWerte, 100, 30));
  k.T().Groesse(200, 60);
  EXPECT_TRUE(k.FelderStehen(kWerte, 200, 60));
  k.T().Groesse(70, 20);
  EXPECT_TRUE(k.T().WartenAufText("Das Terminal ist zu klein (70x20): Kalmo braucht 80x25."))
      << k.T().Text();
  k.T().Groesse(100, 30);
  EXPECT_TRUE(k.FelderStehen(kWerte, 100, 30));
}

// The SGR mouse report's place (1-based column;row) of a cell whose pixel
// hits the field: x to x + 55, field y - 4 to y + 13 (y from the bottom).
std::string MausStelle(const Feld& f, int spalten, int zeilen) {
  const platform::BildLage lage = platform::BildLageBerechnen(spalten, zeilen, 640, 480);
  for (int r = 0; r < zeilen; ++r)
    for (int c = 0; c < spalten; ++c) {
      const platform::PixelPlatz p = platform::PixelDerZelle(lage, c, r);
      const int y = 479 - p.y;
      if (p.x >= f.x && p.x <= f.x + 55 && y >= f.y - 4 && y <= f.y + 13)
        return std::to_string(c + 1) + ";" + std::to_string(r + 1);
    }
  return "";
}

TEST(TerminalPictureE2e, TheMouseOverAFieldShowsItsChannelAndTheEditorItsStatusLine) {
  KalmoInTmux k(100, 30);
  ASSERT_TRUE(k.FelderStehen(kWerte, 100, 30));
  // The left button held over channel 0's field, as an SGR mouse report.
  const std::vector<Feld> felder = Felder(k.Dir(), kWerte);
  ASSERT_EQ(0, felder[0].kanal);
  const std::string stelle = MausStelle(felder[0], 100, 30);
  ASSERT_FALSE(stelle.empty());
  k.T().Tasten({"-l", "\x1b[<0;" + stelle + "M"});
  EXPECT_TRUE(k.T().WartenAufText("  0,  0: 1LAA10CL001")) << k.T().Text();
  k.T().Tasten({"-l", "\x1b[<0;" + stelle + "m"});

  // Einfg opens the editor on the picture: its status line is text.
  k.T().Tasten({"IC"});
  EXPECT_TRUE(k.T().WartenAufText(" 0:Bild=0 Typ=1 Kan.=    0")) << k.T().Text();
  EXPECT_TRUE(k.T().WartenAufText("Breit=  1 Hoch=  2")) << k.T().Text();
  // The right button on the third field makes it the editor's entry.
  ASSERT_EQ(15, felder[2].kanal);
  const std::string dritte = MausStelle(felder[2], 100, 30);
  ASSERT_FALSE(dritte.empty());
  k.T().Tasten({"-l", "\x1b[<2;" + dritte + "M"});
  EXPECT_TRUE(k.T().WartenAufText(" 2:Bild=0 Typ=1 Kan.=   15")) << k.T().Text();
  k.T().Tasten({"-l", "\x1b[<2;" + dritte + "m"});

  // Alt+X ends the program from the picture; the terminal is as before.
  k.T().Tasten({"M-x"});
  ASSERT_TRUE(k.T().WartenAufText("KALMO-ENDE 0")) << k.T().Text();
  EXPECT_EQ("0 0 1", k.T().Format("#{alternate_on} #{mouse_any_flag} #{cursor_flag}"));
  EXPECT_EQ(std::string::npos, k.T().Text().find("1LAA10CL001"));
}

TEST(TerminalPictureE2e, CtrlCEndsTheProgramInOrder) {
  KalmoInTmux k(100, 30, "");
  ASSERT_TRUE(k.T().WartenAufText("ins Men")) << k.T().Text();
  k.T().Tasten({"C-c"});
  ASSERT_TRUE(k.T().WartenAufText("KALMO-ENDE 0")) << k.T().Text();
  EXPECT_NE(std::string::npos, k.Dir().Lesen("Fehler.kal").find("Fehler- File End "));
  EXPECT_EQ("0 0 1", k.T().Format("#{alternate_on} #{mouse_any_flag} #{cursor_flag}"));
}

}  // namespace
}  // namespace kalmo::testhilfe
