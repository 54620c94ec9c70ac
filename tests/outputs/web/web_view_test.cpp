/*
 * Runs the whole browser view on a real local port and talks to it as a client would, partly with
 * raw requests and partly with live streams. Starten opens the view with the settings of a test,
 * Zyklus hands over a snapshot and waits until the view's thread has taken it, and only then do
 * the requests follow. The tests cover routes, refusals, access by token or loopback address, the
 * live events, the log, the limit of viewers, TLS and the history. Menu switches and tables are
 * shared with the fixture, which sets them anew for each test.
 */
#include "outputs/web/web_view.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <ifaddrs.h>

#include <memory>
#include <thread>

#include "../historian/history_fixture.h"
#include "http_probe.h"
#include "logging/thread_notes.h"
#include "outputs/web/web_access.h"
#include "web_fixture.h"

namespace kalmo {
namespace {

using namespace std::chrono_literals;
using testhilfe::Ereignisstrom;
using testhilfe::Get;
using testhilfe::RohAnfrage;
using testhilfe::Status;

constexpr uint16_t kGut = GUT | GEAENDERT;

class WebServer : public testhilfe::WebAnlage {
 protected:
  // The view is ended before the fixture clears the menus and the directory, because its threads
  // may still be using them. Tests that never call Starten leave ansicht_ empty, and some have
  // already called Beenden themselves, so a second call has to be harmless.
  void TearDown() override {
    if (ansicht_) ansicht_->Beenden(2s);
    ansicht_.reset();
    WebAnlage::TearDown();
  }

  // The port is read back from the view after opening, so requests may be sent only once this has
  // returned. A failed ASSERT leaves only this function, not the test that called it.
  void Starten(const std::string& token = "", const std::string& host = "127.0.0.1",
               int zuschauer = 10, int zeitlimit_s = 10, const std::string& historie = "",
               const std::string& zertifikat = "", const std::string& schluessel = "") {
    WebEinstellungen e;
    e.historie_datei = historie;
    e.zertifikat = zertifikat;
    e.schluessel = schluessel;
    e.an = true;
    e.host = host;
    e.token = token;
    e.zuschauer = zuschauer;
    e.zeitlimit_s = zeitlimit_s;
    ansicht_ = std::make_unique<WebAnsicht>(e);
    std::string fehler;
    ASSERT_TRUE(ansicht_->Oeffnen(&fehler)) << fehler;
    port_ = ansicht_->Port();
  }

  // A cycle: the snapshot as the cycle hands it over, then the wait until
  // the view's thread has taken it.
  void Zyklus(const Momentaufnahme& m) {
    // The view gets its own copy, so the caller may change or drop m afterwards.
    ansicht_->Uebernehmen(std::make_shared<const Momentaufnahme>(m));
    const auto ende = std::chrono::steady_clock::now() + 5s;
    for (;;) {
      const WebSicht s = ansicht_->Stand().Sicht();
      // The snapshot is recognised by its time alone. Two calls in a row with the same zeit_ms
      // would let the second return on the old snapshot, so tests with several cycles give each
      // its own time. Before the first one letzte is null.
      if (s.letzte && s.letzte->zeit_ms == m.zeit_ms) return;
      ASSERT_LT(std::chrono::steady_clock::now(), ende) << "the view did not take the snapshot";
      std::this_thread::sleep_for(1ms);
    }
  }

