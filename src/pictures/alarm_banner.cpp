#include "pictures/alarm_banner.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "cycle/alarm_evaluation.h"
#include "cycle/alarm_state_machine.h"
#include "cycle/value_output.h"
#include "model/options.h"
#include "model/tables.h"
#include "pictures/alarm_texts.h"
#include "pictures/mouse_pointer.h"
#include "pictures/picture_display.h"
#include "platform/graphics/graphics_kit.h"

namespace kalmo {
namespace {

// Room on the right for the clock of the display switches.
constexpr int kUhrBreite = 160;
constexpr int kMindestZeichen = 20;

struct Banner {
  bool gezeigt = false;
  uint32_t bild_zaehler = 0;  // the picture it was drawn on
  uint64_t stand = 0;
  GrafikBereich unter;  // what it covers
  int y1 = 0;           // its lower edge
};

Banner& DerBanner() {
  static Banner b;
  return b;
}

const AlarmEintrag* NeuesterUnquittierter() {
  for (const AlarmEintrag& e : Alarme().Liste())
    if (AlarmUnquittiert(e.zustand)) return &e;
  return nullptr;
}

// The count and the newest alarm that waits to be seen, cut to zeichen
// characters; empty when none waits.
void AlarmBannerText(char* text, int zeichen) {
  text[0] = '\0';
  const AlarmEintrag* e = NeuesterUnquittierter();
  if (!e || zeichen <= 0) return;
  const KuerzelSatz& k = *Kuerzel[e->kanal];
  const int n = Alarme().Unquittierte();
  std::string wert = AlarmWertText(*e);
  wert.erase(0, wert.find_first_not_of(' '));
  std::snprintf(text, static_cast<size_t>(zeichen) + 1, "%d unquittiert, neuester %s %s %s %s", n,
                AlarmUhrzeit(e->kam_ms).c_str(), k.kks, k.Text, wert.c_str());
}

}  // namespace

void AlarmBannerNachZyklus(uint16_t bild) {
  const AlarmVerwaltung& a = Alarme();
  if (!a.An() || !a.Einstellungen().anzeige || bild >= MAX_FILES || (Test & TEST_T8_2)) return;
  Banner& b = DerBanner();
  // A picture drawn anew lies under it: there is nothing of it to put back.
  if (b.bild_zaehler != BilderAufgeschaltet()) b.gezeigt = false;
  if (a.Unquittierte() == 0) {
    if (b.gezeigt) {
      versteckemaus_ext();
      setzedeckungsmodus(0);
      blendebereichein(&b.unter, 0, b.y1);
      zeigemaus_ext();
      b.gezeigt = false;
    }
    return;
  }
  if (b.gezeigt && b.stand == a.Stand()) return;

  setzezeichenparameter(1, 1);
  setzezeichendarstellung(1, 0);
  const int h = zeichenzellenhoehe(), w = std::max(1, zeichenzellenbreite());
  const int breite = maxbreite() + 1;
  int zeichen = (breite - kUhrBreite) / w;
  if (zeichen < kMindestZeichen) zeichen = breite / w;
  zeichen = std::min(zeichen, GTEXT_LAENGE - 1);
  if (!b.gezeigt) {
    b.y1 = maxhoehe() - h + 1;
    versteckemaus_ext();
    entnehmebereich(&b.unter, 0, b.y1, zeichen * w - 1, maxhoehe());
    zeigemaus_ext();
    b.bild_zaehler = BilderAufgeschaltet();
  }
  char text[GTEXT_LAENGE];
  AlarmBannerText(text, zeichen);
  const size_t laenge = std::strlen(text);
  std::memset(text + laenge, ' ', static_cast<size_t>(zeichen) - laenge);
  text[zeichen] = '\0';
  const AlarmEintrag* e = NeuesterUnquittierter();
  setzefarbe(e ? AlarmBandFarbe(*e, bild) : maxfarbe());
  gprintf(0, maxhoehe() - h + 3, "%s", text);
  setzezeichenparameter(1, 2);
  setzefarbe(maxfarbe());
  b.gezeigt = true;
  b.stand = a.Stand();
}

}  // namespace kalmo
