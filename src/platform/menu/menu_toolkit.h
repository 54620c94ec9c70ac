// The text-mode menu toolkit: the pull-down bar with its check marks. The
// marks are the system's settings store.
#pragma once
#include <cstdint>

#include "platform/display/event.h"
#include "platform/menu/menu_item.h"

namespace kalmo {

inline constexpr int MNU_MAX_MENUES = 8;

// Check-mark modes.
inline constexpr int MNU_LOESCHEN = 0;
inline constexpr int MNU_SETZEN = 1;
inline constexpr int MNU_UMSCHALTEN = 2;
inline constexpr int MNU_LESEN = 3;

// Sets up pull-down n from its table (title first, items up to a record
// without text). The table must live as long as the menu.
void MnuEinrichten(int n, const MNU_ITEM* tabelle);
// The item's check mark after the operation (0 or 1); 0 for an unknown id.
int MnuMarker(uint16_t id, int modus);

// The pull-downs as set up, for drawing and dispatch.
int MnuAnzahl();
const MNU_ITEM* MnuTabelle(int n);
// Removes every pull-down and every mark.
void MnuAllesEntfernen();

// The bar on row 0 of the text screen. Pull-downs drop below their titles;
// while the menu runs, row 24 explains the current title or item with its
// help text, and the screen under the menu comes back when it closes.

// Menus with (an != 0) or without a shadow; n is the bar, 0.
void MnuSetSchatten(int n, int an);
bool MnuMitSchatten();
// Shows the bar (keeping the cells of row 0 under it), hides it again
// (those cells back), and removes it with every pull-down and mark.
void MnuAktivieren(int n);
void MnuDeaktivieren();
void MnuEntfernen(int n);
bool MnuLeisteSichtbar();
// Draws the shown bar again, in the colour scheme in force.
void MnuLeisteNeuZeichnen();

// Reads one event without waiting. When it opens the menu (F10, Alt pressed
// and released alone, Alt+hot key of a title, a click on a title) the menu
// runs until an item is chosen or the menu is left, reading further events.
// On return: a chosen item is a key event with key code 0 and the item's id
// in wOption; a left menu is kind EVT_KEIN; any other event comes back as
// read with wOption 0. F1 opens the pull-down titled 31000 only while that
// pull-down is the current title of the running menu; otherwise it comes
// back as the key 315 (and leaves a running menu).
void MnuEingabe(EVENT* e);
// What runs at every empty look for input while MnuEingabe keeps the bar or
// a pull-down open (the program's clock); null for nothing.
void MnuLeerlaufSetzen(void (*leerlauf)());
// One already-read event through the menu: true when e now holds the answer
// for the caller, false while the menu is running and wants the next event.
bool MnuEventVerarbeiten(EVENT* e);
// True while the menu is running (a title current or a pull-down open).
bool MnuLaeuft();

// The attribute of the info line in the colour scheme in force.
uint8_t MnuInfoAttribut();

}  // namespace kalmo
