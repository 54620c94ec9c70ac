// A real Mosquitto broker for tests and benchmarks, started on a free
// loopback port in a directory of its own with a configuration it writes, and
// a subscriber on libmosquitto that records what arrives. Header only: the
// benchmarks use it too. Every wait is bounded.
#pragma once
#include <fcntl.h>
#include <mosquitto.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kalmo::testhilfe {

inline std::string MosquittoProgramm(const char* name) {
  for (const char* dir : {"/usr/sbin/", "/usr/bin/", "/usr/local/sbin/", "/usr/local/bin/"}) {
    std::string p = std::string(dir) + name;
    if (access(p.c_str(), X_OK) == 0) return p;
  }
  return "";
}

// A port that was free a moment ago; the broker that fails to bind it is
// started again on another.
inline int FreierPort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t n = sizeof a;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
    port = ntohs(a.sin_port);
  close(s);
  return port;
}

inline bool PortNimmtAn(int port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

class TestBroker {
 public:
  struct Optionen {
    std::string benutzer;  // with a password: anonymous clients are refused
    std::string passwort;
    // TLS: the CA that signed the clients' certificates, the broker's own
    // certificate and key; with clients_mit_zertifikat a client must show one.
    std::string ca_datei;
    std::string zertifikat;
    std::string schluessel;
    bool clients_mit_zertifikat = false;
  };

  TestBroker() : TestBroker(Optionen{}) {}
  explicit TestBroker(Optionen o) : optionen_(std::move(o)) {
    const char* tmp = std::getenv("TMPDIR");
    std::string muster = std::string(tmp && *tmp ? tmp : "/tmp") + "/kalmo_broker_XXXXXX";
    std::vector<char> puffer(muster.begin(), muster.end());
    puffer.push_back('\0');
    if (mkdtemp(puffer.data())) dir_ = puffer.data();
  }
  ~TestBroker() {
    Stoppen();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  TestBroker(const TestBroker&) = delete;
  TestBroker& operator=(const TestBroker&) = delete;

  // The port, chosen before the broker runs (a test may start it later).
  int Port() {
    if (port_ == 0) port_ = FreierPort();
    return port_;
  }
  const std::string& Verzeichnis() const { return dir_; }

  // Starts the broker and waits until it takes connections; false with the
  // reason in Fehler().
  bool Starten() {
    if (dir_.empty()) return Misslungen("no temporary directory");
    const std::string programm = MosquittoProgramm("mosquitto");
    if (programm.empty()) return Misslungen("mosquitto is not installed");
    if (!optionen_.benutzer.empty() && !PasswortDateiAnlegen()) return false;
    for (int versuch = 0; versuch < 5; ++versuch) {
      KonfigurationSchreiben();
      // The child of a process with threads calls nothing but what a
      // signal handler may call: everything is made before the fork.
      const std::string conf = dir_ + "/mosquitto.conf";
      const int log = open((dir_ + "/broker.out").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      pid_ = fork();
      if (pid_ == 0) {
        dup2(log, 1);
        dup2(log, 2);
        execl(programm.c_str(), programm.c_str(), "-c", conf.c_str(), static_cast<char*>(nullptr));
        _exit(127);
      }
      close(log);
      const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (std::chrono::steady_clock::now() < ende) {
        if (PortNimmtAn(port_)) return true;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
          pid_ = -1;
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      Stoppen();
      port_ = FreierPort();  // the port was taken: another one
    }
    return Misslungen("the broker did not start, see " + dir_ + "/broker.out");
  }

  // Ends the broker as its service would (it saves its sessions).
  void Stoppen() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) != pid_) {
      if (std::chrono::steady_clock::now() > ende) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
  }

  const std::string& Fehler() const { return fehler_; }
  // What the broker wrote about its clients.
  std::string Protokoll() const {
    std::ifstream f(dir_ + "/broker.out");
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

 private:
  bool Misslungen(const std::string& warum) {
    fehler_ = warum;
    return false;
  }

  bool PasswortDateiAnlegen() {
    const std::string passwd = MosquittoProgramm("mosquitto_passwd");
    if (passwd.empty()) return Misslungen("mosquitto_passwd is not installed");
    const std::string datei = dir_ + "/passwd";
    const int null = open("/dev/null", O_WRONLY);
    pid_t p = fork();
    if (p == 0) {
      dup2(null, 1);
      execl(passwd.c_str(), passwd.c_str(), "-c", "-b", datei.c_str(), optionen_.benutzer.c_str(),
            optionen_.passwort.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(null);
    int status = 0;
    waitpid(p, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      return Misslungen("mosquitto_passwd failed");
    return true;
  }

  void KonfigurationSchreiben() {
    std::ofstream f(dir_ + "/mosquitto.conf", std::ios::trunc);
    // Run as root, the broker would change to its own user and lose the directory.
    if (geteuid() == 0) f << "user root\n";
    f << "listener " << Port() << " 127.0.0.1\n";
    if (!optionen_.zertifikat.empty()) {
      f << "cafile " << optionen_.ca_datei << "\ncertfile " << optionen_.zertifikat << "\nkeyfile "
        << optionen_.schluessel << "\n";
      if (optionen_.clients_mit_zertifikat) f << "require_certificate true\n";
    }
    if (optionen_.benutzer.empty()) {
      f << "allow_anonymous true\n";
    } else {
      f << "allow_anonymous false\npassword_file " << dir_ << "/passwd\n";
    }
    f << "persistence true\npersistence_location " << dir_ << "/\n";
    f << "log_dest stderr\n";
  }

  Optionen optionen_;
  std::string dir_;
  int port_ = 0;
  pid_t pid_ = -1;
  std::string fehler_;
};

struct Empfangen {
  std::string thema;
  std::string nutzlast;
  bool behalten;
  int qos;
};

// A subscriber with a session the broker keeps (fixed id, no clean start),
// subscribed with QoS 1; its own thread reconnects after a broker restart.
class TestLeser {
 public:
  TestLeser(int port, const std::string& filter, const std::string& kennung = "kalmo-testleser") {
    static std::once_flag bibliothek;
    std::call_once(bibliothek, [] { mosquitto_lib_init(); });
    filter_ = filter;
    mosq_ = mosquitto_new(kennung.c_str(), false, this);
    mosquitto_int_option(mosq_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_connect_callback_set(mosq_, [](mosquitto* m, void* s, int rc) {
      auto* l = static_cast<TestLeser*>(s);
      if (rc == 0 && !l->abonniert_) {
        l->abonniert_ = true;
        mosquitto_subscribe(m, nullptr, l->filter_.c_str(), 1);
      }
    });
    mosquitto_subscribe_callback_set(mosq_, [](mosquitto*, void* s, int, int, const int*) {
      auto* l = static_cast<TestLeser*>(s);
      std::lock_guard<std::mutex> g(l->sperre_);
      l->bereit_ = true;
      l->cv_.notify_all();
    });
    mosquitto_message_callback_set(mosq_, [](mosquitto*, void* s, const mosquitto_message* m) {
      auto* l = static_cast<TestLeser*>(s);
      std::lock_guard<std::mutex> g(l->sperre_);
      l->nachrichten_.push_back({m->topic,
                                 std::string(static_cast<const char*>(m->payload), m->payloadlen),
                                 m->retain, m->qos});
      l->cv_.notify_all();
    });
    mosquitto_reconnect_delay_set(mosq_, 1, 1, false);
    mosquitto_connect_async(mosq_, "127.0.0.1", port, 10);
    mosquitto_loop_start(mosq_);
  }
  ~TestLeser() {
    mosquitto_disconnect(mosq_);
    mosquitto_loop_stop(mosq_, false);
    mosquitto_destroy(mosq_);
  }
  TestLeser(const TestLeser&) = delete;
  TestLeser& operator=(const TestLeser&) = delete;

  // True once the subscription stands.
  bool Bereit(std::chrono::milliseconds frist = std::chrono::seconds(10)) {
    std::unique_lock<std::mutex> l(sperre_);
    return cv_.wait_for(l, frist, [this] { return bereit_; });
  }

  // Waits until the predicate holds for what has arrived, or the time is up.
  bool Warten(const std::function<bool(const std::vector<Empfangen>&)>& bis,
              std::chrono::milliseconds frist) {
    std::unique_lock<std::mutex> l(sperre_);
    return cv_.wait_for(l, frist, [&] { return bis(nachrichten_); });
  }

  std::vector<Empfangen> Alle() {
    std::lock_guard<std::mutex> g(sperre_);
    return nachrichten_;
  }
  std::vector<Empfangen> Thema(const std::string& thema) {
    std::vector<Empfangen> v;
    for (const Empfangen& e : Alle())
      if (e.thema == thema) v.push_back(e);
    return v;
  }

 private:
  mosquitto* mosq_;
  std::string filter_;
  bool abonniert_ = false;
  std::mutex sperre_;
  std::condition_variable cv_;
  bool bereit_ = false;
  std::vector<Empfangen> nachrichten_;
};

}  // namespace kalmo::testhilfe
