/*
 * Publishes the state of the running cycle to browsers and pushes changes to open pages. The cycle
 * thread compares the frame and the shown picture with its own copies, puts differences into
 * stand_ and queues the snapshot; the output thread then takes the queued values into stand_. HTTP
 * threads answer from a WebSicht drawn from stand_, and live viewers wait there for a newer
 * version. Oeffnen must succeed before the view is registered for snapshots. Closing ends the
 * output thread first, then the waiting viewers, then the listener.
 */
#include "outputs/web/web_view.h"

#include <httplib.h>

#include <cstring>

#include "logging/error_file.h"
#include "logging/thread_notes.h"
#include "model/menu_marks.h"
#include "model/settings.h"
#include "model/status_bits.h"
#include "outputs/historian/history_query.h"
#include "outputs/web/trend_page.h"
#include "outputs/web/web_access.h"
#include "outputs/web/web_pages.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/menu/menu_toolkit.h"
#include "platform/os/cp437.h"

namespace kalmo {
namespace {

constexpr const char* kModul = "KALWEB";
constexpr auto kMeldeAbstand = std::chrono::minutes(1);
// A live viewer hears at least this often from the server (a comment line),
// so a viewer that has gone is noticed.
constexpr auto kLebenszeichen = std::chrono::seconds(15);
// Threads beyond the live viewers, for the pages.
constexpr size_t kSeitenThreads = 8;
// No GET needs a body; other methods are refused before a body is read.
constexpr size_t kHoechsterInhalt = 1024;

// Pairs a menu mark with the label shown for it. The order of kQuellen is the order of the labels
// when several marks are set.
struct Quelle {
  uint16_t marke;
  const char* name;
};
constexpr Quelle kQuellen[] = {
    {MARKE_SIMULATION, "Simulation"},
    {MARKE_PIEZO, "Piezograph"},
    {MARKE_CONRAD, "Conrad 8*10 Bit"},
    {MARKE_WERTE_FILE, "Werte File"},
    {MARKE_PROGRAMM, "Programm [Sim.exe]"},
    {MARKE_SIMATIC, "Simatic S5"},
    {MARKE_ANDERE, "Andere"},
};

bool Marke(uint16_t id) {
  return MnuMarker(id, MNU_LESEN) != 0;
}

// The text must be in code page 437, because it is converted here; a text that is already UTF-8
// would be converted twice.
void Html(httplib::Response& res, const std::string& cp437, int status = 200) {
  res.status = status;
  res.set_content(platform::Cp437ZuUtf8(cp437), "text/html; charset=utf-8");
}

// Keeps the message table from being sent again when only channels of other types changed.
// Channels without a Kuerzel entry are skipped.
bool MeldungGeaendert(const std::bitset<MAX_KANAELE>& kanaele) {
  for (int k = 0; k < MAX_KANAELE; ++k)
    if (kanaele.test(static_cast<size_t>(k)) && Kuerzel[k] && Kuerzel[k]->Typ == TYP_MELDUNG)
      return true;
  return false;
}

// Builds one Server-Sent Event: Ereignis("neu", "1") gives the lines "event: neu" and "data: 1"
// and the blank line that ends the event. daten must not contain a line break, which would end the
// data field early; tables therefore pass through JsonText first.
std::string Ereignis(const char* art, const std::string& daten) {
  return std::string("event: ") + art + "\ndata: " + daten + "\n\n";
}

}  // namespace

// One live viewer: what it watches and the version it has.
struct WebAnsicht::Zuschauer {
  std::string seite;  // "bild", "meldungen", "alarme"
  // Index into the bilder of a WebSicht; stays -1 for the messages and the alarms.
  int bild = -1;
  // The version up to which this viewer has been served; the next differences are counted from
  // here.
  uint64_t gesehen = 0;
  bool erstes = true;
};

// Fills stand_ completely before a server exists, so the first request already finds frame,
// pictures and values. The pictures are forced with immer, since one with an empty name and no Koo
// record would equal the empty copies and be left out.
WebAnsicht::WebAnsicht(const WebEinstellungen& e)
    : AusgabeMitThread("Web-Ansicht", kModul, 64, std::chrono::seconds(1)),
      einstellungen_(e),
      koo_(MAX_FILES),
      namen_(MAX_FILES) {
  RahmenVomZyklus();
  for (int n = 0; n < MAX_FILES; ++n) BildVomZyklus(n, true);
  stand_.Aufnehmen(AktuellerStand(KEIN_BILD));
}

// Has to close here, while the members still exist: the listener and the page handlers use stand_,
// bilder_ and server_ through this.
WebAnsicht::~WebAnsicht() {
  Schliessen(std::chrono::milliseconds(1000));
}

void WebAnsicht::RahmenVomZyklus() {
  WebRahmen r;
  r.marken.kanaele = Marke(MARKE_KANAELE);
  r.marken.einheit = Marke(MARKE_EINHEIT);
  r.marken.name = Marke(MARKE_NAME);
  r.marken.text = Marke(MARKE_TEXT);
  // maxbreite() is the highest coordinate, not a count: 639 means 640 pixels. The height follows
  // the same rule.
  r.schirm_breite = maxbreite() + 1;
  r.schirm_hoehe = maxhoehe() + 1;
  for (const Quelle& q : kQuellen) {
    if (!Marke(q.marke)) continue;
    if (!r.quelle.empty()) r.quelle += ", ";
    r.quelle += q.name;
  }
  r.zykluszeit_ms = kalmo_delay;
  // Called for each snapshot, so an unchanged frame stops here and stand_ is left alone.
  if (r == rahmen_) return;
  rahmen_ = r;
  stand_.RahmenSetzen(r);
}

// Hands picture n to stand_ when its name or Koo record differs from the last copy, or regardless
// of that with immer. An empty File slot is skipped.
void WebAnsicht::BildVomZyklus(int n, bool immer) {
  const FileSatz* f = File[n];
  const KooSatz* koo = Koo[n];
  if (!f) return;
  auto& alt = koo_[static_cast<size_t>(n)];
  // Two missing Koo records count as equal, a record on one side only as a change; otherwise the
  // bytes decide.
  const bool gleich = namen_[static_cast<size_t>(n)] == f->Name &&
                      (koo ? alt && std::memcmp(alt.get(), koo, sizeof(KooSatz)) == 0 : !alt);
  if (gleich && !immer) return;
  // A new copy replaces the old one instead of overwriting it, because the old one is shared with
  // the WebBild handed out earlier and page threads may still be reading it.
  alt = koo ? std::make_shared<const KooSatz>(*koo) : nullptr;
  namen_[static_cast<size_t>(n)] = f->Name;
  WebBild b;
  b.name = f->Name;
  b.prozess = f->Prozess;
  b.taste = f->Taste;
  b.koo = alt;
  stand_.BildSetzen(n, std::move(b));
}

// Frame and picture go to stand_ before the snapshot is queued, so values are not published ahead
// of the layout they belong to. Only the picture being shown is compared; the others keep what was
// handed over last.
void WebAnsicht::Uebernehmen(const MomentaufnahmeZeiger& m) {
  RahmenVomZyklus();
  if (m && m->bild < MAX_FILES) BildVomZyklus(m->bild, false);
  AusgabeMitThread::Uebernehmen(m);
}

void WebAnsicht::Verarbeiten(const Momentaufnahme& m) {
  stand_.Aufnehmen(m);
}

// Logs only what was added since the last report: with 12 counted and 5 reported it writes 7. The
// first report goes out at once, later ones at most once per kMeldeAbstand, and sofort skips that
// wait at the end.
void WebAnsicht::AbweisungMelden(bool sofort) {
  const uint64_t neu = abgewiesen_.load() - abgewiesen_gemeldet_;
  if (neu == 0) return;
  const auto jetzt = std::chrono::steady_clock::now();
  if (!sofort && letzte_meldung_.time_since_epoch().count() != 0 &&
      jetzt - letzte_meldung_ < kMeldeAbstand)
    return;
  ThreadNotiz(kModul, __LINE__, "Web-Ansicht: %llu Anfragen abgewiesen\n",
              static_cast<unsigned long long>(neu));
  // Adds neu instead of reading the counter again, so refusals that arrived during the logging are
  // kept for the next report.
  abgewiesen_gemeldet_ += neu;
  letzte_meldung_ = jetzt;
}

void WebAnsicht::Takt() {
  AbweisungMelden(false);
}

// Binding happens on the calling thread, before any thread is started, so a bad certificate or an
// occupied address comes back as false with a reason. Routes are set up before the listener can
// accept a request.
bool WebAnsicht::Oeffnen(std::string* fehler) {
  const WebEinstellungen& e = einstellungen_;
  if (!e.zertifikat.empty()) {
    auto s = std::make_unique<httplib::SSLServer>(e.zertifikat.c_str(), e.schluessel.c_str());
    if (!s->is_valid()) {
      *fehler = "Zertifikat oder Schlüssel nicht lesbar";
      return false;
    }
    server_ = std::move(s);
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  // A live viewer holds one pool thread as long as it is connected. With 10 viewers allowed the
  // pool has 18 threads, and 8 remain for the pages.
  const size_t threads = static_cast<size_t>(e.zuschauer) + kSeitenThreads;
  server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server_->set_read_timeout(e.zeitlimit_s, 0);
  server_->set_write_timeout(e.zeitlimit_s, 0);
  // A kept-open connection also occupies a pool thread, so an idle one is dropped after two
  // seconds.
  server_->set_keep_alive_timeout(2);
  server_->set_keep_alive_max_count(100);
  // Idle connections look for the end four times a second, not a hundred.
  server_->set_idle_interval(0, 250000);
  server_->set_payload_max_length(kHoechsterInhalt);
  // The policy admits scripts and styles only when they are written into the page itself; a
  // separate script or style file would be blocked, even from this server. Images and the event
  // stream fall under 'self'.
  server_->set_default_headers({
      {"Cache-Control", "no-store"},
      {"X-Content-Type-Options", "nosniff"},
      {"Content-Security-Policy",
       "default-src 'self'; script-src 'unsafe-inline'; style-src 'unsafe-inline'"},
  });
  RoutenEinrichten();
  // Port 0 lets the system choose a free port. Both branches leave port_ at 0 on failure, which is
  // what the test below relies on.
  if (e.port == 0) {
    port_ = server_->bind_to_any_port(e.host);
    if (port_ < 0) port_ = 0;
  } else if (server_->bind_to_port(e.host, e.port)) {
    port_ = e.port;
  }
  if (port_ == 0) {
    *fehler = "die Adresse ist nicht verfügbar";
    return false;
  }
  // listen_after_bind blocks until stop() is called, hence the thread of its own.
  lauscher_ = std::thread([this] { server_->listen_after_bind(); });
  Starten();
  return true;
}

void WebAnsicht::Beenden(std::chrono::milliseconds frist) {
  Schliessen(frist);
}

// The order matters. stand_ is ended before the server because viewers sit in NaechstesEreignis on
// pool threads, and the listener returns only after those threads have finished. The last refusals
// are logged once no more can come in. server_ and lauscher_ are tested because Oeffnen may have
// failed or never run.
void WebAnsicht::Schliessen(std::chrono::milliseconds frist) {
  AusgabeMitThread::Beenden(frist);
  stand_.Beenden();
  if (server_) server_->stop();
  if (lauscher_.joinable()) lauscher_.join();
  AbweisungMelden(true);
}

void WebAnsicht::RoutenEinrichten() {
  httplib::Server& s = *server_;
  // Runs ahead of every route, so a route added below is covered without a check of its own.
  s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    using R = httplib::Server::HandlerResponse;
    if (req.method != "GET" && req.method != "HEAD") {
      res.set_header("Allow", "GET, HEAD");
      Html(res, HinweisSeite("Nicht erlaubt", "Die Ansicht kann nur gelesen werden."), 405);
      return R::Handled;
    }
    // The sign-in checks the token it is given itself.
    if (req.path == "/anmelden" && !einstellungen_.token.empty()) return R::Unhandled;
    switch (ZugangPruefen(einstellungen_.token, req.remote_addr,
                          req.get_header_value("Authorization"), req.get_header_value("Cookie"))) {
      case Zugang::Erlaubt:
        return R::Unhandled;
      case Zugang::OhneToken:
        res.set_header("WWW-Authenticate", "Bearer realm=\"Kalmo\"");
        Html(res, HinweisSeite("Anmeldung nötig", "Der Zugang braucht das Token."), 401);
        return R::Handled;
      case Zugang::NurLoopback:
        break;
    }
    // Reached by NurLoopback; a Zugang value without a case of its own would also end in this
    // refusal.
    Html(res, HinweisSeite("Kein Zugang", "Ohne Token nur vom eigenen Rechner."), 403);
    return R::Handled;
  });
  using MitAntwort = httplib::Server::HandlerWithResponse;
  s.set_error_handler(MitAntwort([](const httplib::Request&, httplib::Response& res) {
    using R = httplib::Server::HandlerResponse;
    // A handler that wrote its own page keeps it; one that only set a status, such as 404, gets
    // the general page.
    if (!res.body.empty()) return R::Unhandled;
    Html(res,
         HinweisSeite(
             "Fehler " + std::to_string(res.status),
             res.status == 404 ? "Diese Seite gibt es nicht." : "Die Anfrage wurde abgewiesen."),
         res.status);
    return R::Handled;
  }));
  // Every answer with an error status counts, including those the library
  // gives to requests it cannot parse or that are too large.
  s.set_logger([this](const httplib::Request&, const httplib::Response& res) {
    // Only the 4xx range counts, so the 503 for too many viewers or a closed history does not. The
    // counter is atomic because the logger runs on several pool threads.
    if (res.status >= 400 && res.status < 500) ++abgewiesen_;
  });

