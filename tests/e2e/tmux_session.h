// Include as "tmux_session.h" from tests/e2e.
// A real terminal for the tests: a tmux server of its own (its own socket,
// no user configuration) with one window of a given size running a command,
// whose screen is read back with capture-pane and fed with send-keys.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace kalmo::testhilfe {

class TmuxSitzung {
 public:
  // Runs befehl (a line for /bin/sh) in a detached window of spalten x zeilen
  // without a status line.
  TmuxSitzung(int spalten, int zeilen, const std::string& befehl);
  // The server ends with everything in it.
  ~TmuxSitzung();
  TmuxSitzung(const TmuxSitzung&) = delete;
  TmuxSitzung& operator=(const TmuxSitzung&) = delete;

  // The screen as its lines, each as the characters of its cells.
  std::vector<std::u32string> Zeilen() const;
  // The screen as UTF-8 text, one line a row.
  std::string Text() const;
  // The same with the attributes and colours as escape sequences.
  std::string TextMitAttributen() const;
  // Polls the screen until bedingung holds (true) or grenze_ms pass (false).
  bool WartenBis(const std::function<bool(const std::string&)>& bedingung,
                 int grenze_ms = 15000) const;
  bool WartenAufText(const std::string& utf8, int grenze_ms = 15000) const;
  // send-keys with tmux's key names ("Escape", "C-c", "M-x", "1").
  void Tasten(const std::vector<std::string>& tasten) const;
  void Groesse(int spalten, int zeilen) const;
  // A format of display-message (#{alternate_on}, #{cursor_flag}, ...).
  std::string Format(const std::string& format) const;

 private:
  std::string Tmux(std::vector<std::string> argumente) const;
  std::string socket_;
};

// The characters of a UTF-8 text, one per cell.
std::u32string AlsZeichen(const std::string& utf8);

}  // namespace kalmo::testhilfe
