/*
 * Keeps the pull-down tables by slot, as bare pointers, and the set of item ids that carry a check
 * mark. A mark can be read or changed only while its id stands in a table that is set up.
 */
#include <set>

#include "platform/menu/menu_toolkit.h"

namespace kalmo {
namespace {

const MNU_ITEM* menues[MNU_MAX_MENUES] = {};
int anzahl = 0;
std::set<uint16_t> gesetzte_marken;

bool ImMenue(uint16_t id) {
  if (id == 0) return false;
  for (int n = 0; n < anzahl; ++n) {
    const MNU_ITEM* t = menues[n];
    if (!t) continue;
    // Starts at 1 because record 0 is the title.
    for (int i = 1; t[i].text; ++i)
      if (t[i].id == id) return true;
  }
  return false;
}

}  // namespace

void MnuEinrichten(int n, const MNU_ITEM* tabelle) {
  if (n < 0 || n >= MNU_MAX_MENUES) return;
  menues[n] = tabelle;
  // One more than the highest slot used: setting up only slot 2 gives 3, and MnuTabelle returns
  // null for slots 0 and 1.
  if (n >= anzahl) anzahl = n + 1;
}

int MnuMarker(uint16_t id, int modus) {
  if (!ImMenue(id)) return 0;
  bool gesetzt = gesetzte_marken.count(id) != 0;
  switch (modus) {
    case MNU_LOESCHEN:
      gesetzt = false;
      break;
    case MNU_SETZEN:
      gesetzt = true;
      break;
    case MNU_UMSCHALTEN:
      gesetzt = !gesetzt;
      break;
    default:
      break;
  }
  if (gesetzt) {
    gesetzte_marken.insert(id);
  } else {
    gesetzte_marken.erase(id);
  }
  return gesetzt ? 1 : 0;
}

int MnuAnzahl() {
  return anzahl;
}

const MNU_ITEM* MnuTabelle(int n) {
  return n >= 0 && n < anzahl ? menues[n] : nullptr;
}

void MnuAllesEntfernen() {
  for (auto& m : menues) m = nullptr;
  anzahl = 0;
  gesetzte_marken.clear();
}

}  // namespace kalmo
