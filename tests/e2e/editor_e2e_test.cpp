// The coordinate editor of the built kalmo on a copy of the demo
// installation: a scripted session on the overview moves one field with the
// cursor keys and one with the mouse, leaves the editor one of its three
// ways, and the coordinate list and the screen of the next start show where
// the fields stand.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>
#include <utility>

#include "demo_run.h"

namespace kalmo::testhilfe {
namespace {

// A place on the overview: field coordinates, y upward from the bottom.
struct Ort {
  int x, y;
};

// Entry 0 (channel 0) and entry 2 (channel 15) of the overview.
constexpr Ort kAlt0{60, 326}, kNeu0{80, 356};
constexpr Ort kAlt2{280, 281}, kNeu2{400, 150};

// The line of the coordinate list for entry j of the overview at o; the
// other columns are those of the demo's list.
std::string Zeile(int j, Ort o) {
  char z[100];
  std::snprintf(z, sizeof z, "%6u %6u %6u %6u %6u %4u %4u %4u %4u %4u %4u %4u %4u\n", 0u,
                static_cast<unsigned>(j), static_cast<unsigned>(o.x), static_cast<unsigned>(o.y),
                j == 0 ? 0u : 15u, 1u, 1u, 2u, 10u, 12u, 14u, 9u, 13u);
  return z;
}

// The editor on picture 0: right, right and three times up moves entry 0 by
// (20, 30), Bild AUF commits it and makes entry 1 current; the right button
// at (290, 284) selects entry 2, the left button drags it to kNeu2 (device
// row 479 - y); the pointer then goes out of the way of the fields. A button is
// held long enough for the editor to see it in a pass even on a loaded machine.
const char* const kSitzung =
    "wait 1000\nkey Ins\nwait 1000\n"
    "key Right\nkey Right\nkey Up\nkey Up\nkey Up\nkey PgUp\n"
    "mouse 290 195\npress right\nwait 1200\nrelease\n"
    "press left\nwait 1200\nmouse 400 329\nwait 1200\nrelease\n"
    "mouse 620 40\nwait 1200\n";

// Pixels of the shot that differ from the overview's picture where a value at
// o stands: six characters of 8 x 16 pixels on the field's base line.
long Beschrieben(const Schirmfoto& foto, const Schirmfoto& bild, Ort o) {
  return Abweichungen(foto, bild, o.x, 479 - (o.y + 13), o.x + 47, 479 - (o.y - 2));
}

// Checks that the values of entries 0 and 2 stand at e0 and e2 and nothing
// at their other places.
void WerteStehen(const TempVerzeichnis& dir, const std::string& datei, Ort e0, Ort e2) {
  Schirmfoto foto;
  ASSERT_TRUE(foto.Lesen(dir.Datei(datei))) << datei;
  const Schirmfoto bild = PcxAlsFoto(dir.Datei("UEBERSIC.PCX"));
  ASSERT_EQ(bild.breite, foto.breite);
  for (auto [ort, name] : {std::pair{kAlt0, "old place of entry 0"},
                           {kNeu0, "new place of 0"},
                           {kAlt2, "old place of entry 2"},
                           {kNeu2, "new place of 2"}}) {
    const bool belegt = (ort.x == e0.x && ort.y == e0.y) || (ort.x == e2.x && ort.y == e2.y);
    if (belegt) {
      EXPECT_GT(Beschrieben(foto, bild, ort), 20) << datei << ": " << name;
    } else {
      EXPECT_EQ(0, Beschrieben(foto, bild, ort)) << datei << ": " << name;
    }
  }
}

struct Ausgang {
  const char* name;
  std::string tasten;  // after the session, up to the end of the run
  bool gespeichert;    // the list holds the new places
};

TEST(EditorE2e, FieldsMovedWithKeysAndMouseReachTheListAndTheNextStart) {
  const Ausgang faelle[] = {
      // ENDE commits everything and ends the phase, which saves at its end.
      {"ENDE", std::string("key End\n") + "waittext Anzeigen\nkey Esc\nkey F3\n", true},
      // Einfg saves at once and the phase goes on with the values at their
      // new places.
      {"Einfg", std::string("key Ins\nwait 1500\nscreenshot danach.png\n") + kEscUndEnde, true},
      // Esc saves nothing; the move committed by Bild AUF stays in the table
      // for the next phase of the run, the drag that was not committed does not.
      {"Esc",
       std::string("key Esc\nwaittext Anzeigen\nkey 1\nwait 1500\nscreenshot danach.png\n") +
           kEscUndEnde,
       false},
  };
  for (const Ausgang& f : faelle) {
    SCOPED_TRACE(f.name);
    TempVerzeichnis dir;
    DemoKopieren(dir);
    const std::string vorher = dir.Lesen("DefKoo.kal");
    auto e = DemoLauf(dir, kSitzung + f.tasten, {"BILD=0"});
    EXPECT_EQ(0, e.exit_code) << e.ausgabe;

    std::string erwartet = vorher;
    if (f.gespeichert) {
      for (auto [j, alt, neu] : {std::tuple{0, kAlt0, kNeu0}, {2, kAlt2, kNeu2}}) {
        const size_t p = erwartet.find(Zeile(j, alt));
        ASSERT_NE(std::string::npos, p) << "the demo's list has entry " << j << " at its place";
        erwartet.replace(p, Zeile(j, alt).size(), Zeile(j, neu));
      }
    }
    EXPECT_EQ(erwartet, dir.Lesen("DefKoo.kal"));
    if (f.tasten.find("danach.png") != std::string::npos)
      WerteStehen(dir, "danach.png", kNeu0, f.gespeichert ? kNeu2 : kAlt2);

    // The next start draws the values where the list has them.
    auto zweiter =
        DemoLauf(dir, std::string("wait 1500\nscreenshot zweiter.png\n") + kEscUndEnde, {"BILD=0"});
    EXPECT_EQ(0, zweiter.exit_code) << zweiter.ausgabe;
    if (f.gespeichert) {
      WerteStehen(dir, "zweiter.png", kNeu0, kNeu2);
    } else {
      WerteStehen(dir, "zweiter.png", kAlt0, kAlt2);
    }
  }
}

}  // namespace
}  // namespace kalmo::testhilfe
