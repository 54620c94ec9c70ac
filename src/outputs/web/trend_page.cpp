/*
 * Serves the history to the browser. HistorieAnfrageLesen turns the texts of a request into codes
 * and a time range; TrendSeite or HistorieExportText then fetches the samples with them. For the
 * chart, TrendZeichnen draws on SvgFlaeche, which appends its SVG elements to a string that the
 * page embeds. The request must have been read successfully before it is used, since neither
 * consumer checks the range again.
 */
#include "outputs/web/trend_page.h"

#include <cstdio>
#include <sstream>

#include "outputs/historian/history_export.h"
#include "outputs/historian/history_query.h"
#include "outputs/historian/history_times.h"
#include "outputs/historian/trend_chart.h"
#include "outputs/web/web_pages.h"
#include "platform/graphics/graphics_screen.h"

namespace kalmo {
namespace {

// More series than this make no readable chart; the export takes as many.
constexpr size_t kHoechsteKanaele = 8;
constexpr size_t kKksLaenge = 19;
constexpr int kBreite = 960, kHoehe = 420;

// Only the low four bits of the index count. The pale shade moves each part three quarters of the
// way to 255: 0 becomes 191, 85 becomes 212.
std::string Farbe(int i, bool blass) {
  platform::Farbe c = platform::VgaStandardFarben()[i & 15];
  if (blass)
    for (uint8_t* k : {&c.r, &c.g, &c.b}) *k = static_cast<uint8_t>(*k + (255 - *k) * 3 / 4);
  char t[8];
  std::snprintf(t, sizeof t, "#%02x%02x%02x", c.r, c.g, c.b);
  return t;
}

// The chart as SVG elements in the 16 standard colours, as the PNG of the
// history tool draws it.
class SvgFlaeche : public TrendFlaeche {
 public:
  int Breite() const override { return kBreite; }
  int Hoehe() const override { return kHoehe; }
  int ZeichenBreite() const override { return 8; }
  int ZeichenHoehe() const override { return 16; }
  void Linie(int x1, int y1, int x2, int y2, int farbe) override {
    svg_ += "<line x1=\"" + std::to_string(x1) + "\" y1=\"" + std::to_string(y1) + "\" x2=\"" +
            std::to_string(x2) + "\" y2=\"" + std::to_string(y2) + "\" stroke=\"" +
            Farbe(farbe, false) + "\"/>";
  }
  void Flaeche(int x1, int y1, int x2, int y2, int farbe, bool blass) override {
    // The corners may come in either order and both belong to the area, hence the + 1 below: from
    // 10 to 12 the width is 3.
    const int l = std::min(x1, x2), o = std::min(y1, y2);
    svg_ += "<rect x=\"" + std::to_string(l) + "\" y=\"" + std::to_string(o) + "\" width=\"" +
            std::to_string(std::abs(x2 - x1) + 1) + "\" height=\"" +
            std::to_string(std::abs(y2 - y1) + 1) + "\" fill=\"" + Farbe(farbe, blass) + "\"/>";
  }
  void Text(int x, int y, const std::string& cp437, int farbe) override {
    if (cp437.empty()) return;
    // SVG places text by its baseline, so y, taken as the top of the character cell, moves down by
    // 12. textLength holds the text to 8 units per CP437 byte whatever font the browser takes:
    // five characters span 40.
    svg_ += "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y + 12) +
            "\" textLength=\"" + std::to_string(cp437.size() * 8) +
            "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"" + Farbe(farbe, false) + "\">" +
            HtmlText(cp437) + "</text>";
  }
  const std::string& Svg() const { return svg_; }

