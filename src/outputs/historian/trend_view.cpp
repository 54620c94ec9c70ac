/*
 * Shows the trend of one field of a picture on the graphics screen and lets keys move and zoom it.
 * Opening picks the field and channel; keys and finished cycles then change or refresh the view,
 * and each redraw queries the history file again. An end time of 0 means that the view follows the
 * present, while another value holds it still. Names, limits and colours come from the live
 * tables, not from the file.
 */
#include "outputs/historian/trend_view.h"

#include <algorithm>
#include <cstring>

#include "model/options.h"
#include "model/status_bits.h"
#include "model/tables.h"
#include "model/time_functions.h"
#include "outputs/historian/history_query.h"
#include "outputs/historian/trend_chart.h"
#include "pictures/mouse_pointer.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/graphics/graphics_mouse.h"
#include "platform/os/cp437.h"

namespace kalmo {
namespace {

constexpr int64_t kMinute = 60 * 1000;
// Must stay in ascending order: both zoom functions walk it from the front and rely on that.
constexpr int64_t kSpannen[] = {10 * kMinute,      30 * kMinute,          60 * kMinute,
                                3 * 60 * kMinute,  6 * 60 * kMinute,      12 * 60 * kMinute,
                                24 * 60 * kMinute, 3 * 24 * 60 * kMinute, 7 * 24 * 60 * kMinute};
constexpr int64_t kVorgabe = 60 * kMinute;

// The graphics screen as a trend's surface: y counted from the top, drawn
// in the kit's system 0 (upward), which every other drawer expects.
class SchirmFlaeche : public TrendFlaeche {
 public:
  // The settings made here last for the object's lifetime and the destructor changes them again,
  // so it is created for one drawing.
  SchirmFlaeche() {
    setzezeichenparameter(1, 1);
    setzezeichendarstellung(1, 1);
    setzezeichenbereich(0, 0, maxbreite(), maxhoehe());
    skalierezeichenbereich(0, 0);
  }
  ~SchirmFlaeche() override {
    setzezeichendarstellung(1, 0);
    skalierezeichenbereich(0, 2);
  }
  int Breite() const override { return maxbreite() + 1; }
  int Hoehe() const override { return maxhoehe() + 1; }
  int ZeichenBreite() const override { return zeichenzellenbreite(); }
  int ZeichenHoehe() const override { return zeichenzellenhoehe(); }
  void Linie(int x1, int y1, int x2, int y2, int farbe) override {
    setzefarbe(Farbe(farbe));
    linie(x1, maxhoehe() - y1, x2, maxhoehe() - y2);
  }
  // The pale shade is ignored; Zeichnen switches filled bands off, so none is asked for.
  void Flaeche(int x1, int y1, int x2, int y2, int farbe, bool) override {
    setzefarbe(Farbe(farbe));
    rechteck_voll(x1, maxhoehe() - y1, x2, maxhoehe() - y2);
  }
  void Text(int x, int y, const std::string& cp437, int farbe) override {
    setzefarbe(Farbe(farbe));
    // The kit gets the cell's lower edge. With a top row of 479 and cells 16 high, y = 0 gives
    // 464, and the text fills 464 to 479.
    text(x, maxhoehe() - y - ZeichenHoehe() + 1, cp437.c_str());
  }