  s.Get("/", [this](const httplib::Request&, httplib::Response& res) {
    Html(res, UebersichtSeite(stand_.Sicht()));
  });
  s.Get(R"(/bild/(\d{1,3})\.png)", [this](const httplib::Request& req, httplib::Response& res) {
    // One Sicht serves the whole request, so the index and the list it points into belong
    // together.
    const WebSicht sicht = stand_.Sicht();
    const int i = BildIndex(sicht, req.matches[1]);
    BildAnsichtZeiger b =
        i < 0 ? nullptr
              : bilder_.Holen(sicht.bilder[static_cast<size_t>(i)].name, sicht.rahmen.schirm_breite,
                              sicht.rahmen.schirm_hoehe);
    if (!b) {
      res.status = 404;
      return;
    }
    res.set_content(reinterpret_cast<const char*>(b->png.data()), b->png.size(), "image/png");
  });
  s.Get(R"(/bild/(\d{1,3}))", [this](const httplib::Request& req, httplib::Response& res) {
    const WebSicht sicht = stand_.Sicht();
    const int i = BildIndex(sicht, req.matches[1]);
    if (i < 0) {
      res.status = 404;
      return;
    }
    BildAnsichtZeiger b = bilder_.Holen(sicht.bilder[static_cast<size_t>(i)].name,
                                        sicht.rahmen.schirm_breite, sicht.rahmen.schirm_hoehe);
    // The page is built even when there is no image and b is null; only the .png route answers 404
    // then.
    Html(res, BildSeite(sicht, i, b.get()));
  });
  // Browsers ask for it on their own; an empty answer is no bad request.
  s.Get("/favicon.ico", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
  s.Get("/meldungen", [this](const httplib::Request&, httplib::Response& res) {
    Html(res, MeldungenSeite(stand_.Sicht()));
  });
  s.Get("/alarme", [this](const httplib::Request&, httplib::Response& res) {
    Html(res, AlarmeSeite(stand_.Sicht()));
  });
  s.Get("/api/werte", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content(platform::Cp437ZuUtf8(WerteJson(stand_.Sicht())),
                    "application/json; charset=utf-8");
  });
  s.Get("/trend",
        [this](const httplib::Request& req, httplib::Response& res) { Historie(req, res, false); });
  s.Get("/api/historie",
        [this](const httplib::Request& req, httplib::Response& res) { Historie(req, res, true); });
  s.Get("/anmelden", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string& token = einstellungen_.token;
    if (token.empty()) {
      res.set_redirect("/");
      return;
    }
    if (!TokenGleich(token, req.get_param_value("token"))) {
      Html(res, HinweisSeite("Anmeldung nötig", "Das Token stimmt nicht."), 401);
      return;
    }
    // The token is written in hex so that blanks or semicolons in it cannot break the cookie line:
    // "a 1" becomes 612031.
    std::string cookie = std::string(kTokenCookie) + "=" + HexKodieren(token) +
                         "; Path=/; HttpOnly; SameSite=Strict";
    // Browsers do not send a Secure cookie over plain HTTP, so the attribute is added only when a
    // certificate is set.
    if (!einstellungen_.zertifikat.empty()) cookie += "; Secure";
    res.set_header("Set-Cookie", cookie);
    res.set_redirect("/");
  });
  s.Get("/ereignisse", [this](const httplib::Request& req, httplib::Response& res) {
    auto z = std::make_shared<Zuschauer>();
    if (req.has_param("bild")) {
      z->seite = "bild";
      z->bild = BildIndex(stand_.Sicht(), req.get_param_value("bild"));
      if (z->bild < 0) {
        res.status = 404;
        return;
      }
    } else {
      z->seite = req.get_param_value("seite");
      if (z->seite != "meldungen" && z->seite != "alarme") {
        res.status = 404;
        return;
      }
    }
    // Counting first and comparing afterwards keeps two simultaneous requests from both taking the
    // last place. With 3 allowed, the fourth raises the count to 4, takes it back and gets 503.
    if (++zuschauer_ > einstellungen_.zuschauer) {
      --zuschauer_;
      Html(res, HinweisSeite("Belegt", "Zu viele Zuschauer."), 503);
      return;
    }
    res.set_chunked_content_provider(
        "text/event-stream",
        [this, z](size_t, httplib::DataSink& sink) {
          // The library calls this again and again until it returns false or done() is called. An
          // empty event writes nothing and leads to the next wait; a failed write means the viewer
          // has gone and ends the stream. The release function below then gives the place back.
          const std::string e = NaechstesEreignis(*z);
          if (stand_.Beendet()) {
            sink.done();
            return true;
          }
          return e.empty() || sink.write(e.data(), e.size());
        },
        [this](bool) { --zuschauer_; });
  });
}

