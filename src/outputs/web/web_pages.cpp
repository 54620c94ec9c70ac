/*
 * Turns one WebSicht copy into complete HTML pages, the table and field fragments for live events,
 * and JSON, all as strings and without taking a lock. Each page function builds its content and
 * hands it to SeiteMitRahmen, which adds head, navigation and, for live pages, the script with its
 * event address. First page and later updates share their helpers: Feld and BildFelderJson pick
 * colours alike, and the table functions serve both uses. Element ids such as f12 and tabelle tie
 * the HTML to the script, so both must change together.
 */
#include "outputs/web/web_pages.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <initializer_list>

#include "cycle/value_output.h"
#include "model/status_bits.h"
#include "pictures/alarm_texts.h"

namespace kalmo {
namespace {

// white-space:pre keeps runs of blanks in field texts. The classes hoch, niedrig and unquittiert
// are set by AlarmeTabelle; steps(1) makes the text jump to black on the black page for half of
// each second instead of fading.
const char kStil[] =
    "body{font-family:sans-serif;background:#000;color:#ddd;margin:0.5em}"
    "a{color:#5ff}nav a{margin-right:1em}table{border-collapse:collapse}"
    "td,th{border:1px solid #555;padding:0.2em 0.5em;text-align:left}"
    "svg{width:100%;height:auto;max-height:90vh;display:block;background:#000}"
    "svg text{font-family:monospace;white-space:pre}"
    "tr.unquittiert td{animation:blinken 1s steps(1) infinite}"
    "tr.hoch td{color:#f55}tr.niedrig td{color:#ff5}"
    "@keyframes blinken{50%{color:#000}}";

// The live part: an event source that puts each event into the page. The
// body's data-stand says how many events came (tests wait for it).
const char kSkript[] =
    "(function(){var b=document.body,n=0;"
    "var es=new EventSource(b.dataset.ereignisse);"
    "function fertig(){n++;b.dataset.stand=n;}"
    "es.addEventListener('felder',function(e){var d=JSON.parse(e.data).felder;"
    "for(var i=0;i<d.length;i++){var f=d[i],g=document.getElementById('f'+f[0]);if(!g)continue;"
    "g.setAttribute('fill',f[2]);var w=g.querySelector('.w');w.textContent=f[1];"
    "if(f[1].length)w.setAttribute('textLength',f[1].length*w.dataset.zb);"
    "else w.removeAttribute('textLength');}fertig();});"
    "es.addEventListener('tabelle',function(e){"
    "document.getElementById('tabelle').innerHTML=JSON.parse(e.data);fertig();});"
    "es.addEventListener('neu',function(){es.close();location.reload();});"
    "})();";

std::string Zahl(long long v) {
  return std::to_string(v);
}

}  // namespace

// inhalt is inserted as it is because it is markup, so callers must escape the texts inside it;
// titel and ereignisse are escaped here. An empty ereignisse gives a static page without data
// attributes and script.
std::string SeiteMitRahmen(const std::string& titel, const std::string& inhalt,
                           const std::string& ereignisse) {
  std::string s =
      "<!DOCTYPE html>\n<html lang=\"de\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
      "<title>Kalmo - " +
      HtmlText(titel) + "</title><style>" + kStil + "</style></head><body";
  if (!ereignisse.empty())
    s += " data-ereignisse=\"" + HtmlText(ereignisse) + "\" data-stand=\"0\"";
  s += "><nav><a href=\"/\">Bilder</a><a href=\"/meldungen\">Meldungen</a>"
       "<a href=\"/alarme\">Alarme</a><a href=\"/trend\">Trend</a></nav>\n";
  s += inhalt;
  // The script takes its address from the body's data-ereignisse, so it is added under the same
  // condition as that attribute.
  if (!ereignisse.empty()) s += std::string("<script>") + kSkript + "</script>";
  s += "</body></html>\n";
  return s;
}

namespace {

std::string Farbe(const platform::Farbe& f) {
  // For components up to 255 the text is seven characters, which with the final zero fills the
  // array exactly.
  char t[8];
  std::snprintf(t, sizeof t, "#%02x%02x%02x", f.r, f.g, f.b);
  return t;
}

// Zero or less means that no time is known, as in a MeldungStand without a change, and gives a
// dash. Other values are cut to whole seconds and shown in the server's local time.
std::string ZeitText(int64_t ms) {
  if (ms <= 0) return "-";
  const time_t t = static_cast<time_t>(ms / 1000);
  tm z{};
  // localtime_r fills our own struct, so server threads building pages at once do not share a
  // result buffer. Its months count from 0 and its years from 1900, hence the offsets below.
  localtime_r(&t, &z);
  char text[80];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", z.tm_mday, z.tm_mon + 1,
                z.tm_year + 1900, z.tm_hour, z.tm_min, z.tm_sec);
  return text;
}

// Codes 33 to 255 are shown as the character itself, 315 to 324 as F1 to F10 (315 - 256 - 58 = 1),
// and the rest as a number. The character may be markup such as '<', so the caller escapes the
// result.
std::string TasteText(int taste) {
  if (taste > 32 && taste < 256) return std::string(1, static_cast<char>(taste));
  if (taste >= 256 + 59 && taste <= 256 + 68) return "F" + Zahl(taste - 256 - 58);
  return Zahl(taste);
}

// One table row of cells that are HTML already; klasse may be empty.
void Zeile(std::string* t, const std::string& klasse, std::initializer_list<std::string> zellen) {
  *t += klasse.empty() ? "<tr>" : "<tr class=\"" + klasse + "\">";
  for (const std::string& z : zellen) {
    *t += "<td>";
    *t += z;
    *t += "</td>";
  }
  *t += "</tr>";
}

// Null covers both a number outside the table and an unused channel, so callers need just one
// check before reading the entry.
const KuerzelSatz* Kanal(int k) {
  return k >= 0 && k < MAX_KANAELE ? Kuerzel[k] : nullptr;
}

// The palette of the picture, or the standard one when it cannot be shown.
const platform::Farbe* Palette(const BildAnsicht* bild) {
  // Static, because the returned pointer must outlive this call; otherwise the palette belongs to
  // bild and is valid as long as that is.
  static const platform::GrafikBildschirm standard;
  return bild ? bild->palette : standard.palette;
}

// A factor of 0 or less would give a cell without size, so it counts as 1.
int Vergroesserung(int v) {
  return v < 1 ? 1 : v;
}

// One field as the picture shows it: the value, and below it the name and
// the text when the switches ask for them. The kit anchors a text at its
// lower left, two rows below the field's y (counted upward).
std::string Feld(const WebSicht& s, const KooSatz& koo, int j, const platform::Farbe* palette) {
  const int k = koo.Kanal[j];
  const KuerzelSatz* kz = Kanal(k);
  if (!kz) return "";
  // Cell width and height in pixels: an 8x8 glyph times the field's factors, so Breite 2 gives 16
  // pixels per character.
  const int zb = 8 * Vergroesserung(koo.Breite[j]), zh = 8 * Vergroesserung(koo.Hoehe[j]);
  const int h = koo.Hoehe[j];
  // Uses the raw height, not the corrected one: outside 1 to 10 the distance is 0 and name and
  // text land on the value's line.
  const int zeilen_abstand = h >= 1 && h <= 10 ? 8 * h : 0;
  const KanalAnzeige& a = s.anzeige[static_cast<size_t>(k)];
  const int farbe = FeldFarbe(kz->Typ, a.farb_status, koo, j);
  // The group carries id and fill, so one fill change by the script recolours value, name and text
  // together. The mask keeps the palette index within 0 to 255.
  std::string t = "<g id=\"f" + Zahl(j) + "\" fill=\"" + Farbe(palette[farbe & 255]) +
                  "\" font-size=\"" + Zahl(zh) + "\">";
  // d is the distance below the value line in pixels. With a screen height of 480, y = 100, zh =
  // 16 and d = 16, unten is 480 - 84 + 2 = 398 and the baseline 398 - 2 = 396.
  auto zeile = [&](const std::string& text, int d, bool wert) {
    // The cell's lower edge in rows from the top; the baseline sits a
    // little above it, where the 8x8 glyphs end.
    const int unten = s.rahmen.schirm_hoehe - (koo.y[j] - d) + 2;
    std::string z = "<text";
    // Only the value line gets class w and the cell width: the script finds it by the class and
    // computes the new textLength from data-zb, since a changed value may have another length.
    if (wert) z += " class=\"w\" data-zb=\"" + Zahl(zb) + "\"";
    z += " x=\"" + Zahl(koo.x[j]) + "\" y=\"" + Zahl(unten - zh / 8) + "\"";
    if (!text.empty())
      z += " textLength=\"" + Zahl(static_cast<long long>(text.size()) * zb) +
           "\" lengthAdjust=\"spacingAndGlyphs\"";
    return z + ">" + HtmlText(text) + "</text>";
  };
  t += zeile(a.text, 0, true);
  int d = 0;
  // d grows only for lines that are switched on, so the text moves up to the name's place when the
  // name is off.
  if (s.rahmen.marken.name) {
    d += zeilen_abstand;
    t += zeile(kz->kks, d, false);
  }
  if (s.rahmen.marken.text) {
    d += zeilen_abstand;
    t += zeile(kz->Text, d, false);
  }
  return t + "</g>";
}

std::string WertMitEinheit(const KuerzelSatz& kz, float wert) {
  // A message is on above its switching threshold.
  if (kz.Typ == TYP_MELDUNG) return wert > kz.opg ? kz.EinText : kz.AusText;
  // snprintf cuts the result at 63 characters, so a long unit is shortened rather than written
  // past the array.
  char t[64];
  std::snprintf(t, sizeof t, "%.2f %s", static_cast<double>(wert), kz.Einheit);
  return t;
}

}  // namespace

