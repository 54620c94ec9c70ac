/*
 * Drives a tmux server of its own by running the tmux client once for each request and collecting
 * what the client prints. The constructor makes a socket name and starts the server with its first
 * call; every later request finds the same server through that name, and the destructor kills it.
 * Text() takes a snapshot of the screen, on which Zeilen() and the two waiting methods are built.
 * Keys and new sizes are only sent, so a caller has to wait for their effect on the screen.
 */
#include "tmux_session.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace kalmo::testhilfe {
namespace {

// Numbers the sessions within one process; the process id in the socket name keeps apart test
// programs that run at the same time.
std::atomic<int> zaehler{0};

}  // namespace

std::u32string AlsZeichen(const std::string& s) {
  std::u32string aus;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the length: 0xC3 >> 5 is 6, so C3 B6 is a two-byte
    // character, (3 << 6) | 0x36 = 0xF6. A stray continuation byte counts as a character by
    // itself.
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    char32_t z = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < n && i + k < s.size(); ++k)
      z = (z << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    aus.push_back(z);
    i += static_cast<size_t>(n);
  }
  return aus;
}

TmuxSitzung::TmuxSitzung(int spalten, int zeilen, const std::string& befehl) {
  socket_ = "kalmo-test-" + std::to_string(::getpid()) + "-" + std::to_string(zaehler++);
  // The single ";" is tmux's own command separator, as no shell reads these words; it lets one
  // client call start the session and switch off the status line.
  Tmux({"new-session", "-d", "-x", std::to_string(spalten), "-y", std::to_string(zeilen), "/bin/sh",
        "-c", befehl, ";", "set-option", "-g", "status", "off"});
}

TmuxSitzung::~TmuxSitzung() {
  Tmux({"kill-server"});
}

std::string TmuxSitzung::Tmux(std::vector<std::string> argumente) const {
  std::vector<std::string> worte{"tmux", "-L", socket_, "-f", "/dev/null"};
  worte.insert(worte.end(), argumente.begin(), argumente.end());
  int rohr[2];
  if (::pipe(rohr) != 0) return "";
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(rohr[1], 1);
    ::close(rohr[0]);
    ::close(rohr[1]);
    std::vector<char*> argv;
    for (auto& w : worte) argv.push_back(w.data());
    argv.push_back(nullptr);
    ::execvp("tmux", argv.data());
    ::_exit(127);
  }
  ::close(rohr[1]);
  std::string aus;
  char puffer[4096];
  ssize_t n;
  // Reads to the end before waitpid(): a client whose output overfills the pipe would otherwise
  // block while this process waits for it. The end is only seen because the parent has closed its
  // own write end.
  while ((n = ::read(rohr[0], puffer, sizeof puffer)) > 0)
    aus.append(puffer, static_cast<size_t>(n));
  ::close(rohr[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return aus;
}

std::string TmuxSitzung::Text() const {
  return Tmux({"capture-pane", "-p"});
}

std::string TmuxSitzung::TextMitAttributen() const {
  return Tmux({"capture-pane", "-p", "-e"});
}

std::vector<std::u32string> TmuxSitzung::Zeilen() const {
  std::vector<std::u32string> zeilen;
  const std::string text = Text();
  size_t start = 0;
  // The line feed at the very end adds no empty row, while blank rows in between are kept:
  // "a\n\nb\n" gives "a", "" and "b".
  while (start < text.size()) {
    size_t ende = text.find('\n', start);
    if (ende == std::string::npos) ende = text.size();
    zeilen.push_back(AlsZeichen(text.substr(start, ende - start)));
    start = ende + 1;
  }
  return zeilen;
}

bool TmuxSitzung::WartenBis(const std::function<bool(const std::string&)>& bedingung,
                            int grenze_ms) const {
  auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(grenze_ms);
  for (;;) {
    // The condition comes before the time check, so the screen is looked at at least once, even
    // with a limit of 0, and once more after the last pause.
    if (bedingung(Text())) return true;
    if (std::chrono::steady_clock::now() >= ende) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

bool TmuxSitzung::WartenAufText(const std::string& utf8, int grenze_ms) const {
  return WartenBis([&](const std::string& t) { return t.find(utf8) != std::string::npos; },
                   grenze_ms);
}

void TmuxSitzung::Tasten(const std::vector<std::string>& tasten) const {
  std::vector<std::string> worte{"send-keys"};
  worte.insert(worte.end(), tasten.begin(), tasten.end());
  Tmux(worte);
}

void TmuxSitzung::Groesse(int spalten, int zeilen) const {
  Tmux({"resize-window", "-x", std::to_string(spalten), "-y", std::to_string(zeilen)});
}

std::string TmuxSitzung::Format(const std::string& format) const {
  std::string s = Tmux({"display-message", "-p", format});
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

}  // namespace kalmo::testhilfe
