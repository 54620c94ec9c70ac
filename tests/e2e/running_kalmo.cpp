/*
 * Runs kalmo as a forked child and keeps track of its end, and prepares and evaluates the
 * directory it works in. Laeuft() polls the child without blocking and stores how it ended; the
 * signals, WartenBis() and Ende() all go through it. The child may be reaped only once, so
 * beendet_ guards each further wait and kill.
 */
#include "running_kalmo.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <thread>

namespace kalmo::testhilfe {

LaufendesKalmo::LaufendesKalmo(const std::string& verzeichnis,
                               const std::vector<std::string>& argumente,
                               const Umgebung& umgebung) {
  // No printer unless the test names one.
  Umgebung mit_drucker{{"KALMO_PRN", ""}};
  mit_drucker.insert(mit_drucker.end(), umgebung.begin(), umgebung.end());
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::setpgid(0, 0);
    int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    KalmoImKindAusfuehren(verzeichnis, argumente, mit_drucker);
  }
}

LaufendesKalmo::~LaufendesKalmo() {
  // SIGKILL alone would leave a zombie; Ende() also reaps it.
  if (!beendet_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    Ende(10);
  }
}

bool LaufendesKalmo::Laeuft() {
  if (beendet_) return false;
  int status = 0;
  pid_t r = ::waitpid(pid_, &status, WNOHANG);
  if (r == 0) return true;
  // A failed waitpid counts as ended too, with ergebnis_ left unchanged.
  beendet_ = true;
  if (r == pid_) {
    if (WIFEXITED(status)) ergebnis_.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) ergebnis_.signal = WTERMSIG(status);
  }
  return false;
}

void LaufendesKalmo::Signal(int signal) {
  // Until it is reaped, the child's pid cannot be reused, so the signal cannot hit a stranger.
  if (Laeuft()) ::kill(pid_, signal);
}

void LaufendesKalmo::GruppenSignal(int signal) {
  // The negative pid addresses the group, whose id equals pid_ through setpgid(0, 0) in the child.
  if (Laeuft()) ::kill(-pid_, signal);
}

bool LaufendesKalmo::WartenBis(const std::function<bool()>& bedingung, int zeitlimit_s) {
  auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(zeitlimit_s);
  while (std::chrono::steady_clock::now() < ende) {
    if (bedingung()) return true;
    // Asks once more, since the process may have met the condition just before it ended.
    if (!Laeuft()) return bedingung();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

KalmoErgebnis LaufendesKalmo::Ende(int zeitlimit_s) {
  // The condition never holds, so WartenBis() returns only at the end of the process or of the
  // time; Laeuft() tells which.
  if (!WartenBis([] { return false; }, zeitlimit_s) && Laeuft()) {
    ::kill(pid_, SIGKILL);
    ergebnis_.zeit_ueberschritten = true;
    int status = 0;
    // Blocks until the killed child is reaped, repeating when a signal interrupts the wait.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    beendet_ = true;
    ergebnis_.signal = SIGKILL;
  }
  return ergebnis_;
}

long LaufendesKalmo::ResidentKb() const {
  std::ifstream f("/proc/" + std::to_string(pid_) + "/status");
  std::string zeile;
  while (std::getline(f, zeile)) {
    // For "VmRSS:    5120 kB", stol skips the blanks and stops before the unit: 5120.
    if (zeile.rfind("VmRSS:", 0) == 0) return std::stol(zeile.substr(6));
  }
  return 0;
}

void DemoAnlageAnlegen(const TempVerzeichnis& dir, int kalmo_delay_ms) {
  namespace fs = std::filesystem;
  // copy_file throws if the target exists, so dir must not hold these files yet.
  for (const auto& e : fs::directory_iterator(fs::path(KALMO_SOURCE_DIR) / "demo"))
    fs::copy_file(e.path(), fs::path(dir.Pfad()) / e.path().filename());
  // The configuration of the defaults (written by the help run), with the
  // cycle time in its first line.
  KalmoErgebnis e = KalmoStarten(dir.Pfad(), {"-?"}, {{"KALMO_PRN", ""}});
  if (e.exit_code != 0) throw std::runtime_error("kalmo -? failed");
  std::vector<std::string> cnf = Zeilen(dir.Lesen("Kalmo.cnf"));
  std::string text = std::to_string(kalmo_delay_ms) + "  ;Zeit zwischen den Meßzyklen (in ms).\n";
  for (size_t i = 1; i < cnf.size(); ++i) text += cnf[i] + "\n";
  dir.Schreiben("Kalmo.cnf", text);
  // Removes what the help run logged, so that the test finds only its own run's entries.
  std::remove(dir.Datei("Fehler.kal").c_str());
  std::remove(dir.Datei("ASB.kal").c_str());
}

int Vorkommen(const std::string& text, const std::string& stueck) {
  int n = 0;
  // Advancing by one also counts overlaps: "aa" occurs twice in "aaa".
  for (size_t p = text.find(stueck); p != std::string::npos; p = text.find(stueck, p + 1)) ++n;
  return n;
}

int ArchivZeitzeilen(const std::string& archiv) {
  // The year may have three digits, as in 124 for years counted from 1900.
  static const std::regex zeit(R"(^\d\d\.\d\d\.\d{2,3},\d\d:\d\d:\d\d$)");
  int n = 0;
  for (const std::string& z : Zeilen(archiv))
    if (std::regex_match(z, zeit)) ++n;
  return n;
}

}  // namespace kalmo::testhilfe