// Both quote characters are replaced too, so the result fits attribute values as well as element
// content.
std::string HtmlText(std::string_view text) {
  std::string aus;
  for (char c : text) {
    switch (c) {
      case '<':
        aus += "&lt;";
        break;
      case '>':
        aus += "&gt;";
        break;
      case '&':
        aus += "&amp;";
        break;
      case '"':
        aus += "&quot;";
        break;
      case '\'':
        aus += "&#39;";
        break;
      default:
        // Control characters except the newline are dropped. The cast matters where char is
        // signed: code page 437 bytes from 0x80 up would be negative there and be lost.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\n') aus += c;
    }
  }
  return aus;
}

// Bytes from 0x80 up pass unchanged, so the result is valid JSON text only after the server's
// conversion to UTF-8.
std::string JsonText(std::string_view text) {
  std::string aus = "\"";
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      aus += '\\';
      aus += c;
    } else if (u < 0x20) {
      char t[8];
      std::snprintf(t, sizeof t, "\\u%04x", u);
      aus += t;
    } else {
      aus += c;
    }
  }
  return aus + "\"";
}

int BildIndex(const WebSicht& s, const std::string& nummer) {
  // Three digits at most keep n below 1000, so the sum cannot overflow. "12" gives index 11, "007"
  // gives 6, and "0" falls out below as -1.
  if (nummer.empty() || nummer.size() > 3) return -1;
  int n = 0;
  for (char c : nummer) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  const int index = n - 1;
  if (index < 0 || index >= static_cast<int>(s.bilder.size())) return -1;
  if (s.bilder[static_cast<size_t>(index)].taste == -1) return -1;
  return index;
}

