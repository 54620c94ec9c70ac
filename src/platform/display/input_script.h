// The input script (KALMO_SCRIPT): input events fed as if typed, one command
// a line, and the screens written out for checking. The whole script is read
// and checked before it runs.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kalmo::platform {

struct SkriptTaste {
  uint16_t code = 0;
  unsigned mods = 0;
};

struct SkriptBefehl {
  enum Art { Taste, Text, Warten, WarteText, Maus, Druecken, Loslassen, Bildschirmfoto, Textfoto };
  Art art = Taste;
  int zeile = 0;                    // line number in the file, from 1
  std::vector<SkriptTaste> tasten;  // Taste, Text
  std::string text;                 // WarteText (CP437), file names
  uint32_t ms = 0;                  // Warten, WarteText's limit
  int x = 0, y = 0;                 // Maus
  int knoepfe = 0;                  // Druecken: bit 0 left, bit 1 right
};

inline constexpr uint32_t SKRIPT_WARTETEXT_GRENZE_MS = 10000;

// A key name of the script: a character ("a", "1", "ä") or a named key
// ("F1".."F12", "Esc", "Enter", "Tab", "Backspace", "Space", "Up", "Down",
// "Left", "Right", "Home", "End", "PgUp", "PgDn", "Ins", "Del"), each with
// any of the prefixes "Ctrl+", "Alt+", "Shift+". False for an unknown name
// or a combination the PC keyboard has no code for.
bool TastenNameLesen(std::string_view name, SkriptTaste* aus);

// Reads the script (UTF-8). On an error `fehler` names the line and the
// problem, and nothing of the script is used.
bool SkriptLesen(std::string_view text, std::vector<SkriptBefehl>* befehle, std::string* fehler);

// Plays a script against the input queue and the screens. A line runs when
// the events of the lines before have been taken from the queue.
class SkriptAbspieler {
 public:
  // Called when waittext runs out of time, with the message; the caller ends
  // the program there.
  using Abbruch = void (*)(const char* text);

  void Starten(std::vector<SkriptBefehl> befehle, uint64_t jetzt_ms);
  // Runs what is due at `jetzt_ms`; gives the milliseconds until it wants to
  // run again (0 when it is waiting for the queue, -1 when it has ended).
  int Schritt(uint64_t jetzt_ms, Abbruch abbruch);
  bool Laeuft() const { return naechster_ < befehle_.size(); }
  // Problems writing shots, for the caller's log.
  const std::string& LetzterFehler() const { return fehler_; }

 private:
  std::vector<SkriptBefehl> befehle_;
  size_t naechster_ = 0;
  uint64_t seit_ms_ = 0;  // when the current line began to wait
  bool wartet_ = false;
  std::string fehler_;
};

}  // namespace kalmo::platform
