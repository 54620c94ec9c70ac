// The own pointer's low-level part: the drawing contexts, the area save into
// a fixed buffer, drawing and removing the arrow, and the movement handler.
//
// The movement handler is called by the input layer whenever a movement is
// reported in graphics mode, which happens while the program polls for input
// or waits, on the program's own thread. A drawing routine is therefore never
// interrupted half-way, and the pointer code needs no interrupt lock; the
// re-entry flag still keeps a movement out of a handler that is at work.
#include "pictures/mouse_pointer.h"

namespace kalmo {

constexpr const char* kModul = "MAUSA";

int16_t maus_altx = 0;
int16_t maus_alty = 0;
int16_t maus_sichtbar = 0;
int16_t maus_eventon = 0;
GrafikBereich maus_altemaske;
GrafikBereich maus_screenmask;
GrafikBereich maus_cursormask;
uint8_t altemaske[MAUS_PUFFER_GROESSE];
uint8_t screenmaske[MAUS_PUFFER_GROESSE];
uint8_t cursormaske[MAUS_PUFFER_GROESSE];

namespace {

struct Kontext {
  int system = 0;
  int deckung = 0;
};

// Slot 0: the pointer's context (device coordinates); slot 2: the context of
// the code the pointer drawing interrupted.
Kontext slots[4];
Kontext aktuell;

void Aktivieren(const Kontext& k) {
  MausKoordinatensystem(k.system);
  MausDeckungsmodus(k.deckung);
}

}  // namespace

void MausKoordinatensystem(int system) {
  setzekoordinatensystem(system);
  aktuell.system = system;
}

void MausDeckungsmodus(int modus) {
  setzedeckungsmodus(modus);
  aktuell.deckung = modus;
}

void rsds(int n) {
  if (n < 0 || n >= 4) return;
  if (n % 2 == 0) {
    slots[n] = aktuell;
  } else {
    Aktivieren(slots[n - 1]);
  }
}

void entnehmebereich1(GrafikBereich* bereich, int x1, int y1, int x2, int y2) {
  entnehmebereich(bereich, x1, y1, x2, y2);
}

void MausZeigerZeichnen() {
  entnehmebereich1(&maus_altemaske, maus_altx, maus_alty, maus_altx + 15, maus_alty + 15);
  MausDeckungsmodus(3);
  blendebereichein(&maus_screenmask, maus_altx, maus_alty);
  MausDeckungsmodus(2);
  blendebereichein(&maus_cursormask, maus_altx, maus_alty);
  MausDeckungsmodus(0);
}

void MausZeigerEntfernen() {
  MausDeckungsmodus(0);
  blendebereichein(&maus_altemaske, maus_altx, maus_alty);
}

void event1handle(int x, int y) {
  rsds(2);
  rsds(1);
  if (maus_eventon == 0) {
    maus_eventon = 1;
    if (maus_sichtbar) {
      MausZeigerEntfernen();
      maus_altx = static_cast<int16_t>(x);
      maus_alty = static_cast<int16_t>(y);
      MausZeigerZeichnen();
    } else {
      maus_altx = static_cast<int16_t>(x);
      maus_alty = static_cast<int16_t>(y);
    }
    maus_eventon = 0;
  }
  rsds(3);
}

}  // namespace kalmo
