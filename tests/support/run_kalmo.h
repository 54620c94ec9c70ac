// Include as "../support/run_kalmo.h" from a test folder.
// Running the built kalmo in a fresh temporary directory: the end-to-end
// tests write an installation there, start the program with arguments and
// environment, and read back what it printed and the files it wrote.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace kalmo::testhilfe {

// A fresh directory under TMPDIR (or /tmp), removed with everything in it.
class TempVerzeichnis {
 public:
  TempVerzeichnis();
  ~TempVerzeichnis();
  TempVerzeichnis(const TempVerzeichnis&) = delete;
  TempVerzeichnis& operator=(const TempVerzeichnis&) = delete;

  const std::string& Pfad() const { return pfad_; }
  // The full path of a file in the directory.
  std::string Datei(const std::string& name) const;
  // Writes the bytes as they are (narrow literals are CP437 already).
  void Schreiben(const std::string& name, const std::string& inhalt) const;
  // The file's bytes; empty when it cannot be read.
  std::string Lesen(const std::string& name) const;
  bool Vorhanden(const std::string& name) const;

 private:
  std::string pfad_;
};

struct KalmoErgebnis {
  int exit_code = -1;                // the process's exit code; -1 when it did not exit normally
  int signal = 0;                    // the signal that ended it, 0 when it exited
  bool zeit_ueberschritten = false;  // killed after the time limit
  std::string ausgabe;               // standard output as written (UTF-8)
  std::string ausgabe_cp437;         // the same, converted back to CP437 for narrow literals
  std::string fehler_ausgabe;        // standard error
};

using Umgebung = std::vector<std::pair<std::string, std::string>>;

// Runs the built kalmo (KALMO_BINARY) in verzeichnis with the words after the
// program's path, standard input /dev/null, and waits for its end (killed
// after zeitlimit_s). The variables in umgebung are set in addition to the
// inherited environment; KALMO_DISPLAY=headless and LC_ALL=C.UTF-8 are set
// unless umgebung names them.
KalmoErgebnis KalmoStarten(const std::string& verzeichnis,
                           const std::vector<std::string>& argumente, const Umgebung& umgebung = {},
                           int zeitlimit_s = 60);

// The lines of a text, each without its line end ("\n" or "\r\n").
std::vector<std::string> Zeilen(const std::string& text);

// In a forked child whose standard streams are set: moves into verzeichnis and
// runs kalmo with the arguments, KALMO_DISPLAY=headless, LC_ALL=C.UTF-8 and
// then the variables of umgebung. Does not return.
[[noreturn]] void KalmoImKindAusfuehren(const std::string& verzeichnis,
                                        const std::vector<std::string>& argumente,
                                        const Umgebung& umgebung);

}  // namespace kalmo::testhilfe
