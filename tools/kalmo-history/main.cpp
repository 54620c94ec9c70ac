// kalmo-history: reads the history file Kalmo keeps (Historie.db).
//
//   kalmo-history [--db FILE] list
//   kalmo-history [--db FILE] export --kks A,B [--from T] [--to T] [--format csv|json]
//   kalmo-history [--db FILE] events [--kks A,B] [--from T] [--to T] [--format csv|json]
//   kalmo-history [--db FILE] alarms [--from T] [--to T] [--format csv|json]
//   kalmo-history [--db FILE] plot --kks A,B [--from T] [--to T] -o FILE.png
//
// Exit status: 0 done, 1 the file cannot be read or written, 2 a wrong call.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "outputs/historian/history_export.h"
#include "outputs/historian/history_plot.h"
#include "outputs/historian/history_query.h"
#include "outputs/historian/history_times.h"
#include "platform/os/cp437.h"

namespace kalmo {
namespace {

// The defaults named here for --db, --from and --to are typed by hand; they come from the
// initialisers of Aufruf, so change both together.
constexpr const char* kHilfe =
    "kalmo-history: liest die Historie von Kalmo (Historie.db)\n"
    "\n"
    "  kalmo-history [--db DATEI] list\n"
    "      die Kanäle mit KKS, Einheit und Zeitspanne\n"
    "  kalmo-history [--db DATEI] export --kks A,B [--from T] [--to T] [--format csv|json]\n"
    "      die Werte: time,kks,value,status\n"
    "  kalmo-history [--db DATEI] events [--kks A,B] [--from T] [--to T] [--format csv|json]\n"
    "      die Flanken der Meldungen: time,kks,state,text\n"
    "  kalmo-history [--db DATEI] alarms [--from T] [--to T] [--format csv|json]\n"
    "      das Alarmjournal: time,kks,event,priority,value\n"
    "  kalmo-history [--db DATEI] plot --kks A,B [--from T] [--to T] -o DATEI.png\n"
    "      der Trend als PNG\n"
    "\n"
    "  --db      die Datei (Vorgabe: Historie.db im aktuellen Verzeichnis)\n"
    "  --from    Beginn (Vorgabe: vor einer Stunde), --to Ende (Vorgabe: jetzt)\n"
    "            Zeiten: \"2026-12-22 06:00\", \"2026-12-22 06:00:30\", -2h, -30m, -7d,\n"
    "            today/heute, now/jetzt\n"
    "  --help    diese Hilfe\n";

// One parsed command line. Times and format stay as text until Ausfuehren checks them, so the
// defaults "-1h" and "now" pass through the same reader as typed values.
struct Aufruf {
  std::string db = "Historie.db";
  std::string befehl;
  std::vector<std::string> kks;
  std::string von = "-1h", bis = "now";
  std::string format = "csv";
  std::string ausgabe;
};

// Returns the exit status 2 for a wrong call, so that callers can report and leave in one
// statement: return Falsch(...).
int Falsch(const std::string& text) {
  const std::string t = "kalmo-history: " + text + "\n(kalmo-history --help zeigt die Aufrufe)\n";
  std::fputs(platform::Cp437ZuLocale(t).c_str(), stderr);
  return 2;
}

// Splits at commas and drops empty parts: "A,,B," gives A and B, and "," gives an empty list.
// Blanks are kept, so "A, B" yields " B", which does not equal the channel name "B".
std::vector<std::string> Liste(const std::string& s) {
  std::vector<std::string> l;
  std::stringstream ss(s);
  std::string t;
  while (std::getline(ss, t, ','))
    if (!t.empty()) l.push_back(t);
  return l;
}

// Checks the whole call before opening the database, so a wrong call ends with 2 even if the file
// is missing too. The time and format checks apply to every command, including list.
int Ausfuehren(const Aufruf& a) {
  // The clock is read once, so that relative times in --from and --to count from the same instant.
  const int64_t jetzt = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
  int64_t von, bis;
  if (!HistorieZeitLesen(a.von, jetzt, &von)) return Falsch("unbekannte Zeit: " + a.von);
  if (!HistorieZeitLesen(a.bis, jetzt, &bis)) return Falsch("unbekannte Zeit: " + a.bis);
  // Equal times pass: a range of a single instant is allowed.
  if (von > bis) return Falsch("--from liegt nach --to");
  ExportFormat format;
  if (a.format == "csv") {
    format = ExportFormat::Csv;
  } else if (a.format == "json") {
    format = ExportFormat::Json;
  } else {
    return Falsch("unbekanntes Format: " + a.format);
  }
  // Only export and plot insist on channels; events goes on with an empty list.
  if ((a.befehl == "export" || a.befehl == "plot") && a.kks.empty())
    return Falsch(a.befehl + " braucht --kks");
  if (a.befehl == "plot" && a.ausgabe.empty()) return Falsch("plot braucht -o DATEI.png");

  HistorieAbfrage q(a.db);
  if (!q.Offen()) {
    std::fprintf(stderr, "kalmo-history: %s\n", q.Fehler().c_str());
    return 1;
  }
  const std::vector<HistorieKanal> kanaele = q.Kanaele();
  // Answers before the channel check below, and uses neither the time range nor --kks.
  if (a.befehl == "list") {
    std::printf("%-20s %-10s %-29s %-29s %10s  %s\n", "kks", "einheit", "von", "bis", "anzahl",
                "text");
    for (const HistorieKanal& k : kanaele) {
      // A channel without values has no time span to show, so both columns get a dash.
      const std::string v = k.anzahl ? HistorieZeitText(k.von_ms) : "-";
      const std::string b = k.anzahl ? HistorieZeitText(k.bis_ms) : "-";
      std::printf("%-20s %-10s %-29s %-29s %10llu  %s\n", k.kks.c_str(), k.einheit.c_str(),
                  v.c_str(), b.c_str(), static_cast<unsigned long long>(k.anzahl), k.text.c_str());
    }
    return 0;
  }
  // An unknown channel only brings a warning and does not change the exit status. It goes to
  // stderr, so redirected CSV or JSON on stdout is not mixed with messages.
  for (const std::string& k : a.kks) {
    bool bekannt = false;
    for (const HistorieKanal& x : kanaele) bekannt = bekannt || x.kks == k;
    if (!bekannt)
      std::fprintf(stderr, "kalmo-history: der Kanal %s ist nicht in der Historie\n", k.c_str());
  }
  if (a.befehl == "export") {
    WerteExportieren(std::cout, q.Werte(a.kks, von, bis), format);
  } else if (a.befehl == "events") {
    FlankenExportieren(std::cout, q.Flanken(a.kks, von, bis), kanaele, format);
  } else if (a.befehl == "alarms") {
    // The alarm query takes no channel list; a given --kks only reaches the check above.
    AlarmeExportieren(std::cout, q.Alarme(von, bis), format);
  } else {
    // This branch is plot, because Haupt lets through just five commands and the other four are
    // handled above. A new command needs its own branch, or it would end up drawing a picture.
    constexpr int kBreite = 1000, kHoehe = 500;
    TrendDaten d;
    // Passes 2000, twice the picture width of 1000, as a further argument that the export call
    // leaves out.
    d.reihen = q.Werte(a.kks, von, bis, kBreite * 2);
    for (const std::string& k : a.kks) {
      // Each requested channel gets an entry, in the order of the call; one missing from the
      // history keeps just its name.
      HistorieKanal def;
      def.kks = k;
      for (const HistorieKanal& x : kanaele)
        if (x.kks == k) def = x;
      d.kanaele.push_back(def);
    }
    d.von_ms = von;
    d.bis_ms = bis;
    std::string fehler;
    if (!TrendPngSchreiben(a.ausgabe, d, kBreite, kHoehe, &fehler)) {
      std::fprintf(stderr, "kalmo-history: %s: %s\n", a.ausgabe.c_str(), fehler.c_str());
      return 1;
    }
  }
  // Flushing first brings out write errors still hidden in the buffer, such as a full disk, so
  // that they turn into status 1.
  std::cout.flush();
  return std::cout.good() ? 0 : 1;
}

// Reads the arguments from left to right, with options and command in any order. A repeated option
// overwrites its earlier value, --kks included, and --help ends the run at once unless a faulty
// argument came before it.
int Haupt(int argc, char** argv) {
  Aufruf a;
  // Maps each option to the string member it fills, so a further text option needs one entry here
  // and no new branch; -o and --output share a member.
  const std::map<std::string, std::string Aufruf::*> mit_wert = {
      {"--db", &Aufruf::db},         {"--from", &Aufruf::von}, {"--to", &Aufruf::bis},
      {"--format", &Aufruf::format}, {"-o", &Aufruf::ausgabe}, {"--output", &Aufruf::ausgabe}};
  for (int i = 1; i < argc; ++i) {
    const std::string w = argv[i];
    if (w == "--help" || w == "-h") {
      std::fputs(platform::Cp437ZuLocale(kHilfe).c_str(), stdout);
      return 0;
    }
    auto it = mit_wert.find(w);
    if (it != mit_wert.end() || w == "--kks") {
      if (i + 1 >= argc) return Falsch(w + " braucht einen Wert");
      // The next word is taken whatever it looks like, which is why "--from -2h" works although
      // "-2h" starts like an option.
      const std::string v = argv[++i];
      // For --kks the iterator is the end of the map, so this case must be settled before
      // it->second is used.
      if (w == "--kks") {
        a.kks = Liste(v);
      } else {
        a.*(it->second) = v;
      }
    } else if (!w.empty() && w[0] == '-') {
      return Falsch("unbekannte Option: " + w);
    } else if (a.befehl.empty() &&
               (w == "list" || w == "export" || w == "events" || w == "alarms" || w == "plot")) {
      a.befehl = w;
    } else {
      return Falsch("unbekannter Befehl: " + w);
    }
  }
  if (a.befehl.empty()) return Falsch("kein Befehl");
  return Ausfuehren(a);
}

}  // namespace
}  // namespace kalmo

int main(int argc, char** argv) {
  return kalmo::Haupt(argc, argv);
}
