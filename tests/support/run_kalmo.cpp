/*
 * Runs kalmo as a child process and collects its output, exit code or signal. KalmoStarten creates
 * two pipes and forks; the child redirects its streams and executes the program, while the parent
 * reads both pipes under a time limit and then waits for the child. The temporary directory class
 * supplies the place to run in and reads or writes the files there.
 */
#include "run_kalmo.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/os/cp437.h"

namespace kalmo::testhilfe {

TempVerzeichnis::TempVerzeichnis() {
  const char* tmp = std::getenv("TMPDIR");
  std::string muster = std::string(tmp && *tmp ? tmp : "/tmp") + "/kalmo_test_XXXXXX";
  // mkdtemp replaces the X characters in place, so it needs a writable buffer with a terminating
  // null.
  std::vector<char> puffer(muster.begin(), muster.end());
  puffer.push_back('\0');
  if (!::mkdtemp(puffer.data())) throw std::runtime_error("mkdtemp failed: " + muster);
  pfad_ = puffer.data();
}

TempVerzeichnis::~TempVerzeichnis() {
  // The overload with an error code reports failure without throwing, which a destructor must not
  // do.
  std::error_code ec;
  std::filesystem::remove_all(pfad_, ec);
}

std::string TempVerzeichnis::Datei(const std::string& name) const {
  return pfad_ + "/" + name;
}

void TempVerzeichnis::Schreiben(const std::string& name, const std::string& inhalt) const {
  std::ofstream f(Datei(name), std::ios::binary | std::ios::trunc);
  f.write(inhalt.data(), static_cast<std::streamsize>(inhalt.size()));
  // One check covers a failed open as well as a failed write, since both leave the stream in a
  // failed state.
  if (!f) throw std::runtime_error("cannot write " + Datei(name));
}

std::string TempVerzeichnis::Lesen(const std::string& name) const {
  std::ifstream f(Datei(name), std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

bool TempVerzeichnis::Vorhanden(const std::string& name) const {
  return std::filesystem::exists(Datei(name));
}

namespace {

// Reads both pipes until they close or the time limit passes.
bool AusgabeSammeln(int aus, int fehler, std::string* ausgabe, std::string* fehler_ausgabe,
                    int zeitlimit_s) {
  // The limit is one deadline for the whole run, not a new allowance for each read. The steady
  // clock keeps it independent of changes to the system time.
  auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(zeitlimit_s);
  pollfd fds[2] = {{aus, POLLIN, 0}, {fehler, POLLIN, 0}};
  std::string* ziele[2] = {ausgabe, fehler_ausgabe};
  int offen = 2;
  while (offen > 0) {
    auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
        ende - std::chrono::steady_clock::now());
    if (rest.count() <= 0) return false;
    // Both pipes are watched together. Reading one to its end first could block the child on the
    // other once that pipe is full, and neither side would go on.
    int r = ::poll(fds, 2, static_cast<int>(rest.count()));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char puffer[4096];
      ssize_t n = ::read(fds[i].fd, puffer, sizeof puffer);
      if (n > 0) {
        ziele[i]->append(puffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        // poll ignores negative descriptors, so a finished pipe drops out while the other is still
        // read.
        fds[i].fd = -1;
        --offen;
      }
    }
  }
  return true;
}

}  // namespace

KalmoErgebnis KalmoStarten(const std::string& verzeichnis,
                           const std::vector<std::string>& argumente, const Umgebung& umgebung,
                           int zeitlimit_s) {
  int aus[2], fehler[2];
  // Close-on-exec removes the original pipe ends from the started program; the copies made by dup2
  // on 1 and 2 do not inherit the flag and stay open.
  if (::pipe2(aus, O_CLOEXEC) != 0 || ::pipe2(fehler, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, 0);
    ::dup2(aus[1], 1);
    ::dup2(fehler[1], 2);
    KalmoImKindAusfuehren(verzeichnis, argumente, umgebung);
  }
  ::close(aus[1]);
  ::close(fehler[1]);

  // The parent's write ends have to be closed by now, otherwise the pipes would not reach end of
  // file when the child ends.
  KalmoErgebnis e;
  if (!AusgabeSammeln(aus[0], fehler[0], &e.ausgabe, &e.fehler_ausgabe, zeitlimit_s)) {
    e.zeit_ueberschritten = true;
    ::kill(pid, SIGKILL);
  }
  ::close(aus[0]);
  ::close(fehler[0]);
  int status = 0;
  // Needed after a kill too, so that no zombie process remains. A signal may interrupt the wait,
  // which is then repeated.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) e.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) e.signal = WTERMSIG(status);
  e.ausgabe_cp437 = platform::Utf8ZuCp437(e.ausgabe);
  return e;
}

std::vector<std::string> Zeilen(const std::string& text) {
  std::vector<std::string> zeilen;
  size_t start = 0;
  // A final line end adds no empty line: "a\n\nb\n" gives "a", "" and "b".
  while (start < text.size()) {
    size_t ende = text.find('\n', start);
    if (ende == std::string::npos) ende = text.size();
    std::string z = text.substr(start, ende - start);
    if (!z.empty() && z.back() == '\r') z.pop_back();
    zeilen.push_back(z);
    start = ende + 1;
  }
  return zeilen;
}

void KalmoImKindAusfuehren(const std::string& verzeichnis,
                           const std::vector<std::string>& argumente, const Umgebung& umgebung) {
  std::string programm = KALMO_BINARY;
  std::vector<std::string> worte{programm};
  worte.insert(worte.end(), argumente.begin(), argumente.end());
  // _exit leaves out the exit handlers and stream buffers copied from the test process, which
  // would otherwise run or be written twice. 126 reports a failed change of directory, 127 a
  // failed start.
  if (::chdir(verzeichnis.c_str()) != 0) ::_exit(126);
  ::setenv("KALMO_DISPLAY", "headless", 1);
  ::setenv("LC_ALL", "C.UTF-8", 1);  // the console text arrives as UTF-8
  for (const auto& [name, wert] : umgebung) ::setenv(name.c_str(), wert.c_str(), 1);
  // The pointers refer to the strings in worte, which must not change before execv.
  std::vector<char*> argv;
  for (auto& w : worte) argv.push_back(w.data());
  argv.push_back(nullptr);
  ::execv(programm.c_str(), argv.data());
  ::_exit(127);
}

}  // namespace kalmo::testhilfe