// The first call sends everything at once; later calls wait until the version moves past gesehen.
// A wait that ends without a new version yields a bare SSE comment line as the sign of life.
std::string WebAnsicht::NaechstesEreignis(Zuschauer& z) {
  if (!z.erstes) {
    const uint64_t v = stand_.Warten(z.gesehen, kLebenszeichen);
    if (stand_.Beendet()) return "";
    if (v == z.gesehen) return ": \n\n";
  }
  // Taken after the wait and possibly newer than v, so differences and gesehen use sicht.version;
  // otherwise a change in between could be sent twice.
  const WebSicht sicht = stand_.Sicht();
  WebAenderung a;
  if (z.erstes) {
    a.alles = true;
  } else {
    a = stand_.AenderungenSeit(z.gesehen, sicht.version);
    // After a layout change single field values no longer fit the page, so the viewer gets only
    // "neu".
    if (a.layout) {
      z.gesehen = sicht.version;
      return Ereignis("neu", "1");
    }
  }
  // Viewers of the same page at the same version share one built event. Picture 2 gives "bild2*"
  // for the full content and "bild2:17" for the changes since version 17.
  const std::string schluessel =
      z.seite + std::to_string(z.bild) + (a.alles ? "*" : ":" + std::to_string(z.gesehen));
  // Moved forward before the cache is asked, because a hit returns right away.
  z.erstes = false;
  z.gesehen = sicht.version;
  std::string e = stand_.Zwischengespeichert(schluessel, sicht.version);
  if (!e.empty()) return e == "-" ? "" : e;
  if (z.seite == "bild") {
    BildAnsichtZeiger b = bilder_.Holen(sicht.bilder[static_cast<size_t>(z.bild)].name,
                                        sicht.rahmen.schirm_breite, sicht.rahmen.schirm_hoehe);
    // A null channel set asks for all fields; otherwise only the changed channels are written, and
    // "[]" means that none of them is on this picture.
    const std::string felder =
        BildFelderJson(sicht, z.bild, b.get(), a.alles ? nullptr : &a.kanaele);
    if (a.alles || felder != "[]")
      e = Ereignis("felder", platform::Cp437ZuUtf8(BildEreignisJson(sicht, felder)));
  } else if (z.seite == "meldungen") {
    if (a.alles || MeldungGeaendert(a.kanaele))
      e = Ereignis("tabelle", JsonText(platform::Cp437ZuUtf8(MeldungenTabelle(sicht))));
  } else if (a.alles || a.alarme) {
    e = Ereignis("tabelle", JsonText(platform::Cp437ZuUtf8(AlarmeTabelle(sicht))));
  }
  // "-" marks an event that has nothing to send.
  stand_.Zwischenspeichern(schluessel, sicht.version, e.empty() ? "-" : e);
  return e;
}