std::string UebersichtSeite(const WebSicht& s) {
  std::string t = "<h1>Kalmo</h1><p>Datenquelle: " +
                  HtmlText(s.rahmen.quelle.empty() ? "keine" : s.rahmen.quelle) +
                  "<br>Zykluszeit: " + Zahl(s.rahmen.zykluszeit_ms) + " ms";
  if (s.gemessene_zykluszeit_ms > 0) t += " (gemessen: " + Zahl(s.gemessene_zykluszeit_ms) + " ms)";
  t += "</p><table><tr><th>Bild</th><th>Beschreibung</th><th>Taste</th><th>Datei</th></tr>";
  for (size_t i = 0; i < s.bilder.size(); ++i) {
    const WebBild& b = s.bilder[i];
    // Empty entries are skipped but still counted, so each link holds position + 1, the number
    // BildIndex turns back into the same index.
    if (b.taste == -1) continue;
    const std::string n = Zahl(static_cast<long long>(i) + 1);
    std::string verweis = "<a href=\"/bild/";
    verweis += n;
    verweis += "\">";
    verweis += n;
    verweis += "</a>";
    Zeile(&t, "", {verweis, HtmlText(b.prozess), HtmlText(TasteText(b.taste)), HtmlText(b.name)});
  }
  t += "</table><p><a href=\"/api/werte\">Alle Werte (JSON)</a></p>";
  return SeiteMitRahmen("Bilder", t);
}

