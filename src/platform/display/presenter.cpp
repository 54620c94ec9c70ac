#include "platform/display/presenter.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/display/console.h"
#include "platform/display/input_events.h"
#include "platform/display/input_script.h"
#include "platform/display/keyboard.h"
#include "platform/display/teletype.h"
#include "platform/os/child_process.h"
#include "platform/os/clock.h"
#include "platform/os/cp437.h"
#include "platform/os/dos_path.h"
#include "platform/os/signals.h"

namespace kalmo::platform {
namespace {

std::unique_ptr<Presenter> presenter;
SkriptAbspieler skript;
SkriptAbbruchHaken abbruch_haken = nullptr;
Fernschreiber fernschreiber;

void OhneHakenAbbrechen(const char* text) {
  PresenterBeenden();
  std::fprintf(stderr, "%s\n", Cp437ZuLocale(text).c_str());
  std::exit(1);
}

void SkriptAbbruch(const char* text) {
  if (abbruch_haken) {
    abbruch_haken(text);
  } else {
    OhneHakenAbbrechen(text);
  }
}

// A wait: the presenter keeps the screen alive and queues input until the
// time is up, an end is requested or fertig holds. Input and the script's
// next step end a slice early, so the slices can be long: an idle program
// then hardly wakes.
void PresenterWarten(uint32_t ms, WarteEnde fertig) {
  Uhr& uhr = AktuelleUhr();
  uint64_t ende = uhr.MonotonMs() + ms;
  for (;;) {
    if (EndeAngefordert() || (fertig && fertig())) break;
    uint64_t jetzt = uhr.MonotonMs();
    if (jetzt >= ende) break;
    uint64_t rest = ende - jetzt;
    EingabeAbfragen(static_cast<int>(rest < LANGE_WARTEZEIT_MS ? rest : LANGE_WARTEZEIT_MS));
  }
}

// While a child runs: the window stays alive and its closing is seen.
void KindWarten() {
  EingabeAbfragen(0);
}

// getch while a presenter runs: waits for a key event; a key with a scan
// code gives 0 and the scan code at the next call.
class PresenterTasten : public TastenQuelle {
 public:
  int WarteAufTaste() override {
    if (scan_ >= 0) {
      int s = scan_;
      scan_ = -1;
      return s;
    }
    for (;;) {
      EVENT e;
      if (EreignisHolen(&e) && e.wArt == EVT_TASTE) {
        if (e.wTaste >= 256) {
          scan_ = e.wTaste - 256;
          return 0;
        }
        return e.wTaste;
      }
      EndePruefen();
      EingabeAbfragen(LANGE_WARTEZEIT_MS);
    }
  }