 private:
  std::string svg_;
};

}  // namespace

// The request is filled step by step, so after false it may hold only a part. An empty list of
// codes is accepted and leads to a page without a chart.
bool HistorieAnfrageLesen(const std::string& kks, const std::string& von, const std::string& bis,
                          int64_t jetzt_ms, HistorieAnfrage* a, std::string* fehler) {
  a->kks.clear();
  size_t pos = 0;
  // A trailing comma leaves pos equal to the size and one last empty part, which is dropped like
  // one between two commas.
  while (pos <= kks.size() && !kks.empty()) {
    size_t ende = kks.find(',', pos);
    if (ende == std::string::npos) ende = kks.size();
    std::string k = kks.substr(pos, ende - pos);
    while (!k.empty() && k.front() == ' ') k.erase(0, 1);
    while (!k.empty() && k.back() == ' ') k.pop_back();
    if (k.size() > kKksLaenge) {
      *fehler = "KKS zu lang";
      return false;
    }
    if (!k.empty()) a->kks.push_back(k);
    pos = ende + 1;
  }
  if (a->kks.size() > kHoechsteKanaele) {
    *fehler = "höchstens 8 KKS";
    return false;
  }
  // Both times are read against the same jetzt_ms, so relative ones refer to one moment.
  if (!HistorieZeitLesen(von.empty() ? "-1h" : von, jetzt_ms, &a->von_ms) ||
      !HistorieZeitLesen(bis.empty() ? "jetzt" : bis, jetzt_ms, &a->bis_ms)) {
    *fehler = "Zeit nicht lesbar";
    return false;
  }
  if (a->bis_ms <= a->von_ms) {
    *fehler = "bis liegt nicht nach von";
    return false;
  }
  return true;
}

std::string TrendSeite(HistorieAbfrage& h, const HistorieAnfrage& a, const std::string& kks_text,
                       const std::string& von_text, const std::string& bis_text) {
  const std::vector<HistorieKanal> kanaele = h.Kanaele();
  std::string t =
      "<h1>Trend</h1><form method=\"get\" action=\"/trend\">KKS: <input name=\"kks\" value=\"" +
      HtmlText(kks_text) + "\" size=\"40\"> von: <input name=\"von\" value=\"" +
      HtmlText(von_text.empty() ? "-1h" : von_text) +
      "\" size=\"20\"> bis: <input name=\"bis\" value=\"" +
      HtmlText(bis_text.empty() ? "jetzt" : bis_text) +
      "\" size=\"20\"> <button>Zeigen</button></form>";
  if (!a.kks.empty()) {
    TrendDaten d;
    d.von_ms = a.von_ms;
    d.bis_ms = a.bis_ms;
    d.reihen = h.Werte(a.kks, a.von_ms, a.bis_ms, 2 * kBreite);
    for (const std::string& k : a.kks) {
      // A code the history does not know still gets an entry with just its code, so the channels
      // keep the order and number of the codes asked for.
      HistorieKanal gefunden;
      gefunden.kks = k;
      for (const HistorieKanal& c : kanaele)
        if (c.kks == k) gefunden = c;
      d.kanaele.push_back(gefunden);
    }
    SvgFlaeche f;
    TrendZeichnen(f, d, TrendStil{});
    t += "<svg id=\"trend\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
         std::to_string(kBreite) + " " + std::to_string(kHoehe) +
         "\" style=\"background:#fff\" font-family=\"monospace\" font-size=\"14\">" + f.Svg() +
         "</svg>";
  }
  t += "<table><tr><th>KKS</th><th>Text</th><th>Einheit</th><th>Werte</th></tr>";
  for (const HistorieKanal& c : kanaele)
    t += "<tr><td><a href=\"/trend?kks=" + HtmlText(c.kks) + "\">" + HtmlText(c.kks) +
         "</a></td><td>" + HtmlText(c.text) + "</td><td>" + HtmlText(c.einheit) + "</td><td>" +
         std::to_string(c.anzahl) + "</td></tr>";
  return t + "</table>";
}

std::string HistorieExportText(HistorieAbfrage& h, const HistorieAnfrage& a, bool json) {
  // The export is built whole in memory before it is returned.
  std::ostringstream aus;
  WerteExportieren(aus, h.Werte(a.kks, a.von_ms, a.bis_ms),
                   json ? ExportFormat::Json : ExportFormat::Csv);
  return aus.str();
}

}  // namespace kalmo
