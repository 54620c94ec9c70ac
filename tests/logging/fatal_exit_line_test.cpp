/*
 * Checks FatalZeile(), which puts the message of a fatal exit, its text and the place it came from
 * into a single line, and returns an empty string where a kind has no message.
 */
#include "logging/fatal_exit_line.h"

#include <gtest/gtest.h>

#include "logging/fatal_exit.h"

namespace kalmo {
namespace {

TEST(FatalZeile, IsTheMessageOfTheKindInOneLine) {
  struct Fall {
    int art;
    const char* text;
    std::string zeile;
  };
  // Line feeds within a message become blanks, as do control bytes in the text: "\r" and "\x1b"
  // give two of the three blanks before the bracket, and the third separates the bracket. A null
  // text leaves the place between > and < empty.
  for (const Fall& f : {
           Fall{PPEXIT_FILE, "DefKKS.kal",
                "Es ist ein File- Fehler aufgetreten >DefKKS.kal< [KALMO:42]"},
           Fall{PPEXIT_ALLGEMEIN, "Zykluszeit ist zu klein",
                "Es ist ein allgemeiner Fehler aufgetreten !! Text  : Zykluszeit ist zu klein "
                "[KALMO:42]"},
           Fall{PPEXIT_SPEICHER, "*Koo[]",
                "Fehler bei malloc() für >*Koo[]< Es ist nicht genug Speicher vorhanden !? "
                "[KALMO:42]"},
           // A text with line ends or control bytes stays one line.
           Fall{PPEXIT_ALLGEMEIN, "zwei\nZeilen\r\x1b",
                "Es ist ein allgemeiner Fehler aufgetreten !! Text  : zwei Zeilen   [KALMO:42]"},
           Fall{PPEXIT_FILE, nullptr, "Es ist ein File- Fehler aufgetreten >< [KALMO:42]"},
           // The normal end and kinds without a message have no line.
           Fall{PPEXIT_NORMAL, nullptr, ""},
           Fall{7, "egal", ""},
       }) {
    EXPECT_EQ(FatalZeile("KALMO", 42, f.art, f.text), f.zeile) << f.art;
  }
}

TEST(FatalZeile, AnOverlongTextIsCutNotOverrun) {
  std::string lang(2000, 'x');
  std::string z = FatalZeile("KALMO", 1, PPEXIT_FILE, lang.c_str());
  EXPECT_EQ(z.rfind("Es ist ein File- Fehler aufgetreten >xxx", 0), 0u);
  // The exact length of the cut is left open; it only has to be far below the 2000 characters put
  // in.
  EXPECT_LT(z.size(), 600u);
}

}  // namespace
}  // namespace kalmo