  std::unique_ptr<WebAnsicht> ansicht_;
  int port_ = 0;
};

TEST_F(WebServer, EveryRouteAnswersWithItsStatus) {
  Starten();
  Zyklus(Aufnahme({{0, 1000, kGut}, {1, 1, MELDUNGEIN}, {2, 1, kGut}}));
  struct Fall {
    const char* pfad;
    int status;
    const char* enthaelt;
  };
  // No history file was given to Starten, hence the 503 of the trend and the export. The paths
  // with ".." must end as 404 whether they are written plainly or percent-encoded. Rows with an
  // empty third column check the status alone, since an empty text is found in any answer.
  const Fall faelle[] = {
      {"/", 200, "Testbild &lt;1&gt;"},
      {"/bild/1", 200, "id=\"f2\""},
      {"/bild/1.png", 200, "\x89PNG"},
      {"/bild/2", 404, ""},
      {"/bild/0", 404, ""},
      {"/bild/1000", 404, ""},
      {"/bild/../../etc/passwd", 404, ""},
      {"/bild/1/../../../etc/passwd", 404, ""},
      {"/bild/%2e%2e/%2e%2e/etc/passwd", 404, ""},
      {"/meldungen", 200, "1HHA10AA001"},
      {"/alarme", 200, "Die Alarmbehandlung ist aus."},
      {"/api/werte", 200, "\"kks\":\"1LAA10CL001\""},
      {"/trend?kks=A,B&von=1&bis=2", 503, "Historie nicht verfuegbar"},
      {"/api/historie?kks=A", 503, "Historie nicht verfuegbar"},
      {"/gibt/es/nicht", 404, ""},
      {"/ereignisse?bild=7", 404, ""},
      {"/ereignisse?seite=irgendwas", 404, ""},
      {"/favicon.ico", 204, ""},
  };
  for (const Fall& f : faelle) {
    const std::string antwort = Get(port_, f.pfad);
    EXPECT_EQ(Status(antwort), f.status) << f.pfad;
    EXPECT_NE(antwort.find(f.enthaelt), std::string::npos) << f.pfad;
    // An answer containing "root:" would mean that a password file had been served from outside
    // the view.
    EXPECT_EQ(antwort.find("root:"), std::string::npos) << f.pfad;
  }
  // The nine rows with 404 count as refused; the two 503 answers and the 204 do not.
  EXPECT_EQ(ansicht_->Abgewiesen(), 9u);
}

TEST_F(WebServer, NoRequestChangesAnything) {
  Starten();
  // The route exists for GET, so the refusal must be 405 for the method and not 404 for the path.
  // HEAD changes nothing and is answered like GET.
  for (const char* methode : {"POST", "PUT", "DELETE", "PATCH"}) {
    const std::string antwort = RohAnfrage(
        port_,
        std::string(methode) +
            " /api/werte HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Length: 2\r\n\r\n{}");
    EXPECT_EQ(Status(antwort), 405) << methode;
  }
  EXPECT_EQ(Status(RohAnfrage(port_, "HEAD / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")),
            200);
}

TEST_F(WebServer, BadRequestsAreAnsweredOrDroppedAndCounted) {
  // The last argument cuts the time-out to 1 s, so that the silent client at the end does not hold
  // up the test for long.
  Starten("", "127.0.0.1", 10, 1);
  EXPECT_EQ(Status(RohAnfrage(port_, "KAUDERWELSCH\r\n\r\n")), 400);
  // The single header line of more than 20000 characters is over what the server accepts, and it
  // must answer 400 instead of just closing.
  EXPECT_EQ(Status(Get(port_, "/", "X-Lang: " + std::string(20000, 'a') + "\r\n")), 400);
  // A large body is refused before it is read, or not read at all.
  const std::string koerper = "Content-Length: 50000\r\n\r\n" + std::string(50000, 'b');
  EXPECT_EQ(
      Status(RohAnfrage(port_, "POST / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" + koerper)),
      405);
  EXPECT_EQ(
      Status(RohAnfrage(port_, "GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" + koerper)),
      200);
  // The junk line, the oversized header and the POST make three. The count is a lower bound, so
  // further refusals do not break the test.
  EXPECT_GE(ansicht_->Abgewiesen(), 3u);

  // A client that says nothing is dropped after the time-out.
  const int fd = testhilfe::Verbinden("127.0.0.1", port_);
  ASSERT_GE(fd, 0);
  // The empty line that would end the headers is left out, so the server keeps waiting for the
  // rest of the request.
  ASSERT_TRUE(testhilfe::AllesSenden(fd, "GET / HTTP/1.1\r\n"));
  const auto start = std::chrono::steady_clock::now();
  std::string rest;
  EXPECT_TRUE(testhilfe::LesenBisEnde(fd, &rest, 10000));
  // The time-out is 1 s and the client would read for up to 10 s. Staying below 8 s shows that the
  // server closed the connection and the client did not simply give up.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 8s);
  ::close(fd);
  // The server still serves.
  EXPECT_EQ(Status(Get(port_, "/")), 200);
}

TEST_F(WebServer, WithATokenEveryRequestNeedsIt) {
  Starten("geheim");
  Zyklus(Aufnahme({{0, 1000, kGut}}));
  struct Fall {
    const char* kopf;
    int status;
  };
  // The cookie row carries well-formed hex that is not the token, so having a cookie of the right
  // name is not enough.
  const Fall faelle[] = {
      {"", 401},
      {"Authorization: Bearer falsch\r\n", 401},
      {"Authorization: Bearer geheim\r\n", 200},
      {"Cookie: kalmo_token=00\r\n", 401},
  };
  for (const Fall& f : faelle) {
    const std::string antwort = Get(port_, "/api/werte", f.kopf);
    EXPECT_EQ(Status(antwort), f.status) << f.kopf;
    // A refusal may give away neither the plant's data nor the token that was expected.
    if (f.status == 401) {
      EXPECT_EQ(antwort.find("1LAA10CL001"), std::string::npos) << f.kopf;
      EXPECT_EQ(antwort.find("geheim"), std::string::npos) << f.kopf;
    }
  }
  // The live stream is closed without the token too.
  EXPECT_EQ(Status(Get(port_, "/ereignisse?bild=1")), 401);

  const std::string falsch = Get(port_, "/anmelden?token=falsch");
  EXPECT_EQ(Status(falsch), 401);
  // A failed sign-in must not set a cookie, or the browser would go on sending a wrong one.
  EXPECT_EQ(falsch.find("Set-Cookie"), std::string::npos);
  const std::string richtig = Get(port_, "/anmelden?token=geheim");
  EXPECT_EQ(Status(richtig), 302);
  const size_t c = richtig.find("Set-Cookie: ");
  ASSERT_NE(c, std::string::npos) << richtig;
  // "Set-Cookie: " is 12 characters long, so the cut starts behind it and runs up to the first
  // semicolon, where the attributes begin. What remains is name=value, ready to be sent back in a
  // Cookie header.
  const std::string cookie = richtig.substr(c + 12, richtig.find(';', c) - c - 12);
  EXPECT_EQ(cookie, std::string(kTokenCookie) + "=" + HexKodieren("geheim"));
  EXPECT_NE(richtig.find("HttpOnly"), std::string::npos);
  // The cookie alone is enough here; no Authorization header goes with it.
  EXPECT_EQ(Status(Get(port_, "/api/werte", "Cookie: " + cookie + "\r\n")), 200);
}

// A local address that is not on the loopback interface, or "".
std::string AndereEigeneAdresse() {
  ifaddrs* liste = nullptr;
  // On failure there is no list to free, so leaving early loses nothing.
  if (getifaddrs(&liste) != 0) return "";
  std::string gefunden;
  for (ifaddrs* i = liste; i && gefunden.empty(); i = i->ifa_next) {
    // Interfaces without an address have a null ifa_addr, which must be tested before the family
    // is read. Only IPv4 counts, because the cast below assumes sockaddr_in.
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    char t[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr, t, sizeof t);
    if (!IstLoopback(t)) gefunden = t;
  }
  // The loop stops at the first hit through its condition and not by a return, so the list is
  // freed on this one path in either case. The address has been copied into gefunden by then.
  freeifaddrs(liste);
  return gefunden;
}

TEST_F(WebServer, WithoutATokenOnlyLoopbackClientsAreServed) {
  const std::string andere = AndereEigeneAdresse();
  // The skip comes before Starten, so no view is running when TearDown is reached.
  if (andere.empty()) GTEST_SKIP() << "no address beside loopback";
  // The view listens on all addresses here. A connection to the machine's own outer address also
  // comes from that address, so the server sees a client that is not loopback although both ends
  // are on one machine.
  Starten("", "0.0.0.0");
  EXPECT_EQ(Status(Get(port_, "/api/werte")), 200);
  const std::string antwort = Get(port_, "/api/werte", "", andere);
  EXPECT_EQ(Status(antwort), 403) << andere;
  EXPECT_EQ(antwort.find("1LAA10CL001"), std::string::npos);
}

TEST_F(WebServer, TheLiveStreamSendsTheFullStateThenOnlyChanges) {
  Starten();
  // The times 5000 and 6000 differ so that Zyklus can tell the two snapshots apart, and they come
  // back as zeit_ms in the events.
  Zyklus(Aufnahme({{0, 1000, kGut}, {1, 0, MELDUNGAUS}, {2, 1, kGut}}, 5000));
  {
    // The block ends this stream before the second one is opened, so that one counts as a viewer
    // coming back.
    Ereignisstrom strom(port_, "/ereignisse?bild=1");
    // The first event must be taken before the next cycle, otherwise the full state and the change
    // could not be told apart.
    const std::string voll = strom.Naechstes("felder");
    EXPECT_NE(voll.find("\"zeit_ms\":5000"), std::string::npos) << voll;
    for (const char* feld : {"[0,\"  1000\",", "[1,\"Aus\",", "[2,\"  1.00\","})
      EXPECT_NE(voll.find(feld), std::string::npos) << voll;

    // Channel 2 changes into its upper warning band; nothing else does.
    Zyklus(Aufnahme({{0, 1000, 0}, {1, 0, MELDUNGAUS}, {2, 1500, UEBEROPG | NICHTGUT | GEAENDERT}},
                    6000));
    const std::string neu = strom.Naechstes("felder");
    // FarbeOPG is 14, in the picture's own palette (14, 28, 42).
    EXPECT_EQ(neu, "{\"zeit_ms\":6000,\"felder\":[[2,\"1500.00\",\"#0e1c2a\"]]}");
  }
  // A viewer that comes back gets everything again.
  Ereignisstrom wieder(port_, "/ereignisse?bild=1");
  // Channel 0 has not changed since the first snapshot. Finding it here shows that a new stream
  // starts from the full state and not from the last change.
  const std::string voll = wieder.Naechstes("felder");
  EXPECT_NE(voll.find("[0,\"  1000\","), std::string::npos) << voll;
  EXPECT_NE(voll.find("[2,\"1500.00\","), std::string::npos) << voll;
}

TEST_F(WebServer, TheMessagesAndAlarmsPagesAreLiveToo) {
  Starten();
  // This snapshot has no alarm list, which the alarm page reports as alarm handling being off.
  // That is different from an empty list, which would mean that there are no alarms.
  Zyklus(Aufnahme({{1, 0, MELDUNGAUS}}, 1000));
  Ereignisstrom meldungen(port_, "/ereignisse?seite=meldungen");
  Ereignisstrom alarme(port_, "/ereignisse?seite=alarme");
  // Both first tables are read before the second cycle, so the next event on each stream is the
  // one caused by it.
  EXPECT_NE(meldungen.Naechstes("tabelle").find("Aus"), std::string::npos);
  EXPECT_NE(alarme.Naechstes("tabelle").find("Alarmbehandlung ist aus"), std::string::npos);

  auto liste = std::make_shared<AlarmListe>();
  liste->push_back({0, AlarmPrioritaet::Hoch, AlarmZustand::Unquittiert, false, 2000, 1700});
  Momentaufnahme m = Aufnahme({{1, 1, MELDUNGEIN}}, 2000);
  // The list has to be attached before Zyklus, which copies the snapshot as it is at that moment.
  m.alarmliste = liste;
  Zyklus(m);
  const std::string tabelle = meldungen.Naechstes("tabelle");
  EXPECT_NE(tabelle.find("Ein"), std::string::npos) << tabelle;
  // One cycle has to reach both streams: the message went from Aus to Ein, and the alarm list
  // appeared.
  const std::string a = alarme.Naechstes("tabelle");
  EXPECT_NE(a.find("hoch unquittiert"), std::string::npos) << a;
  EXPECT_NE(a.find("1LAA10CL001"), std::string::npos) << a;
  EXPECT_NE(a.find("1700.00 mm"), std::string::npos) << a;
}

TEST_F(WebServer, NewDisplaySwitchesReloadThePageAndChangeTheTexts) {
  Starten();
  Zyklus(Aufnahme({{2, 1, kGut}}, 1000));
  Ereignisstrom strom(port_, "/ereignisse?bild=1");
  ASSERT_NE(strom.Naechstes("felder").find("[2,\"  1.00\","), std::string::npos);
  // The switches are read on the cycle's side when it hands over a snapshot.
  MnuMarker(MARKE_EINHEIT, MNU_SETZEN);
  // Value and status bring nothing new: 1 stays 1. Only the unit switch differs, so the "neu"
  // event can come from nothing else. The cycle is needed all the same, since setting the switch
  // alone does not reach the view.
  Zyklus(Aufnahme({{2, 1, 0}}, 2000));
  EXPECT_EQ(strom.Naechstes("neu"), "1");
  EXPECT_NE(Get(port_, "/bild/1").find(">  1.00 bar</text>"), std::string::npos);
}

TEST_F(WebServer, RefusedRequestsAreLoggedAtMostOnceAMinute) {
  // Threads of the view leave notes instead of writing to the log themselves, and this call writes
  // them out. It is therefore repeated before each look at the log.
  ThreadNotizenSchreiben();  // what views of earlier tests left, before the file is open
  FehlerFileOeffnen();
  Starten();
  for (int i = 0; i < 3; ++i) Get(port_, "/gibt/es/nicht");
  // The view's thread reports on its next beat (every second).
  std::this_thread::sleep_for(1500ms);
  ThreadNotizenSchreiben();
  // These two fall into the same minute as the first report. They are held back and must still be
  // counted when the view ends.
  for (int i = 0; i < 2; ++i) Get(port_, "/gibt/es/nicht");
  std::this_thread::sleep_for(1500ms);
  ThreadNotizenSchreiben();
  std::string log = FehlerFileLesen();
  // Exactly one line for 3 + 2 requests: the first three are reported on the next beat, the other
  // two wait.
  EXPECT_EQ(testhilfe::Anzahl(log, "Anfragen abgewiesen"), 1) << log;
  EXPECT_NE(log.find("Web-Ansicht: 3 Anfragen abgewiesen"), std::string::npos) << log;
  // The end reports what is left at once.
  FehlerFileOeffnen();
  // Ending does not wait for the minute to pass, so the remaining two appear at once and none is
  // lost.
  ansicht_->Beenden(1s);
  ThreadNotizenSchreiben();
  log = FehlerFileLesen();
  EXPECT_NE(log.find("Web-Ansicht: 2 Anfragen abgewiesen"), std::string::npos) << log;
}

TEST_F(WebServer, ViewersBeyondTheLimitAreTurnedAwayAndTheEndClosesTheStreams) {
  Starten("", "127.0.0.1", 2);
  Ereignisstrom a(port_, "/ereignisse?bild=1"), b(port_, "/ereignisse?bild=1");
  // Waiting for an event on both streams makes sure that both are counted as viewers before the
  // third one asks. Without it the third could be let in first.
  ASSERT_FALSE(a.Naechstes("felder").empty());
  ASSERT_FALSE(b.Naechstes("felder").empty());
  EXPECT_EQ(Status(Get(port_, "/ereignisse?bild=1")), 503);
  EXPECT_EQ(ansicht_->ZuschauerAnzahl(), 2);

  // Both streams are still open here, so ending must close them itself and not wait for the
  // viewers to leave. It is given 1 s, and the bound of 3 s leaves room for a slow machine.
  const auto start = std::chrono::steady_clock::now();
  ansicht_->Beenden(1s);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  EXPECT_TRUE(a.Geschlossen(2000));
  EXPECT_TRUE(b.Geschlossen(2000));
}

TEST_F(WebServer, WithACertificateTheViewSpeaksOnlyTls) {
  // The key and a self-signed certificate are made in the test directory with the openssl command,
  // which must therefore be installed. Its output is discarded, so the return code is the only
  // sign of a failure.
  const std::string befehl =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost -keyout " +
      dir_.Datei("key.pem") + " -out " + dir_.Datei("cert.pem") + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(befehl.c_str()), 0);
  Starten("geheim", "127.0.0.1", 10, 10, "", dir_.Datei("cert.pem"), dir_.Datei("key.pem"));
  httplib::SSLClient c("127.0.0.1", port_);
  // The certificate is signed by itself and names localhost, while the client connects to
  // 127.0.0.1. Checking it would fail, and the test is only about the connection being encrypted.
  c.enable_server_certificate_verification(false);
  c.set_connection_timeout(5);
  c.set_read_timeout(5);
  auto ohne = c.Get("/api/werte");
  // The result is empty if no answer came at all, for example after a failed handshake. It has to
  // be tested before it is dereferenced.
  ASSERT_TRUE(ohne);
  EXPECT_EQ(ohne->status, 401);
  auto mit = c.Get("/api/werte", {{"Authorization", "Bearer geheim"}});
  ASSERT_TRUE(mit);
  EXPECT_EQ(mit->status, 200);
  EXPECT_NE(mit->body.find("1LAA10CL001"), std::string::npos);
  // The cookie of the sign-in is only sent over TLS.
  auto anmelden = c.Get("/anmelden?token=geheim");
  ASSERT_TRUE(anmelden);
  // The attribute is looked for only in this test, since over plain HTTP a browser would not send
  // such a cookie back.
  EXPECT_NE(anmelden->get_header_value("Set-Cookie").find("; Secure"), std::string::npos);
  // Plain HTTP gets no page.
  EXPECT_EQ(Status(Get(port_, "/api/werte", "Authorization: Bearer geheim\r\n")), 0);
}

TEST_F(WebServer, ACertificateThatCannotBeReadKeepsTheViewOff) {
  // Starten cannot be used here because it asserts that opening succeeds. Neither file exists, and
  // the failure must come back as false with a reason in fehler.
  WebEinstellungen e;
  e.an = true;
  e.host = "127.0.0.1";
  e.zertifikat = dir_.Datei("fehlt.pem");
  e.schluessel = dir_.Datei("fehlt.key");
  WebAnsicht a(e);
  std::string fehler;
  EXPECT_FALSE(a.Oeffnen(&fehler));
  EXPECT_FALSE(fehler.empty());
}

TEST_F(WebServer, TheTrendAndTheExportReadTheHistory) {
  // Ten cycles of channel 0, a second apart, ending a minute ago.
  const int64_t jetzt = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
  {
    // The block closes the writer before the view opens the same file, so all ten rows are written
    // by then.
    HistorieEinstellungen h;
    h.datei = dir_.Datei("Historie.db");
    testhilfe::DirekterSchreiber schreiber(h);
    // The rows run from 70 s to 61 s before now with the values 500 to 509. All lie within the
    // last five minutes and none within the last one, by a margin of 1 s that only grows while the
    // test runs.
    for (int i = 0; i < 10; ++i)
      schreiber.Verarbeiten(Aufnahme({{0, 500.0f + static_cast<float>(i), kGut}},
                                     jetzt - 70000 + i * 1000, static_cast<uint64_t>(i + 1)));
    schreiber.Abschluss();
  }
  Starten("", "127.0.0.1", 10, 10, dir_.Datei("Historie.db"));

  // The address gives the range relative to the present: from five minutes ago until now. Later
  // requests leave out bis and still reach up to now.
  const std::string csv = Get(port_, "/api/historie?kks=1LAA10CL001&von=-5m&bis=jetzt");
  ASSERT_EQ(Status(csv), 200) << csv;
  EXPECT_NE(csv.find("text/csv"), std::string::npos);
  EXPECT_NE(csv.find("time,kks,value,status"), std::string::npos) << csv;
  EXPECT_EQ(testhilfe::Anzahl(csv, ",1LAA10CL001,"), 10) << csv;
  EXPECT_NE(csv.find(",1LAA10CL001,509,"), std::string::npos) << csv;
  // The window is kept to: the last minute holds none of them.
  EXPECT_EQ(testhilfe::Anzahl(Get(port_, "/api/historie?kks=1LAA10CL001&von=-1m"), ",1LAA10CL001,"),
            0);
  const std::string json = Get(port_, "/api/historie?kks=1LAA10CL001&von=-5m&format=json");
  EXPECT_NE(json.find("application/json"), std::string::npos);
  EXPECT_NE(json.find("\"1LAA10CL001\""), std::string::npos) << json;

  const std::string trend = Get(port_, "/trend?kks=1LAA10CL001&von=-5m&bis=jetzt");
  ASSERT_EQ(Status(trend), 200);
  EXPECT_NE(trend.find("<svg id=\"trend\""), std::string::npos);
  EXPECT_GT(testhilfe::Anzahl(trend, "<line "), 9);
  EXPECT_NE(trend.find("Niveau"), std::string::npos);

  struct Fall {
    const char* pfad;
    int status;
  };
  const Fall falsch[] = {
      {"/api/historie?von=-5m", 400},                      // no code
      {"/api/historie?kks=1LAA10CL001&von=gestern", 400},  // no time
      {"/trend?kks=1LAA10CL001&von=jetzt&bis=-1h", 400},   // the wrong way round
      {"/trend?kks=A,B,C,D,E,F,G,H,I", 400},               // too many
      {"/trend?kks=12345678901234567890", 400},            // too long
      {"/trend?kks=%27%3BDROP%20TABLE%20x%3B--", 200},     // just a code
  };
  for (const Fall& f : falsch) EXPECT_EQ(Status(Get(port_, f.pfad)), f.status) << f.pfad;
  // The same ten rows are still there, so the SQL text in the row above was not carried out.
  EXPECT_EQ(testhilfe::Anzahl(Get(port_, "/api/historie?kks=1LAA10CL001&von=-5m"), ",1LAA10CL001,"),
            10);
}

}  // namespace
}  // namespace kalmo