 private:
  int scan_ = -1;
};

PresenterTasten presenter_tasten;

bool DisplayServerDa() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

bool SkriptLaden(std::vector<SkriptBefehl>* befehle, std::string* fehler) {
  const char* name = std::getenv("KALMO_SCRIPT");
  if (!name || !*name) return true;
  FILE* f = DateiOeffnen(name, "rb");
  if (!f) {
    *fehler = std::string("Skript: die Datei ist nicht vorhanden >") + name + "<";
    return false;
  }
  std::string text;
  char puffer[4096];
  size_t n;
  // One byte more than a script may have, so that the reader sees the excess.
  while ((n = std::fread(puffer, 1, sizeof puffer, f)) > 0 && text.size() <= (1u << 20)) {
    text.append(puffer, n);
  }
  std::fclose(f);
  return SkriptLesen(text, befehle, fehler);
}

}  // namespace

void SetzeSkriptAbbruchHaken(SkriptAbbruchHaken haken) {
  abbruch_haken = haken;
}

void EingabeAbfragen(int warte_ms) {
  if (skript.Laeuft()) {
    int faellig = skript.Schritt(AktuelleUhr().MonotonMs(), SkriptAbbruch);
    if (faellig >= 0 && faellig < warte_ms) warte_ms = faellig;
  }
  if (EreignisWartet()) warte_ms = 0;
  if (presenter) presenter->Abfragen(warte_ms);
}

PresenterErgebnis PresenterStarten() {
  PresenterErgebnis ergebnis;
  if (presenter) {
    ergebnis.ok = true;
    return ergebnis;
  }
  std::vector<SkriptBefehl> befehle;
  if (!SkriptLaden(&befehle, &ergebnis.fehler)) return ergebnis;

  const char* wahl = std::getenv("KALMO_DISPLAY");
  std::string gewollt = wahl ? wahl : "";
  std::vector<std::unique_ptr<Presenter>> kandidaten;
  if (gewollt == "sdl") {
    kandidaten.push_back(SdlPresenter());
  } else if (gewollt == "tty") {
    kandidaten.push_back(TtyPresenter());
  } else if (gewollt == "headless") {
    kandidaten.push_back(HeadlessPresenter());
  } else if (!gewollt.empty()) {
    ergebnis.fehler = "KALMO_DISPLAY: sdl, tty oder headless erwartet >" + gewollt + "<";
    return ergebnis;
  } else {
    if (DisplayServerDa()) kandidaten.push_back(SdlPresenter());
    if (isatty(0) && isatty(1)) kandidaten.push_back(TtyPresenter());
    kandidaten.push_back(HeadlessPresenter());
  }
  std::string gruende;
  std::string tty_grund;
  for (auto& k : kandidaten) {
    std::string grund;
    if (k->Starten(&grund)) {
      presenter = std::move(k);
      break;
    }
    if (!gruende.empty()) gruende += "; ";
    gruende += std::string(k->Name()) + ": " + grund;
    if (std::strcmp(k->Name(), "tty") == 0) tty_grund = grund;
  }
  if (!presenter) {
    ergebnis.fehler = "Keine Anzeige: " + gruende;
    return ergebnis;
  }
  // A terminal that could not be used is never left without a word: the user
  // sits at it and would otherwise see only his keys echoed.
  if (!tty_grund.empty()) {
    ergebnis.hinweis = "Die Terminal-Anzeige kann nicht starten: " + tty_grund +
                       "; Kalmo zeigt stattdessen: " + presenter->Name();
  }
  std::string eigen = presenter->Hinweis();
  if (!eigen.empty()) {
    if (!ergebnis.hinweis.empty()) ergebnis.hinweis += "\n";
    ergebnis.hinweis += eigen;
  }
  EingabeZuruecksetzen();
  Maus().vorhanden = presenter->HatMaus();
  for (const SkriptBefehl& b : befehle) {
    if (b.art == SkriptBefehl::Maus || b.art == SkriptBefehl::Druecken ||
        b.art == SkriptBefehl::Loslassen) {
      Maus().vorhanden = true;
    }
  }
  skript.Starten(std::move(befehle), AktuelleUhr().MonotonMs());
  SetzeKonsolenZiel(&fernschreiber);
  SetzeTastenQuelle(&presenter_tasten);
  SetzeWarteHaken(PresenterWarten);
  SetzeKindWarteHaken(KindWarten);
  ergebnis.ok = true;
  return ergebnis;
}

void PresenterBeenden() {
  if (!presenter) return;
  SetzeWarteHaken(nullptr);
  SetzeKindWarteHaken(nullptr);
  SetzeTastenQuelle(nullptr);
  SetzeKonsolenZiel(nullptr);
  std::unique_ptr<Presenter> p = std::move(presenter);
  p->Beenden();
}

bool PresenterLaeuft() {
  return presenter != nullptr;
}

Presenter* AktuellerPresenter() {
  return presenter.get();
}

void Piepen(int frequenz_hz, int dauer_ms) {
  if (presenter) presenter->Piepen(frequenz_hz, dauer_ms);
}

const char* PresenterName() {
  return presenter ? presenter->Name() : "";
}

}  // namespace kalmo::platform
