// The main menu in a terminal (the tty presenter on a pty) that is made
// smaller than 80x25 and then large enough again.
#include <gtest/gtest.h>

#include <string>

#include "../support/run_kalmo.h"
#include "kalmo_on_pty.h"

namespace kalmo {
namespace {

using testhilfe::KalmoAmPty;
using testhilfe::TempVerzeichnis;

TEST(TerminalSizeE2e, TooSmallATerminalShowsAMessageAndTheMenuComesBack) {
  TempVerzeichnis dir;
  dir.Schreiben("VGA.GTR", "Treiber");
  dir.Schreiben("DefKKS.kal", "LAB10_CP001 bar Druck 2 4 8 10 0.5 0 12 1 EIN AUS %6.2f\n");
  dir.Schreiben("DefKoo.kal", "");
  dir.Schreiben("DefBild.kal", "Kesselhaus KESSEL.PCX 49 \n");
  KalmoAmPty t(dir);
  ASSERT_TRUE(t.Laeuft());
  ASSERT_TRUE(t.Warten("F10] ins Men")) << t.Ausgabe();

  t.Groesse(60, 20);
  EXPECT_TRUE(t.Warten("Das Terminal ist zu klein (60x20): Kalmo braucht 80x25.")) << t.Ausgabe();
  t.Groesse(80, 25);
  EXPECT_TRUE(t.Warten("F10] ins Men")) << t.Ausgabe();

  t.Tippen("\x1bOR");  // F3
  EXPECT_EQ(t.Ende(), 0);
  EXPECT_NE(dir.Lesen("Fehler.kal").find("Fehler- File End "), std::string::npos);
}

}  // namespace
}  // namespace kalmo
