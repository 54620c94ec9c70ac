/*
 * Draws the alarm list over the picture and turns keys into choosing and acknowledging. The choice
 * is kept as an entry number as well as an index, because entries come and go between two
 * keystrokes; Gewaehlt matches the two again before either is used. Each handled key ends in
 * Zeichnen, which redraws the whole screen and remembers the state of the alarm list. NachZyklus
 * compares that state and redraws only after a change.
 */
#include "pictures/alarm_list_view.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "cycle/alarm_evaluation.h"
#include "cycle/alarm_state_machine.h"
#include "cycle/value_output.h"
#include "model/tables.h"
#include "pictures/alarm_texts.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/os/clock.h"

namespace kalmo {
namespace {

constexpr uint16_t kCtrlEnter = 10;
constexpr int kKopfZeilen = 2;  // the count and the column titles
constexpr int kFussZeilen = 1;  // the keys

// Row r counted from the top edge; the kit draws a text 2 pixels below its
// anchor (origin offset (0, 2)).
int ZeileY(int r) {
  // Rows count down from the top while y grows upwards. With maxhoehe() 479 and cells 16 high, row
  // 0 has its lower edge at 464 and its anchor at 466, row 1 at 450.
  return maxhoehe() - (r + 1) * zeichenzellenhoehe() + 3;
}

int Spalten() {
  return (maxbreite() + 1) / std::max(1, zeichenzellenbreite());
}

// The line cut to the screen's width and filled with blanks, so that it
// covers what stood there before.
void ZeileZeichnen(int r, int farbe, const std::string& text) {
  // GTEXT_LAENGE - 1 leaves room for the closing zero. The text goes through "%s" so that a
  // percent sign in a unit is not taken as a format.
  std::string t = text;
  t.resize(static_cast<size_t>(std::min(Spalten(), GTEXT_LAENGE - 1)), ' ');
  setzefarbe(farbe);
  gprintf(0, ZeileY(r), "%s", t.c_str());
}

// The fixed widths both pad and cut, which keeps the columns under the titles drawn by Zeichnen; a
// change here needs the same change there. A chattering entry that has gone reads, for example,
// "flattert 12x,weg".
std::string EintragZeile(const AlarmEintrag& e, bool gewaehlt) {
  const KuerzelSatz& k = *Kuerzel[e.kanal];
  // A chattering alarm comes and goes all the time: what counts is how often;
  // the mark says whether it waits to be seen.
  std::string zustand = AlarmZustandText(e.zustand);
  if (e.flattert) {
    const bool weg = e.zustand == AlarmZustand::GegangenUnquittiert;
    zustand = "flattert " + std::to_string(e.anzahl) + "x" + (weg ? ",weg" : "");
  }
  char z[160];
  std::snprintf(z, sizeof z, "%c%c%-8s %-12.12s %-16.16s %-12.12s %-7s %s", gewaehlt ? '>' : ' ',
                AlarmUnquittiert(e.zustand) ? '*' : ' ', AlarmUhrzeit(e.kam_ms).c_str(), k.kks,
                k.Text, AlarmWertText(e).c_str(), AlarmPrioritaetText(e.prioritaet),
                zustand.c_str());
  return z;
}

}  // namespace

void AlarmlistenAnsicht::Oeffnen(uint16_t bild) {
  bild_ = bild;
  gewaehlt_ = 0;
  gewaehlt_nummer_ = Alarme().Liste().empty() ? 0 : Alarme().Liste().front().nummer;
  oben_ = 0;
  Zeichnen();
}

// If the chosen entry was at index 2 and a new alarm pushes it down, its number is found again at
// index 3. If it has left the list, the index stays, limited to the last entry, and takes on the
// number found there. Returns 0 for an empty list, so callers must test for that before indexing.
size_t AlarmlistenAnsicht::Gewaehlt() {
  const AlarmListe& l = Alarme().Liste();
  if (l.empty()) return 0;
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i].nummer == gewaehlt_nummer_) return gewaehlt_ = i;
  // The chosen entry left the list: the one now in its place.
  gewaehlt_ = std::min(gewaehlt_, l.size() - 1);
  gewaehlt_nummer_ = l[gewaehlt_].nummer;
  return gewaehlt_;
}

// Limits i to the last entry, so callers may pass an index past the end; an empty list changes
// nothing.
void AlarmlistenAnsicht::Waehlen(size_t i) {
  const AlarmListe& l = Alarme().Liste();
  if (l.empty()) return;
  gewaehlt_ = std::min(i, l.size() - 1);
  gewaehlt_nummer_ = l[gewaehlt_].nummer;
}

