// The built kalmo running in the background while a test watches it: the
// fault and soak runs send it signals, take devices away and read its files
// and its /proc entry while it works.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/run_kalmo.h"

namespace kalmo::testhilfe {

class LaufendesKalmo {
 public:
  // Starts kalmo in verzeichnis (standard input, output and error /dev/null,
  // a process group of its own)
  // with KALMO_DISPLAY=headless, no printer and the variables of umgebung.
  LaufendesKalmo(const std::string& verzeichnis, const std::vector<std::string>& argumente,
                 const Umgebung& umgebung = {});
  // A process still running is killed.
  ~LaufendesKalmo();
  LaufendesKalmo(const LaufendesKalmo&) = delete;
  LaufendesKalmo& operator=(const LaufendesKalmo&) = delete;

  pid_t Pid() const { return pid_; }
  bool Laeuft();
  void Signal(int signal);
  // The signal to kalmo's process group, as the terminal sends Ctrl+C.
  void GruppenSignal(int signal);
  // Polls bedingung every few milliseconds until it holds (true), the process
  // has ended or the time is up (false).
  bool WartenBis(const std::function<bool()>& bedingung, int zeitlimit_s);
  // Waits for the end; after zeitlimit_s the process is killed and the result
  // says so.
  KalmoErgebnis Ende(int zeitlimit_s);
  // VmRSS of /proc/<pid>/status in kB; 0 when it cannot be read.
  long ResidentKb() const;

 private:
  pid_t pid_ = -1;
  bool beendet_ = false;
  KalmoErgebnis ergebnis_;
};

// The demo plant of the repository copied into dir, with a configuration of
// the defaults except the cycle time.
void DemoAnlageAnlegen(const TempVerzeichnis& dir, int kalmo_delay_ms);

// How often stueck occurs in text.
int Vorkommen(const std::string& text, const std::string& stueck);

// The time lines ("dd.mm.yy,hh:mm:ss") of an ASCII archive.
int ArchivZeitzeilen(const std::string& archiv);

}  // namespace kalmo::testhilfe
