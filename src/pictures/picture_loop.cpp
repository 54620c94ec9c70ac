#include "pictures/picture_loop.h"

#include "cycle/measurement_cycle.h"
#include "cycle/value_output.h"
#include "installation/definition_lists.h"
#include "logging/error_file.h"
#include "logging/fatal_exit.h"
#include "logging/info_line.h"
#include "logging/state_protocol.h"
#include "model/options.h"
#include "model/settings.h"
#include "model/tables.h"
#include "pictures/alarm_banner.h"
#include "pictures/mouse_pointer.h"
#include "pictures/picture_choice.h"
#include "pictures/picture_display.h"
#include "pictures/picture_overlay.h"
#include "pictures/sequence_control.h"
#include "platform/display/event.h"
#include "platform/display/input_events.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/menu/menu_toolkit.h"
#include "platform/menu/text_video.h"
#include "platform/menu/toolkit_input.h"
#include "platform/os/clock.h"
#include "platform/os/signals.h"

namespace kalmo {
namespace {

constexpr const char* kModul = "KALBILD";

constexpr uint16_t kOhneBild = 500;
constexpr uint16_t kErstesHilfsbild = 501;
constexpr uint16_t kLetztesHilfsbild = 510;
constexpr uint32_t kHilfsbildPauseMs = 1000;
// MsmGetPosition's button state with both buttons held.
constexpr int kBeideKnoepfe = 3;

// The pause between two cycles ends at once for a key, a button pressed or
// an end request: the next pass answers them without waiting out the cycle.
bool PauseBeenden() {
  return platform::TasteOderKnopfWartet() || platform::EndeAngefordert();
}

bool IstBild(uint16_t n) {
  return n < MAX_FILES;
}

bool IstTaste(const EVENT& e, uint16_t taste) {
  return e.wArt == EVT_TASTE && e.wTaste == taste;
}

// The pass's event asks for what comes after the pause: the end of the
// phase or the editor. Such a pass goes on without the pause.
bool NachDerPauseGefragt(const EVENT& e) {
  return IstTaste(e, T_ESC) || IstTaste(e, T_EINFG) || e.wArt == EVT_BEIDE_GEDRUECKT;
}

void UmschaltZeile(uint16_t n) {
  if (Flag & FLAG_B) printz(kModul, __LINE__, "Es wurde das Bild: %4d  aufgeschaltet\n", n);
}

// The channel of the field under the pointer, drawn in toggle mode: the same
// drawing a second time takes it off the picture again.
struct InfoZeile {
  bool auf_schirm = false;
  int kanal = 0;
  uint16_t bild = 0;

