/*
 * Turns reported keys, Alt changes, pointer moves and button changes into a first-in, first-out
 * queue that EreignisHolen empties one record at a time. The Melde functions first bring the
 * shared pointer and keyboard state up to date and then append, because each entry copies that
 * state as it stands. Nothing here locks, so reporting and reading must not run at the same time
 * on different threads.
 */
#include "platform/display/input_events.h"

#include <deque>

#include "platform/display/key_codes.h"
#include "platform/display/text_screen.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/os/stopwatch.h"

namespace kalmo::platform {
namespace {

struct Eintrag {
  uint16_t art, taste, kbflag, knoepfe, x, y;
};

// A queue that nobody reads must not grow without end.
constexpr size_t kHoechstens = 4096;

std::deque<Eintrag> schlange;
MausZustand maus;
uint16_t kbflag_jetzt = 0;

// When the queue is full the new event is dropped and the older ones stay, but the caller's change
// to the pointer state remains.
void Einreihen(uint16_t art, uint16_t taste) {
  if (schlange.size() >= kHoechstens) return;
  schlange.push_back({art, taste, kbflag_jetzt, static_cast<uint16_t>(maus.knoepfe),
                      static_cast<uint16_t>(maus.x), static_cast<uint16_t>(maus.y)});
}

int Klemmen(int v, int lo, int hi) {
  return v < lo ? lo : v > hi ? hi : v;
}

}  // namespace

MausZustand& Maus() {
  return maus;
}

// A code of 0 or below means no key, and one above 0xFFFF does not fit the record. The flags are
// set just for this entry.
void MeldeTaste(int code, unsigned mods) {
  if (code <= 0 || code > 0xFFFF) return;
  kbflag_jetzt = KbFlags(mods);
  Einreihen(EVT_TASTE, static_cast<uint16_t>(code));
  kbflag_jetzt = 0;
}

void MeldeAlt(bool gedrueckt) {
  kbflag_jetzt = gedrueckt ? KB_ALT : 0;
  Einreihen(gedrueckt ? EVT_ALT_GEDRUECKT : EVT_ALT_LOSGELASSEN, 0);
}

void MeldeMausPosition(int x, int y) {
  bool grafik = GrafikModusAktiv();
  if (grafik) {
    // The screen limit is applied last, so a range wider than the screen cannot let the pointer
    // out: with range 0 to 639 on a screen 320 wide, x = 700 becomes 639, then 319.
    const GrafikBildschirm& g = GrafikSchirm();
    x = Klemmen(Klemmen(x, maus.bereich_x1, maus.bereich_x2), 0, g.breite - 1);
    y = Klemmen(Klemmen(y, maus.bereich_y1, maus.bereich_y2), 0, g.hoehe - 1);
  } else {
    x = Klemmen(x, 0, TEXT_SPALTEN - 1);
    y = Klemmen(y, 0, TEXT_ZEILEN - 1);
  }
  if (x == maus.x && y == maus.y) return;
  maus.x = x;
  maus.y = y;
  // Only a visible text pointer needs a redraw; a change that is already pending is kept.
  if (!GrafikModusAktiv()) TextSchirm().geaendert = maus.text_zeiger || TextSchirm().geaendert;
  Einreihen(EVT_MAUS_BEWEGT, 0);
  if (grafik && maus.handler) maus.handler(x, y);
}

void MeldeMausKnoepfe(int knoepfe) {
  knoepfe &= 3;
  int vorher = maus.knoepfe;
  if (knoepfe == vorher) return;
  maus.knoepfe = knoepfe;
  // Going from left (1) to both (3) gives neu = 2 and reports both pressed; going from 3 back to 1
  // gives weg = 2 and reports the right one released. A direct swap from 1 to 2 queues a press and
  // then a release, both carrying button state 2.
  int neu = knoepfe & ~vorher, weg = vorher & ~knoepfe;
  if (neu)
    Einreihen(knoepfe == 3 ? EVT_BEIDE_GEDRUECKT
              : neu == 1   ? EVT_LINKS_GEDRUECKT
                           : EVT_RECHTS_GEDRUECKT,
              0);
  if (weg)
    Einreihen(weg == 3   ? EVT_BEIDE_LOSGELASSEN
              : weg == 1 ? EVT_LINKS_LOSGELASSEN
                         : EVT_RECHTS_LOSGELASSEN,
              0);
}

bool EreignisHolen(EVENT* e) {
  *e = EVENT{};
  e->lTicks = BiosTicks();
  if (schlange.empty()) {
    e->wArt = EVT_KEIN;
    e->wButton = static_cast<uint16_t>(maus.knoepfe);
    e->wSpalte = static_cast<uint16_t>(maus.x);
    e->wZeile = static_cast<uint16_t>(maus.y);
    return false;
  }
  Eintrag t = schlange.front();
  schlange.pop_front();
  e->wArt = t.art;
  e->wTaste = t.taste;
  e->wKbflag = t.kbflag;
  e->wButton = t.knoepfe;
  e->wSpalte = t.x;
  e->wZeile = t.y;
  return true;
}

bool EreignisWartet() {
  return !schlange.empty();
}

bool TasteOderKnopfWartet() {
  for (const Eintrag& t : schlange) {
    if (t.art == EVT_TASTE || t.art == EVT_LINKS_GEDRUECKT || t.art == EVT_RECHTS_GEDRUECKT ||
        t.art == EVT_BEIDE_GEDRUECKT) {
      return true;
    }
  }
  return false;
}

// Whether a pointing device exists outlives the reset; the range, masks and movement handler
// return to their defaults.
void EingabeZuruecksetzen() {
  schlange.clear();
  bool vorhanden = maus.vorhanden;
  maus = MausZustand{};
  maus.vorhanden = vorhanden;
  kbflag_jetzt = 0;
}

}  // namespace kalmo::platform
