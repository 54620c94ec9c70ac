// The pointer over the pictures and the value field under it.
//
// One coordinate system for drawing, hit test and placement: the program
// draws every text, value and legend in the kit's system 0 (y upward from the
// bottom edge), which is also the system of the field coordinates in Koo, of
// the hit test and of the editor's placement. The own pointer is the only
// thing drawn in device coordinates (system 1): its drawing runs in a context
// of its own that rsds switches in and out, so the kit is back in system 0
// before any other drawing. A pointer position (c, r) is converted once, to
// the field point (c, maxhoehe() - r), where it meets the fields.
#include "pictures/mouse_pointer.h"

#include "model/options.h"
#include "model/tables.h"
#include "platform/graphics/graphics_mouse.h"

namespace kalmo {

constexpr const char* kModul = "KALMAUS";

namespace {

// The arrow, one row of 16 pixels a word, the leftmost pixel the top bit.
// The screen mask keeps the screen where its bit is 1; the cursor mask then
// sets its 1 bits: an arrow to the upper left with a rim of colour 0.
constexpr uint16_t kScreenMaske[16] = {0x9FFF, 0x8FFF, 0x87FF, 0x83FF, 0x81FF, 0x80FF,
                                       0x807F, 0x803F, 0x801F, 0x800F, 0x80FF, 0x887F,
                                       0x98FF, 0xF87F, 0xFC7F, 0xFE7F};
constexpr uint16_t kCursorMaske[16] = {0x0000, 0x2000, 0x3000, 0x3800, 0x3C00, 0x3E00,
                                       0x3F00, 0x3F80, 0x3FC0, 0x3E00, 0x3600, 0x2300,
                                       0x0300, 0x0180, 0x0180, 0x0000};

// Which pointer the current picture phase has installed.
enum class Zeiger { Keiner, Treiber, Eigener };
Zeiger zeiger = Zeiger::Keiner;
// Open drawing passes (ZeigerAusserSicht): the pointer stays off meanwhile.
int zeiger_ruhe = 0;

bool MausInBenutzung() {
  return (Test & TEST_MAUS) != 0;
}

void BereichAnPuffer(GrafikBereich* bereich, uint8_t* puffer) {
  *bereich = GrafikBereich{};
  bereich->daten = puffer;
  bereich->kapazitaet = MAUS_PUFFER_GROESSE;
}

// The mask as the pixel data of a 16x16 area of the record's driver class:
// classes 6 and 7 four equal planes 64 bytes apart, each row the left eight
// pixels, the right eight pixels and a zero byte; classes 8 to 10 one byte a
// pixel, 255 for a 1 bit. Other classes keep the saved pixels.
void MaskeEintragen(GrafikBereich* bereich, const uint16_t (&maske)[16]) {
  uint8_t* d = bereich->Pixel();
  if (bereich->klasse == 6 || bereich->klasse == 7) {
    for (int ebene = 0; ebene < 4; ++ebene) {
      for (int r = 0; r < 16; ++r) {
        uint8_t* zeile = d + ebene * 64 + r * 3;
        zeile[0] = static_cast<uint8_t>(maske[r] >> 8);
        zeile[1] = static_cast<uint8_t>(maske[r] & 0xFF);
        zeile[2] = 0;
      }
    }
  } else if (bereich->klasse >= 8 && bereich->klasse <= 10) {
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 16; ++c) d[r * 16 + c] = (maske[r] >> (15 - c)) & 1 ? 255 : 0;
  }
}

}  // namespace

void installieremaus_ext() {
  if (treiberindex() < MAUS_EIGENER_ZEIGER_KLASSE) {
    installieremaus();
    zeiger = Zeiger::Treiber;
    return;
  }
  installieremaus();
  BereichAnPuffer(&maus_altemaske, altemaske);
  BereichAnPuffer(&maus_screenmask, screenmaske);
  BereichAnPuffer(&maus_cursormask, cursormaske);
  // The pointer's context: device coordinates and the highest colour, kept in
  // slot 0 for every later drawing of the pointer; the caller's context comes
  // back at the end.
  rsds(2);
  MausKoordinatensystem(1);
  setzefarbe(maxfarbe());
  rsds(0);
  // Saving the corner gives each mask record its size and layout.
  entnehmebereich1(&maus_screenmask, 0, 0, 15, 15);
  MaskeEintragen(&maus_screenmask, kScreenMaske);
  entnehmebereich1(&maus_cursormask, 0, 0, 15, 15);
  MaskeEintragen(&maus_cursormask, kCursorMaske);
  setzemausbereich(0, 0, maxbreite(), maxhoehe());
  maus_altx = static_cast<int16_t>(maxbreite() / 2);
  maus_alty = static_cast<int16_t>(maxhoehe() / 2);
  positionieremaus(maus_altx, maus_alty);
  // The new picture's screen holds no pointer yet: a pointer still counted as
  // drawn would never be shown on it, and hiding it would paste the previous
  // picture's pixels onto the new one.
  maus_sichtbar = 0;
  definieremausfunktion(1, event1handle);
  rsds(3);
  zeiger = Zeiger::Eigener;
}

void zeigemaus_ext() {
  if (!MausInBenutzung() || zeiger == Zeiger::Keiner || zeiger_ruhe > 0) return;
  if (zeiger == Zeiger::Treiber) {
    zeigemaus();
    return;
  }
  if (maus_sichtbar) return;
  rsds(2);
  rsds(1);
  MausZeigerZeichnen();
  maus_sichtbar = 1;
  rsds(3);
}

void versteckemaus_ext() {
  if (!MausInBenutzung() || zeiger == Zeiger::Keiner || zeiger_ruhe > 0) return;
  if (zeiger == Zeiger::Treiber) {
    versteckemaus();
    return;
  }
  if (!maus_sichtbar) return;
  rsds(2);
  rsds(1);
  MausZeigerEntfernen();
  maus_sichtbar = 0;
  rsds(3);
}

ZeigerAusserSicht::ZeigerAusserSicht() {
  versteckemaus_ext();
  ++zeiger_ruhe;
}

ZeigerAusserSicht::~ZeigerAusserSicht() {
  if (--zeiger_ruhe == 0) zeigemaus_ext();
}

void MausZeigerAbmelden() {
  if (zeiger == Zeiger::Treiber) versteckemaus();
  if (zeiger != Zeiger::Keiner) definieremausfunktion(0, nullptr);
  maus_sichtbar = 0;
  zeiger = Zeiger::Keiner;
}

int VergleicheMausKoo(int mx, int my, int kx, int ky) {
  return kx <= mx && mx <= kx + 55 && ky - 4 <= my && my <= ky + 13 ? 1 : 0;
}

int MausKanal(int n) {
  if (!MausInBenutzung() || n < 0 || n >= MAX_FILES) return -1;
  MAUSINFO maus;
  mausinformation(&maus);
  if (!maus.links) return -1;
  const KooSatz& koo = *Koo[n];
  const int zeile = maxhoehe() - maus.y;
  for (int i = 0; i < MAX_YX_KOO; ++i)
    if (VergleicheMausKoo(maus.x, zeile, koo.x[i], koo.y[i])) return koo.Kanal[i];
  return -1;
}

}  // namespace kalmo