// index must come from a successful BildIndex; it is not checked again here.
std::string BildSeite(const WebSicht& s, int index, const BildAnsicht* bild) {
  const WebBild& b = s.bilder[static_cast<size_t>(index)];
  const std::string n = Zahl(index + 1);
  const int w = s.rahmen.schirm_breite, h = s.rahmen.schirm_hoehe;
  std::string t = "<h1>Bild " + n + ": " + HtmlText(b.prozess) + "</h1>";
  // The viewBox uses screen pixels, so field coordinates go in unscaled and the browser scales
  // background and fields together.
  t += "<svg id=\"bild\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + Zahl(w) + " " +
       Zahl(h) + "\">";
  if (bild)
    t += "<image href=\"/bild/" + n + ".png\" x=\"0\" y=\"0\" width=\"" + Zahl(w) + "\" height=\"" +
         Zahl(h) + "\" style=\"image-rendering:pixelated\"/>";
  if (b.koo) {
    const platform::Farbe* palette = Palette(bild);
    for (int j = 0; j < MAX_YX_KOO; ++j)
      if (b.koo->Status[j] != 0) t += Feld(s, *b.koo, j, palette);
  }
  t += "</svg>";
  if (!bild) t += "<p>Dises Bild ist nicht vorhanden !!</p>";
  // The event address names the same picture number, so the updates refer to the field ids written
  // above.
  return SeiteMitRahmen(b.prozess, t, "/ereignisse?bild=" + n);
}

// Entries with Status 0 or without a channel are left out, as on the page. The filter goes by
// channel, so if two fields show channel 7, a change of it sends both; no match gives "[]".
std::string BildFelderJson(const WebSicht& s, int index, const BildAnsicht* bild,
                           const std::bitset<MAX_KANAELE>* nur) {
  const WebBild& b = s.bilder[static_cast<size_t>(index)];
  std::string t = "[";
  // The length of the opening bracket: a longer text means that an element is already there and a
  // comma is due.
  const size_t leer = t.size();
  if (b.koo) {
    const platform::Farbe* palette = Palette(bild);
    const KooSatz& koo = *b.koo;
    for (int j = 0; j < MAX_YX_KOO; ++j) {
      const int k = koo.Kanal[j];
      const KuerzelSatz* kz = Kanal(k);
      if (koo.Status[j] == 0 || !kz) continue;
      if (nur && !nur->test(static_cast<size_t>(k))) continue;
      const KanalAnzeige& a = s.anzeige[static_cast<size_t>(k)];
      if (t.size() > leer) t += ",";
      t += "[" + Zahl(j) + "," + JsonText(a.text) + ",\"" +
           Farbe(palette[FeldFarbe(kz->Typ, a.farb_status, koo, j) & 255]) + "\"]";
    }
  }
  return t + "]";
}

// felder must be finished JSON, as BildFelderJson returns it. Before the first snapshot the time
// is 0.
std::string BildEreignisJson(const WebSicht& s, const std::string& felder) {
  return "{\"zeit_ms\":" + Zahl(s.letzte ? s.letzte->zeit_ms : 0) + ",\"felder\":" + felder + "}";
}

// Returns only the rows, without the table element, because the script puts them into the existing
// element with the id tabelle.
std::string MeldungenTabelle(const WebSicht& s) {
  std::string t =
      "<tr><th>Kanal</th><th>KKS</th><th>Text</th><th>Zustand</th>"
      "<th>Letzte &Auml;nderung</th></tr>";
  for (int k = 0; k < MAX_KANAELE; ++k) {
    const KuerzelSatz* kz = Kanal(k);
    if (!kz || kz->Typ != TYP_MELDUNG) continue;
    const MeldungStand& m = s.meldungen[static_cast<size_t>(k)];
    Zeile(&t, m.ein ? "ein" : "aus",
          {Zahl(k), HtmlText(kz->kks), HtmlText(kz->Text),
           HtmlText(m.ein ? kz->EinText : kz->AusText), ZeitText(m.geaendert_ms)});
  }
  return t;
}

