// The presenters: what shows the current screen (text or graphics) and
// delivers the input. sdl is a window, tty a terminal through ncursesw,
// headless shows nothing. KALMO_DISPLAY=sdl|tty|headless chooses; without
// it sdl when a display server is reachable, else tty on a terminal, else
// headless. KALMO_SCRIPT=FILE feeds input from a script with any presenter.
#pragma once
#include <memory>
#include <string>

#include "platform/display/screen_image.h"

namespace kalmo::platform {

class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual const char* Name() const = 0;
  // False with the reason when this presenter cannot run here.
  virtual bool Starten(std::string* fehler) = 0;
  // Hands the window or terminal back.
  virtual void Beenden() = 0;
  // Copies a changed screen to the glass, queues the input that came, and
  // waits up to warte_ms for input when none came.
  virtual void Abfragen(int warte_ms) = 0;
  virtual bool HatMaus() const = 0;
  // A note on how the presenter started (a setting it could not use), empty
  // when there is none.
  virtual std::string Hinweis() const { return {}; }
  // What the glass shows now, where the presenter can read it back.
  virtual bool GlasLesen(RgbBild*) { return false; }
  // A tone of the frequency and length, without waiting for its end.
  virtual void Piepen(int /*frequenz_hz*/, int /*dauer_ms*/) {}
};

std::unique_ptr<Presenter> SdlPresenter();
std::unique_ptr<Presenter> TtyPresenter();
std::unique_ptr<Presenter> HeadlessPresenter();

struct PresenterErgebnis {
  bool ok = false;
  std::string fehler;  // CP437: why the program cannot start (a bad script)
  // CP437: what the user should know although the start went well (the
  // terminal could not be used, so another presenter runs); for standard
  // error and the error file.
  std::string hinweis;
};

// Loads and checks KALMO_SCRIPT, chooses and starts the presenter; from then
// on console output goes to the text screen as a teletype, getch and waits
// read from the presenter. With an error nothing is started.
PresenterErgebnis PresenterStarten();
// Hands the terminal back: console output goes to standard output again.
void PresenterBeenden();
bool PresenterLaeuft();
const char* PresenterName();
// The running presenter, null before the start and after the end.
Presenter* AktuellerPresenter();
// A beep through the running presenter (nothing without one).
void Piepen(int frequenz_hz, int dauer_ms);

// One round: the script's due lines, then the presenter (show, input). With
// nothing queued it may wait up to warte_ms for input.
void EingabeAbfragen(int warte_ms);

// What the script does when waittext runs out of time: the caller ends the
// program with the message. Without a hook the process ends with code 1.
using SkriptAbbruchHaken = void (*)(const char* text);
void SetzeSkriptAbbruchHaken(SkriptAbbruchHaken haken);

// The longest time one poll waits for input when none is there.
inline constexpr int ABFRAGE_WARTEZEIT_MS = 10;
// The longest single wait inside a longer one (delay, getch): input wakes it
// at once, and an end request by a signal, which not every presenter's wait
// notices, is seen within this time.
inline constexpr int LANGE_WARTEZEIT_MS = 50;

}  // namespace kalmo::platform