  void Zeichnen() const {
    const KuerzelSatz* k = Kuerzel[kanal];
    setzefarbe(maxfarbe());
    setzezeichenparameter(1, 2);
    setzezeichendarstellung(1, 2);
    gprintf(2, 2, "%3d,%3d: %-20s %-20s %-10s", bild, kanal, k->kks, k->Text, k->Einheit);
    setzezeichendarstellung(1, 0);
  }
};

// The help pictures 501 to 510 until Escape; false when the first one cannot
// be shown. A help picture that is missing costs a second and shows 501.
bool Hilfsbilder(EVENT* e) {
  uint16_t h = kErstesHilfsbild;
  if (!SonderBildAufschalten(h)) return false;
  do {
    UtlEvent(e);
    if (e->wArt != EVT_TASTE) continue;
    if (e->wTaste == T_F1) {
      h = kErstesHilfsbild;
    } else if (e->wTaste == T_BILD_AB) {
      h = h == kErstesHilfsbild ? kLetztesHilfsbild : static_cast<uint16_t>(h - 1);
    } else if (e->wTaste == T_BILD_AUF) {
      h = h == kLetztesHilfsbild ? kErstesHilfsbild : static_cast<uint16_t>(h + 1);
    } else {
      continue;
    }
    if (!SonderBildAufschalten(h)) {
      platform::delay(kHilfsbildPauseMs);
      SonderBildAufschalten(kErstesHilfsbild);
    }
  } while (!IstTaste(*e, T_ESC));
  return true;
}

bool EditorGewuenscht(uint16_t n, bool anfrage) {
  return anfrage && IstBild(n);
}

bool BeideKnoepfe() {
  if (!(Test & TEST_MAUS)) return false;
  int knoepfe = 0;
  MsmGetPosition(&knoepfe, nullptr, nullptr);
  return knoepfe == kBeideKnoepfe;
}

// One run of the coordinate editor on the picture without values. Result 1
// saves the list at once; 2 and 3 end the phase (false), 2 saving at its end.
bool EditorLauf(uint16_t n, InfoZeile* info, int* gezeigt, int* r) {
  UmschaltZeile(n);
  info->auf_schirm = false;
  *gezeigt = BildAufschalten(n);
  *r = Kalmo(n, ERFASSEN | EDITIEREN);
  if (*r == 1) {
    setzezeichenparameter(1, 1);
    gprintf(20, 20, "Einen Moment bitte, die Koordinaten werden gespeichert.");
    KooSpeichern();
  }
  if (*r == 2 || *r == 3) return false;
  UmschaltZeile(n);
  info->auf_schirm = false;
  *gezeigt = BildAufschalten(n);
  return true;
}

}  // namespace

void BilderSteuern(uint16_t n) {
  if (n >= MAX_FILES && n != kOhneBild) return;

  MsmCursorOff();
  MnuDeaktivieren();
  BildStart();
  UmschaltZeile(n);
  int gezeigt = BildAufschalten(n);

  EVENT e{};
  InfoZeile info;
  BildUeberlagerung* ansicht = nullptr;  // a view open over the picture
  int r = 0;
  while (!IstTaste(e, T_ESC) && gezeigt == 1) {
    // A pass that ends in the cycle pause is paced by it; waiting for input
    // here as well would stretch every such cycle by a poll's wait. A pass
    // without the pause keeps the poll's wait, so it never spins.
    if (IstBild(n) && (Flag & FLAG_ALLE_GEZEICHNET) && !(Test & TEST_T1)) {
      UtlEventOhneWarten(&e);
    } else {
      UtlEvent(&e);
    }

    // An open view takes every event but the end of the program; the event
    // is spent there, so ESC closes the view and not the phase.
    if (ansicht && !IstTaste(e, T_ALT_X)) {
      if (e.wArt != EVT_KEIN && !ansicht->Ereignis(e)) {
        ansicht = nullptr;
        info.auf_schirm = false;
        gezeigt = BildAufschalten(n);
        if (!gezeigt) break;
      }
      e = EVENT{};
    } else if (e.wArt == EVT_TASTE && IstBild(n) && ifBildTaste(e.wTaste) >= MAX_FILES) {
      // A key that calls a picture stays the picture's key.
      if (BildUeberlagerung* neu = UeberlagerungZurTaste(e.wTaste)) {
        if (info.auf_schirm) info.Zeichnen();
        info.auf_schirm = false;
        ansicht = neu;
        ansicht->Oeffnen(n);
        e = EVENT{};
      }
    }

    if (IstBild(n) && !ansicht) {
      const int k = MausKanal(n);
      if (k >= 0 && k < MAX_KANAELE && !info.auf_schirm) {
        info.kanal = k;
        info.bild = n;
        info.Zeichnen();
        info.auf_schirm = true;
      }
    }
    if (e.wArt == EVT_MAUS_BEWEGT && info.auf_schirm) {
      info.Zeichnen();
      info.auf_schirm = false;
    }

    if (e.wArt == EVT_TASTE) {
      const uint16_t taste = e.wTaste;
      uint16_t p = ifBildTaste(taste);
      if (p < MAX_FILES) {
        // The new picture covers the info line.
        n = p;
        info.auf_schirm = false;
        UmschaltZeile(n);
        gezeigt = BildAufschalten(n);
        if (!gezeigt) break;
      }

      bool seite = true;
      switch (taste) {
        case T_POS1:
          p = ifBild(MAX_FILES - 1);
          break;
        case T_ENDE:
          p = ifBild(-1);
          break;
        case T_BILD_AUF:
          p = ifBild(n + 1);
          break;
        case T_BILD_AB:
          p = ifBild(n - 1);
          break;
        default:
          seite = false;
      }
      if (seite) {
        n = p;
        info.auf_schirm = false;
        gezeigt = BildAufschalten(n);
        if (!gezeigt) break;
      }

      if (taste == T_F1) {
        if (!Hilfsbilder(&e)) break;
        info.auf_schirm = false;
        gezeigt = BildAufschalten(n);
        if (!gezeigt) break;
        // The Escape that left the help pictures does not end the phase.
        UtlEvent(&e);
      }
    }
    if (IstTaste(e, T_F2)) ZuStaendeAusgeben();
    if (IstTaste(e, T_F4)) {
      versteckemaus_ext();
      Test &= static_cast<uint16_t>(~TEST_MAUS);
    }
    if (IstTaste(e, T_F5)) {
      Test |= TEST_MAUS;
      zeigemaus_ext();
    }
    if (IstTaste(e, T_ALT_X)) {
      BildEnde();
      printz(kModul, __LINE__, "Ende In mitten eines Bildes\n");
      ppexit(kModul, __LINE__, PPEXIT_NORMAL, nullptr);
    }
    if (e.wArt == EVT_TASTE && e.wTaste != T_ESC && ifBildTaste(e.wTaste) >= MAX_FILES &&
        (Flag & FLAG_B)) {
      printz(kModul, __LINE__, "Es wurde eine Taste ohne Bild betätigt (%d='%c')\n", e.wTaste,
             static_cast<char>(e.wTaste & 0xFF));
      printz(kModul, __LINE__, "Diese Taste steuert nicht !\n");
    }

    // The pause between two cycles starts once every value has been drawn.
    if ((Flag & FLAG_ALLE_GEZEICHNET) && !(Test & TEST_T1) && !NachDerPauseGefragt(e)) {
      platform::WartenBis(kalmo_delay, PauseBeenden);
    }

    if (Test & TEST_ABLAUF) {
      int p = AblaufSteuerung();
      if (Test & TEST_T9) printz(kModul, __LINE__, "Die Ablaufsteuerung liefert das Bild: %d\n", p);
      if (p != -1) {
        info.auf_schirm = false;
        ansicht = nullptr;  // the sequence's switch closes a view
        n = static_cast<uint16_t>(p);
        gezeigt = BildAufschalten(n);
        if (Flag & FLAG_B) {
          printz(kModul, __LINE__, "Von der Ablaufsteuerung wurde ein Bild: %4d  aufgeschaltet\n",
                 n);
        }
        if (!gezeigt) break;
      }
    }

    r = 0;
    if (IstBild(n)) {
      r = Kalmo(n, ansicht ? ERFASSEN : ERFASSEN | AUSGEBEN);
      if (r != 0) break;
      if (ansicht) ansicht->NachZyklus();
      if (!ansicht) AlarmBannerNachZyklus(n);
    }

    // The coordinate editor: by Einfg, and by both buttons while the mouse is used.
    if (EditorGewuenscht(n, IstTaste(e, T_EINFG)) && !EditorLauf(n, &info, &gezeigt, &r)) break;
    if (!ansicht && EditorGewuenscht(n, BeideKnoepfe()) && !EditorLauf(n, &info, &gezeigt, &r))
      break;
  }

  BildEnde();
  platform::delay(menue_delay);
  VioSwza(0, 1, 80, 23, 177, 7);
  MnuAktivieren(0);
  MsmCursorOn();
  InfoAusgabe("%s", "");
  if (r == 2) {
    InfoAusgabe("Die Koordinaten werden gespeichert !!");
    KooSpeichern();
  }
}

}  // namespace kalmo
