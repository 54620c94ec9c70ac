// Include as "kalmo_on_pty.h" from tests/e2e.
// The built kalmo with the terminal presenter on a pty whose master side the
// test holds: it reads what kalmo writes, types, changes the size, sends
// signals and can close the master side as a dropped connection does.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "../support/run_kalmo.h"

namespace kalmo::testhilfe {

class KalmoAmPty {
 public:
  // Starts kalmo in dir with KALMO_DISPLAY=tty, TERM=xterm, no printer and
  // the variables of umgebung (an empty value unsets one). With
  // steuerterminal the pty becomes kalmo's controlling terminal (as in a
  // login), so closing it sends SIGHUP; without, kalmo only finds its
  // reads and writes failing. worte are kalmo's command line.
  KalmoAmPty(const TempVerzeichnis& dir, const Umgebung& umgebung = {}, bool steuerterminal = true,
             int spalten = 80, int zeilen = 25, const std::vector<std::string>& worte = {});
  // A process still running is killed.
  ~KalmoAmPty();
  KalmoAmPty(const KalmoAmPty&) = delete;
  KalmoAmPty& operator=(const KalmoAmPty&) = delete;

  bool Laeuft() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  // Reads the terminal's output until it holds text after what was found
  // before; false after the time limit or when the terminal has closed.
  bool Warten(const std::string& text, int grenze_ms = 10000);
  void Groesse(int spalten, int zeilen);
  void Tippen(const std::string& bytes);
  // The master side goes away.
  void Schliessen();
  // Waits for the end, reading the output meanwhile and what is left after
  // it; the wait status, or -1
  // when the process did not end in time by itself.
  int EndeStatus(int grenze_ms = 10000);
  // The exit code, -1 when the program did not exit by itself in time.
  int Ende(int grenze_ms = 10000);
  const std::string& Ausgabe() const { return ausgabe_; }

 private:
  int herr_ = -1;
  pid_t pid_ = -1;
  std::string ausgabe_;
  size_t gelesen_ = 0;
};

}  // namespace kalmo::testhilfe
