#include "platform/devices/printer.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace kalmo::platform {
namespace {

pid_t drucker_prozess = -1;

// "|lpr -P kessel" starts the command (split at blanks, no shell) and
// returns a stream into its standard input.
FILE* KommandoStarten(const std::string& kommando) {
  std::istringstream in(kommando);
  std::vector<std::string> worte;
  for (std::string w; in >> w;) worte.push_back(w);
  if (worte.empty()) return nullptr;
  // A printer command that has ended must give a write error (and the
  // printer-error line), not kill the program with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  int rohr[2];
  if (::pipe(rohr) != 0) return nullptr;
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(rohr[0]);
    ::close(rohr[1]);
    return nullptr;
  }
  if (pid == 0) {
    ::dup2(rohr[0], 0);
    ::close(rohr[0]);
    ::close(rohr[1]);
    std::signal(SIGPIPE, SIG_DFL);  // an ignored signal would pass to the command
    std::vector<char*> argv;
    argv.reserve(worte.size() + 1);
    for (auto& w : worte) argv.push_back(w.data());
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(rohr[0]);
  drucker_prozess = pid;
  return ::fdopen(rohr[1], "w");
}

}  // namespace

FILE* DruckerOeffnen() {
  const char* ziel = std::getenv("KALMO_PRN");
  if (!ziel || !*ziel) return nullptr;
  if (ziel[0] == '|') return KommandoStarten(ziel + 1);
  return std::fopen(ziel, "a");
}

int DruckerSchliessen(FILE* f) {
  int r = std::fclose(f);
  if (drucker_prozess > 0) {
    int status = 0;
    ::waitpid(drucker_prozess, &status, 0);
    drucker_prozess = -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) r = EOF;
  }
  return r;
}

}  // namespace kalmo::platform