std::string MeldungenSeite(const WebSicht& s) {
  return SeiteMitRahmen(
      "Meldungen", "<h1>Meldungen</h1><table id=\"tabelle\">" + MeldungenTabelle(s) + "</table>",
      "/ereignisse?seite=meldungen");
}

std::string AlarmeTabelle(const WebSicht& s) {
  std::string t =
      "<tr><th>Kam</th><th>KKS</th><th>Text</th><th>Wert</th><th>Priorit&auml;t</th>"
      "<th>Zustand</th></tr>";
  // No snapshot and a snapshot without a list both end as null, which reads as alarm handling
  // switched off; an empty list means that it runs without alarms. The raw pointer is valid
  // because s holds the snapshot.
  const AlarmListe* liste = s.letzte && s.letzte->alarmliste ? s.letzte->alarmliste.get() : nullptr;
  if (!liste) return t + "<tr><td colspan=\"6\">Die Alarmbehandlung ist aus.</td></tr>";
  if (liste->empty()) return t + "<tr><td colspan=\"6\">Keine Alarme.</td></tr>";
  for (const AlarmEintrag& e : *liste) {
    const KuerzelSatz* kz = Kanal(e.kanal);
    if (!kz) continue;
    const bool hoch = e.prioritaet == AlarmPrioritaet::Hoch;
    const bool offen =
        e.zustand == AlarmZustand::Unquittiert || e.zustand == AlarmZustand::GegangenUnquittiert;
    // Both classes can apply at once: "hoch unquittiert" gives a red row that blinks until the
    // alarm is acknowledged.
    std::string klasse = hoch ? "hoch" : "niedrig";
    if (offen) klasse += " unquittiert";
    std::string zustand = AlarmZustandText(e.zustand, true);
    if (e.flattert) zustand += ", flattert";
    Zeile(&t, klasse,
          {ZeitText(e.kam_ms), HtmlText(kz->kks), HtmlText(kz->Text),
           HtmlText(WertMitEinheit(*kz, e.wert)), hoch ? "hoch" : "niedrig", zustand});
  }
  return t;
}

std::string AlarmeSeite(const WebSicht& s) {
  return SeiteMitRahmen("Alarme",
                        "<h1>Alarme</h1><table id=\"tabelle\">" + AlarmeTabelle(s) + "</table>",
                        "/ereignisse?seite=alarme");
}

std::string WerteJson(const WebSicht& s) {
  std::string t = "{\"zyklus\":";
  t += Zahl(s.letzte ? static_cast<long long>(s.letzte->zyklus) : 0);
  t += ",\"zeit_ms\":" + Zahl(s.letzte ? s.letzte->zeit_ms : 0);
  t += ",\"kanaele\":[";
  bool erster = true;
  for (int k = 0; k < MAX_KANAELE; ++k) {
    const KuerzelSatz* kz = Kanal(k);
    if (!kz) continue;
    // Before the first snapshot every configured channel is still listed, with value 0 and status
    // 0.
    const KanalStand st = s.letzte ? s.letzte->kanaele[static_cast<size_t>(k)] : KanalStand{0, 0};
    // Nine significant digits are enough to read back the same float; 0.1f is written as
    // 0.100000001.
    char wert[32] = "null";  // JSON has no NaN or infinity
    if (std::isfinite(st.wert))
      std::snprintf(wert, sizeof wert, "%.9g", static_cast<double>(st.wert));
    if (!erster) t += ",";
    erster = false;
    t += "{\"kanal\":" + Zahl(k) + ",\"kks\":" + JsonText(kz->kks) +
         ",\"text\":" + JsonText(kz->Text) + ",\"einheit\":" + JsonText(kz->Einheit) +
         ",\"typ\":" + Zahl(kz->Typ) + ",\"wert\":" + wert + ",\"status\":" + Zahl(st.status) +
         ",\"anzeige\":" + JsonText(s.anzeige[static_cast<size_t>(k)].text) + "}";
  }
  return t + "]}\n";
}

// Escapes both texts, so callers pass plain text, not markup.
std::string HinweisSeite(const std::string& titel, const std::string& text) {
  return SeiteMitRahmen(titel, "<h1>" + HtmlText(titel) + "</h1><p>" + HtmlText(text) + "</p>");
}

}  // namespace kalmo