// Returns false only for Escape. Keys without a function return before the redraw.
bool AlarmlistenAnsicht::Ereignis(const EVENT& e) {
  if (e.wArt != EVT_TASTE) return true;
  const size_t g = Gewaehlt();
  const AlarmListe& l = Alarme().Liste();
  switch (e.wTaste) {
    case T_ESC:
      return false;
    case T_HOCH:
      if (g > 0) Waehlen(g - 1);
      break;
    case T_RUNTER:
      Waehlen(g + 1);
      break;
    case T_BILD_AUF:
      // The indexes are unsigned: with g at 3 and 20 rows a plain subtraction would wrap to a huge
      // value and land on the last entry.
      Waehlen(g > zeilen_ ? g - zeilen_ : 0);
      break;
    case T_BILD_AB:
      Waehlen(g + zeilen_);
      break;
    case T_POS1:
      Waehlen(0);
      break;
    case T_ENDE:
      Waehlen(l.empty() ? 0 : l.size() - 1);
      break;
    case T_ENTER:
      if (!l.empty()) Alarme().Quittieren(l[g].nummer, platform::AktuelleUhr().JetztMs());
      break;
    case kCtrlEnter: {
      // Every entry on the screen; the numbers first, as acknowledging
      // takes entries off the list.
      std::vector<uint32_t> gezeigt;
      for (size_t i = oben_; i < l.size() && i < oben_ + zeilen_; ++i)
        gezeigt.push_back(l[i].nummer);
      const int64_t jetzt = platform::AktuelleUhr().JetztMs();
      for (uint32_t n : gezeigt) Alarme().Quittieren(n, jetzt);
      break;
    }
    default:
      return true;
  }
  Zeichnen();
  return true;
}

void AlarmlistenAnsicht::NachZyklus() {
  if (Alarme().Stand() != stand_) Zeichnen();
}

void AlarmlistenAnsicht::Zeichnen() {
  const AlarmVerwaltung& a = Alarme();
  const AlarmListe& l = a.Liste();
  // Remembered before drawing, so that NachZyklus redraws only for a later state.
  stand_ = a.Stand();
  setzezeichenparameter(1, 1);
  setzezeichendarstellung(1, 0);
  setzefarbe(0);
  rechteck_voll(0, 0, maxbreite(), maxhoehe());

  // 480 pixels and cells 16 high give 30 rows; less two for the head and one for the foot, 27
  // remain for entries. At least one is kept, as paging and scrolling count on it.
  const int hoehe = (maxhoehe() + 1) / std::max(1, zeichenzellenhoehe());
  zeilen_ = static_cast<size_t>(std::max(1, hoehe - kKopfZeilen - kFussZeilen));
  const size_t g = Gewaehlt();
  // Scrolls just far enough to keep the chosen entry visible: with 27 rows and oben_ at 0,
  // choosing index 27 moves oben_ to 1.
  if (g < oben_) oben_ = g;
  if (g >= oben_ + zeilen_) oben_ = g - zeilen_ + 1;
  if (oben_ >= l.size()) oben_ = 0;

  const int weiss = maxfarbe();
  char kopf[120];
  std::snprintf(kopf, sizeof kopf, "Alarmliste: %zu Einträge, %d unquittiert", l.size(),
                a.Unquittierte());
  std::string k = kopf;
  if (a.Verworfene() > 0) k += ", " + std::to_string(a.Verworfene()) + " verworfen";
  ZeileZeichnen(0, weiss, k);
  ZeileZeichnen(1, weiss, "  Zeit     KKS          Text             Wert         Prio.   Zustand");
  if (l.empty()) ZeileZeichnen(kKopfZeilen, weiss, "  Keine Alarme");
  for (size_t i = oben_; i < l.size() && i < oben_ + zeilen_; ++i) {
    const AlarmEintrag& e = l[i];
    const int farbe = AlarmUnquittiert(e.zustand) ? AlarmBandFarbe(e, bild_) : weiss;
    ZeileZeichnen(kKopfZeilen + static_cast<int>(i - oben_), farbe, EintragZeile(e, i == g));
  }
  ZeileZeichnen(hoehe - 1, weiss,
                "Auf/Ab/Bild wählen  Enter quittiert  Strg+Enter alle gezeigten  ESC zurück");
}

AlarmlistenAnsicht& AlarmlisteAnsicht() {
  static AlarmlistenAnsicht ansicht;
  return ansicht;
}

}  // namespace kalmo
