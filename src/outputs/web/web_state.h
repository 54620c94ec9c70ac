// The latest state of the plant as the browser view shows it, fed by the
// cycle's snapshots on the view's own thread and read by the server's
// threads. Every change raises the version and wakes the live viewers; each
// version remembers which channels changed, so a viewer sends only those.
#pragma once
#include <array>
#include <bitset>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "model/snapshot.h"
#include "model/tables.h"

namespace kalmo {

// The display switches that shape a field's text.
struct AnzeigeMarken {
  bool kanaele = false, einheit = false, name = false, text = false;
  bool operator==(const AnzeigeMarken&) const = default;
};

// What the cycle thread knows besides the snapshot.
struct WebRahmen {
  AnzeigeMarken marken;
  int schirm_breite = 640, schirm_hoehe = 480;
  std::string quelle;  // the data source in use (CP437)
  int zykluszeit_ms = 0;
  bool operator==(const WebRahmen&) const = default;
};

// One entry of the picture list and its fields.
struct WebBild {
  std::string name, prozess;  // CP437
  int taste = -1;             // -1: no picture
  std::shared_ptr<const KooSatz> koo;
};

// A channel as its fields show it: the value text, and the status whose band
// bits choose the colour (for a measured value the last evaluated band: an
// unchanged value keeps the band it is in).
struct KanalAnzeige {
  std::string text;  // CP437; empty when too long to be drawn
  uint16_t farb_status = 0;
  bool operator==(const KanalAnzeige&) const = default;
};

struct MeldungStand {
  bool ein = false;
  int64_t geaendert_ms = 0;  // 0: no change seen since the start
};

// A consistent copy for one page or one event.
struct WebSicht {
  uint64_t version = 0;
  bool beendet = false;
  WebRahmen rahmen;
  std::vector<WebBild> bilder;  // MAX_FILES entries
  std::array<KanalAnzeige, MAX_KANAELE> anzeige;
  std::array<MeldungStand, MAX_KANAELE> meldungen;
  MomentaufnahmeZeiger letzte;  // null before the first cycle
  int64_t gemessene_zykluszeit_ms = 0;
};

// What changed between two versions.
struct WebAenderung {
  bool alles = false;   // too far behind, or the layout changed: send everything
  bool layout = false;  // switches or fields changed: the page must be built anew
  std::bitset<MAX_KANAELE> kanaele;
  bool alarme = false;
};

// The field colour of a channel of the type, by its colour status.
int FeldFarbe(int typ, uint16_t farb_status, const KooSatz& koo, int eintrag);

class WebStand {
 public:
  WebStand();
  // From the cycle thread (cheap, never waits for a viewer).
  void RahmenSetzen(const WebRahmen& r);
  void BildSetzen(int n, WebBild b);
  // From the view's thread: one snapshot.
  void Aufnehmen(const Momentaufnahme& m);
  // Wakes every viewer; from then on Warten returns at once.
  void Beenden();

  WebSicht Sicht() const;
  uint64_t Version() const;
  // Waits until the version is beyond gesehen, the end, or the time is up;
  // the version then.
  uint64_t Warten(uint64_t gesehen, std::chrono::milliseconds hoechstens) const;
  bool Beendet() const;
  // The changes after version von up to version bis.
  WebAenderung AenderungenSeit(uint64_t von, uint64_t bis) const;

  // A cache for the events many viewers send alike: the text made for a key
  // and the current version, or empty.
  std::string Zwischengespeichert(const std::string& schluessel, uint64_t version) const;
  void Zwischenspeichern(const std::string& schluessel, uint64_t version, std::string text);

 private:
  void NeueVersion(const WebAenderung& a);  // under the lock

  mutable std::mutex sperre_;
  mutable std::condition_variable neu_;
  WebSicht sicht_;
  std::array<bool, MAX_KANAELE> bewertet_{};  // a band was evaluated once
  AlarmListeZeiger alarmliste_;
  bool erste_ = true;
  // The changes of the last versions, oldest first: entry i is version
  // erste_version_ + i.
  std::deque<WebAenderung> verlauf_;
  uint64_t erste_version_ = 1;
  std::vector<std::pair<std::string, std::string>> zwischen_;
  uint64_t zwischen_version_ = 0;
};

}  // namespace kalmo