void WebAnsicht::Historie(const httplib::Request& req, httplib::Response& res, bool export_) {
  HistorieAbfrage h(einstellungen_.historie_datei);
  if (!h.Offen()) {
    Html(res, HinweisSeite("Historie", "Historie nicht verfuegbar"), 503);
    return;
  }
  const auto jetzt = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  // The tables and the history hold code page 437; addresses come as UTF-8.
  const std::string kks = platform::Utf8ZuCp437(req.get_param_value("kks"));
  const std::string von = platform::Utf8ZuCp437(req.get_param_value("von"));
  const std::string bis = platform::Utf8ZuCp437(req.get_param_value("bis"));
  HistorieAnfrage a;
  std::string fehler;
  if (!HistorieAnfrageLesen(kks, von, bis, jetzt, &a, &fehler)) {
    Html(res, HinweisSeite("Historie", fehler), 400);
    return;
  }
  if (!export_) {
    Html(res, SeiteMitRahmen("Trend", TrendSeite(h, a, kks, von, bis)));
    return;
  }
  // The trend page accepts a missing kks, the export does not.
  if (a.kks.empty()) {
    Html(res, HinweisSeite("Historie", "kks fehlt"), 400);
    return;
  }
  const bool json = req.get_param_value("format") == "json";
  res.set_content(HistorieExportText(h, a, json),
                  json ? "application/json; charset=utf-8" : "text/csv; charset=utf-8");
}

// The static pointer owns the view for the rest of the run, while AusgabeAnmelden receives only
// the plain pointer. Moving a into it leaves the object's address unchanged. A view that fails to
// open is destroyed here without having been registered.
void WebAnsichtStarten() {
  static std::unique_ptr<WebAnsicht> ansicht;
  // A view of an earlier start in this process was ended with the outputs.
  ansicht.reset();
  const WebEinstellungen e = WebEinstellungenLesen(KalmoIni());
  if (!e.an) return;
  auto a = std::make_unique<WebAnsicht>(e);
  std::string fehler;
  if (!a->Oeffnen(&fehler)) {
    printz(kModul, __LINE__, "Web-Ansicht: %s, sie bleibt aus\n", fehler.c_str());
    return;
  }
  printz(kModul, __LINE__, "Web-Ansicht an Port %d\n", a->Port());
  AusgabeAnmelden(a.get());
  ansicht = std::move(a);
}

}  // namespace kalmo
