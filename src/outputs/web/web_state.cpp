/*
 * Keeps the view's current state, its version number and a short history of changes under one
 * mutex. Aufnehmen compares each snapshot with the stored display and calls NeueVersion only for
 * visible differences; RahmenSetzen and BildSetzen do so for layout changes. A reader waits in
 * Warten, takes a copy with Sicht and asks AenderungenSeit what to send, while the cache lets
 * readers of the same version share finished texts.
 */
#include "outputs/web/web_state.h"

#include "cycle/value_output.h"
#include "model/status_bits.h"

namespace kalmo {
namespace {
// Versions whose changes are kept; a viewer further behind gets everything.
constexpr size_t kVerlauf = 64;
// Events kept for the current version (one per picture and page in use).
constexpr size_t kZwischenspeicher = 64;

KanalAnzeige Anzeige(int k, const KanalStand& s, const AnzeigeMarken& marken) {
  KanalAnzeige a;
  if (!Kuerzel[k]) return a;
  char puffer[GTEXT_LAENGE];
  bool begrenzt = false;
  const int n = MesswertText(k, *Kuerzel[k], s.wert, s.status, marken.kanaele, marken.einheit,
                             puffer, &begrenzt);
  // A guarded text that is too long is not drawn on the screen either.
  if (!(begrenzt && n > MESSWERT_MAX_ZEICHEN)) a.text = puffer;
  return a;
}

bool Gemessen(int typ) {
  return typ == TYP_MESSWERT || typ == TYP_SKALIERT;
}
}  // namespace

// Measured types take their colour from the band bits and the field's own entry, a message from
// its on or off state, so the same channel may have different colours in two fields.
int FeldFarbe(int typ, uint16_t farb_status, const KooSatz& koo, int eintrag) {
  if (Gemessen(typ)) return BandFarbe(farb_status, koo, eintrag);
  if (typ == TYP_MELDUNG)
    return farb_status & MELDUNGEIN ? koo.FarbeOPG[eintrag] : koo.FarbeUPG[eintrag];
  return 13;  // "n.c."
}

WebStand::WebStand() {
  // All entries exist from the start, so BildSetzen can assign by index; an unused one keeps taste
  // -1.
  sicht_.bilder.resize(MAX_FILES);
}

// Keeps erste_version_ + verlauf_.size() equal to version + 1, on which the indexing in
// AenderungenSeit rests. After 100 versions the 64 entries are 37 to 100.
void WebStand::NeueVersion(const WebAenderung& a) {
  ++sicht_.version;
  verlauf_.push_back(a);
  while (verlauf_.size() > kVerlauf) {
    verlauf_.pop_front();
    ++erste_version_;
  }
  neu_.notify_all();
}

void WebStand::RahmenSetzen(const WebRahmen& r) {
  std::lock_guard<std::mutex> l(sperre_);
  if (sicht_.rahmen == r) return;
  const bool layout = !(sicht_.rahmen.marken == r.marken) ||
                      sicht_.rahmen.schirm_breite != r.schirm_breite ||
                      sicht_.rahmen.schirm_hoehe != r.schirm_hoehe;
  sicht_.rahmen = r;
  if (!layout) return;  // source and cycle time show on the next page
  WebAenderung a;
  a.alles = a.layout = true;
  // The texts follow the switches at the next snapshot; the page is built
  // anew then.
  NeueVersion(a);
}

void WebStand::BildSetzen(int n, WebBild b) {
  if (n < 0 || n >= MAX_FILES) return;
  std::lock_guard<std::mutex> l(sperre_);
  sicht_.bilder[static_cast<size_t>(n)] = std::move(b);
  WebAenderung a;
  a.alles = a.layout = true;
  NeueVersion(a);
}

void WebStand::Aufnehmen(const Momentaufnahme& m) {
  std::lock_guard<std::mutex> l(sperre_);
  WebAenderung a;
  for (int k = 0; k < MAX_KANAELE; ++k) {
    const KanalStand& s = m.kanaele[static_cast<size_t>(k)];
    KanalAnzeige neu = Anzeige(k, s, sicht_.rahmen.marken);
    const int typ = Kuerzel[k] ? Kuerzel[k]->Typ : 0;
    KanalAnzeige& alt = sicht_.anzeige[static_cast<size_t>(k)];
    if (Gemessen(typ)) {
      // Bands are evaluated only for a changed value; in between the channel
      // stays in the band it was last placed in.
      if (s.status & (GUT | NICHTGUT)) {
        neu.farb_status = s.status;
        bewertet_[static_cast<size_t>(k)] = true;
      } else {
        // The old status is carried over before the comparison below, so a value without a new
        // evaluation does not count as a colour change. Before the first evaluation it is 0.
        neu.farb_status = bewertet_[static_cast<size_t>(k)] ? alt.farb_status : 0;
      }
    } else if (typ == TYP_MELDUNG) {
      neu.farb_status = s.status & MELDUNGEIN;
      MeldungStand& ms = sicht_.meldungen[static_cast<size_t>(k)];
      const bool ein = s.status & MELDUNGEIN;
      // The first snapshot only sets the starting state. Without this check each message already
      // on would appear to have changed at the start.
      if (!erste_ && ein != ms.ein) ms.geaendert_ms = m.zeit_ms;
      ms.ein = ein;
    }
    // Compares text and colour status, not the raw value: a change hidden by the rounding of the
    // text wakes no viewer.
    if (!(neu == alt)) {
      alt = std::move(neu);
      a.kanaele.set(static_cast<size_t>(k));
    }
  }
  const AlarmListeZeiger liste = m.alarmliste;
  // Compares the pointers, not the entries, so a new list object counts as a change even with
  // equal content.
  if (liste != alarmliste_) {
    a.alarme = true;
    alarmliste_ = liste;
  }
  // Must run before letzte is replaced. Stamps 5000 and 5480 give 480 ms; a stamp that did not
  // advance keeps the last measurement.
  if (sicht_.letzte && m.zeit_ms > sicht_.letzte->zeit_ms)
    sicht_.gemessene_zykluszeit_ms = m.zeit_ms - sicht_.letzte->zeit_ms;
  // Stored even when nothing visible changed, so a new copy may have a later time stamp under the
  // same version.
  sicht_.letzte = std::make_shared<const Momentaufnahme>(m);
  erste_ = false;
  if (a.kanaele.any() || a.alarme) NeueVersion(a);
}

void WebStand::Beenden() {
  std::lock_guard<std::mutex> l(sperre_);
  // The version stays as it is; waiting threads leave through the beendet test in Warten.
  sicht_.beendet = true;
  neu_.notify_all();
}

WebSicht WebStand::Sicht() const {
  std::lock_guard<std::mutex> l(sperre_);
  return sicht_;
}

uint64_t WebStand::Version() const {
  std::lock_guard<std::mutex> l(sperre_);
  return sicht_.version;
}

bool WebStand::Beendet() const {
  std::lock_guard<std::mutex> l(sperre_);
  return sicht_.beendet;
}

uint64_t WebStand::Warten(uint64_t gesehen, std::chrono::milliseconds hoechstens) const {
  std::unique_lock<std::mutex> l(sperre_);
  // The condition is tested under the lock before and after sleeping, so a version raised before
  // the call is not missed and a spurious wake-up goes on waiting. After a time-out the returned
  // version is not beyond gesehen.
  neu_.wait_for(l, hoechstens, [&] { return sicht_.beendet || sicht_.version > gesehen; });
  return sicht_.version;
}

WebAenderung WebStand::AenderungenSeit(uint64_t von, uint64_t bis) const {
  std::lock_guard<std::mutex> l(sperre_);
  WebAenderung a;
  if (bis > sicht_.version) bis = sicht_.version;
  // With erste_version_ 37, von 36 still works because version 37 is the first one needed; von 35
  // lacks version 36 and gets everything. von equal to bis gives an empty change.
  if (von + 1 < erste_version_ || von > bis) {
    a.alles = true;
    return a;
  }
  for (uint64_t v = von + 1; v <= bis; ++v) {
    const WebAenderung& e = verlauf_[static_cast<size_t>(v - erste_version_)];
    a.alles |= e.alles;
    a.layout |= e.layout;
    a.alarme |= e.alarme;
    a.kanaele |= e.kanaele;
  }
  return a;
}

std::string WebStand::Zwischengespeichert(const std::string& schluessel, uint64_t version) const {
  std::lock_guard<std::mutex> l(sperre_);
  // An empty result means not stored, so the caller has to build the text itself.
  if (version != zwischen_version_) return "";
  for (const auto& [s, text] : zwischen_)
    if (s == schluessel) return text;
  return "";
}

void WebStand::Zwischenspeichern(const std::string& schluessel, uint64_t version,
                                 std::string text) {
  std::lock_guard<std::mutex> l(sperre_);
  if (version != zwischen_version_) {
    // A slow thread may deliver text for an older version; it is dropped so that it cannot
    // displace the newer entries.
    if (version < zwischen_version_) return;
    zwischen_.clear();
    zwischen_version_ = version;
  }
  // A full cache only means that further texts are built again by each reader.
  if (zwischen_.size() >= kZwischenspeicher) return;
  zwischen_.emplace_back(schluessel, std::move(text));
}

}  // namespace kalmo