 private:
  static int Farbe(int f) { return std::clamp(f, 0, maxfarbe()); }
};

// The field of the picture under the pointer, else its first field; -1 when
// the picture has none.
int FeldWaehlen(uint16_t bild) {
  if (bild >= MAX_FILES || !Koo[bild]) return -1;
  const KooSatz& koo = *Koo[bild];
  // The range check on the channel comes before its use as an index into Kuerzel.
  auto gueltig = [&](int j) {
    return koo.Status[j] > 0 && koo.Kanal[j] >= 0 && koo.Kanal[j] < MAX_KANAELE &&
           Kuerzel[koo.Kanal[j]]->Typ != TYP_UNDEFINIERT;
  };
  if (Test & TEST_MAUS) {
    MAUSINFO maus{};
    mausinformation(&maus);
    const int zeile = maxhoehe() - maus.y;
    for (int j = 0; j < MAX_YX_KOO; ++j)
      if (gueltig(j) && VergleicheMausKoo(maus.x, zeile, koo.x[j], koo.y[j])) return j;
  }
  for (int j = 0; j < MAX_YX_KOO; ++j)
    if (gueltig(j)) return j;
  return -1;
}

std::string Text(const char* feld, size_t laenge) {
  // The table fields have a fixed length and may fill it without a final zero, hence strnlen.
  return platform::Cp437ZuUtf8(std::string_view(feld, strnlen(feld, laenge)));
}

}  // namespace

int64_t TrendSpanneGroesser(int64_t spanne_ms) {
  for (int64_t s : kSpannen)
    if (s > spanne_ms) return s;
  return kSpannen[std::size(kSpannen) - 1];
}

// The last span below the given one wins: 60 min becomes 30 min, and 10 min stays as it is.
int64_t TrendSpanneKleiner(int64_t spanne_ms) {
  int64_t kleiner = kSpannen[0];
  for (int64_t s : kSpannen)
    if (s < spanne_ms) kleiner = s;
  return kleiner;
}

void TrendAnsicht::Oeffnen(uint16_t bild) {
  bild_ = bild;
  feld_ = FeldWaehlen(bild);
  kanal_ = feld_ >= 0 ? Koo[bild]->Kanal[feld_] : -1;
  spanne_ms_ = kVorgabe;
  ende_ms_ = 0;
  Zeichnen();
}

// False tells the caller to close the view; events other than keys and unknown keys leave it open
// without a redraw.
bool TrendAnsicht::Ereignis(const EVENT& e) {
  if (e.wArt != EVT_TASTE) return true;
  const int64_t jetzt = ZeitHeuteMs;
  const int64_t ende = ende_ms_ ? ende_ms_ : jetzt;
  switch (e.wTaste) {
    case T_ESC:
      return false;
    case T_LINKS:
      // Also leaves the following mode, since the end is now a fixed time.
      ende_ms_ = ende - spanne_ms_ / 2;
      break;
    // At a span of 60 min, an end 90 min back moves to 60 min back and stays fixed; an end 30 min
    // back would reach now, so it becomes 0.
    case T_RECHTS:
      // Less than half a span short of now, the view follows the cycles again.
      ende_ms_ = ende + spanne_ms_ / 2 > jetzt - spanne_ms_ / 2 ? 0 : ende + spanne_ms_ / 2;
      break;
    case '+':
      spanne_ms_ = TrendSpanneKleiner(spanne_ms_);
      break;
    case '-':
      spanne_ms_ = TrendSpanneGroesser(spanne_ms_);
      break;
    default:
      return true;
  }
  Zeichnen();
  return true;
}

void TrendAnsicht::NachZyklus() {
  if (ende_ms_ != 0) return;
  // Following now: a new drawing once the time of a pixel has passed, at
  // most once a second.
  const int64_t pixel = spanne_ms_ / std::max(1, maxbreite());
  // A 60 min span on a screen 640 pixels wide gives 3600000 / 639 = 5633 ms between drawings;
  // short spans are held to the one second.
  if (ZeitHeuteMs - gezeichnet_ms_ >= std::max<int64_t>(1000, pixel)) Zeichnen();
}

void TrendAnsicht::Zeichnen() {
  const int64_t bis = ende_ms_ ? ende_ms_ : ZeitHeuteMs;
  // Set on redraws by key too, so the wait in NachZyklus starts afresh.
  gezeichnet_ms_ = ZeitHeuteMs;
  TrendDaten d;
  d.von_ms = bis - spanne_ms_;
  d.bis_ms = bis;
  TrendStil s;
  s.hintergrund = 0;
  s.achse = maxfarbe();
  s.gitter = std::min(8, maxfarbe());
  s.reihen = {std::min(11, maxfarbe())};
  s.baender_flaechig = false;
  if (kanal_ >= 0) {
    const KuerzelSatz* k = Kuerzel[kanal_];
    const KooSatz& koo = *Koo[bild_];
    // The order is that of TrendStil::band, from above oig down to below uig, with the field's
    // normal colour in the middle.
    const int band[5] = {koo.FarbeOIG[feld_], koo.FarbeOPG[feld_], koo.Farbe[feld_],
                         koo.FarbeUPG[feld_], koo.FarbeUIG[feld_]};
    std::copy(std::begin(band), std::end(band), s.band);
    HistorieKanal def;
    def.kks = Text(k->kks, sizeof k->kks);
    def.einheit = Text(k->Einheit, sizeof k->Einheit);
    def.text = Text(k->Text, sizeof k->Text);
    def.ein_text = Text(k->EinText, sizeof k->EinText);
    def.aus_text = Text(k->AusText, sizeof k->AusText);
    def.typ = k->Typ;
    def.uig = k->uig;
    def.upg = k->upg;
    def.opg = k->opg;
    def.oig = k->oig;
    HistorieAbfrage q(datei_);
    d.reihen = q.Werte({def.kks}, d.von_ms, d.bis_ms, static_cast<size_t>(maxbreite()) * 2);
    d.kanaele.push_back(def);
    // If the file did not open, the reason becomes the title, and the axes and limits are still
    // drawn.
    if (!q.Offen()) d.titel = "Keine Historie: " + q.Fehler();
  } else {
    d.titel = "Dieses Bild hat kein Wertefeld";
  }
  // The pointer stays hidden until the chart is complete, so the two do not draw over each other.
  versteckemaus_ext();
  SchirmFlaeche f;
  TrendZeichnen(f, d, s);
  zeigemaus_ext();
}

}  // namespace kalmo
