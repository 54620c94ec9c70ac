// Include as "http_probe.h" from tests/outputs/web.
// Raw HTTP over a TCP socket, for requests no well-behaved client sends
// (bad request lines, huge headers, paths with "..") and for reading an
// event stream as it arrives. Every read is bounded in time.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace kalmo::testhilfe {

inline int Verbinden(const std::string& adresse, int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, adresse.c_str(), &a.sin_addr);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

inline bool AllesSenden(int fd, const std::string& text) {
  size_t gesendet = 0;
  while (gesendet < text.size()) {
    const ssize_t n = ::send(fd, text.data() + gesendet, text.size() - gesendet, MSG_NOSIGNAL);
    if (n <= 0) return false;
    gesendet += static_cast<size_t>(n);
  }
  return true;
}

// Reads what comes until the peer closes or nothing came for warte_ms; false
// when the time ran out with the connection still open.
inline bool LesenBisEnde(int fd, std::string* aus, int warte_ms) {
  char puffer[4096];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, warte_ms) <= 0) return false;
    const ssize_t n = ::recv(fd, puffer, sizeof puffer, 0);
    if (n <= 0) return true;
    aus->append(puffer, static_cast<size_t>(n));
  }
}

// One request as given; the whole answer (the connection is closed after it).
inline std::string RohAnfrage(int port, const std::string& anfrage,
                              const std::string& adresse = "127.0.0.1") {
  const int fd = Verbinden(adresse, port);
  if (fd < 0) return "";
  std::string antwort;
  if (AllesSenden(fd, anfrage)) LesenBisEnde(fd, &antwort, 5000);
  ::close(fd);
  return antwort;
}

inline std::string Get(int port, const std::string& pfad, const std::string& kopf = "",
                       const std::string& adresse = "127.0.0.1") {
  return RohAnfrage(port,
                    "GET " + pfad + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" + kopf + "\r\n",
                    adresse);
}

// The status of an answer ("HTTP/1.1 404 Not Found" -> 404), 0 for none.
inline int Status(const std::string& antwort) {
  if (antwort.compare(0, 5, "HTTP/") != 0) return 0;
  const size_t blank = antwort.find(' ');
  return blank == std::string::npos ? 0 : std::atoi(antwort.c_str() + blank + 1);
}

// An event stream read as it arrives.
class Ereignisstrom {
 public:
  Ereignisstrom(int port, const std::string& pfad, const std::string& kopf = "") {
    fd_ = Verbinden("127.0.0.1", port);
    if (fd_ >= 0) AllesSenden(fd_, "GET " + pfad + " HTTP/1.1\r\nHost: x\r\n" + kopf + "\r\n");
  }
  ~Ereignisstrom() {
    if (fd_ >= 0) ::close(fd_);
  }
  Ereignisstrom(const Ereignisstrom&) = delete;
  Ereignisstrom& operator=(const Ereignisstrom&) = delete;

  // The data line of the next event of the kind, or "" when none came within
  // the time.
  std::string Naechstes(const std::string& art, int warte_ms = 5000) {
    const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(warte_ms);
    const std::string kopf = "event: " + art + "\ndata: ";
    for (;;) {
      const size_t a = puffer_.find(kopf, gelesen_);
      if (a != std::string::npos) {
        const size_t b = puffer_.find("\n\n", a);
        if (b != std::string::npos) {
          gelesen_ = b + 2;
          return puffer_.substr(a + kopf.size(), b - a - kopf.size());
        }
      }
      const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
          ende - std::chrono::steady_clock::now());
      if (rest.count() <= 0 || !Lesen(static_cast<int>(rest.count()))) return "";
    }
  }
  // True when the server closed the stream within the time.
  bool Geschlossen(int warte_ms) {
    const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(warte_ms);
    for (;;) {
      const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
          ende - std::chrono::steady_clock::now());
      if (rest.count() <= 0) return false;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(rest.count())) <= 0) return false;
      char c[4096];
      if (::recv(fd_, c, sizeof c, 0) <= 0) return true;
    }
  }
  const std::string& Alles() const { return puffer_; }

 private:
  bool Lesen(int warte_ms) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, warte_ms) <= 0) return false;
    char c[4096];
    const ssize_t n = ::recv(fd_, c, sizeof c, 0);
    if (n <= 0) return false;
    puffer_.append(c, static_cast<size_t>(n));
    return true;
  }
  int fd_ = -1;
  std::string puffer_;
  size_t gelesen_ = 0;
};

}  // namespace kalmo::testhilfe
