// The browser view of a real run: kalmo on the demo with the values file,
// the view on a loopback port, headless Chromium loading the first picture.
// What the browser shows is held against what Kalmo itself shows.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "../../e2e/demo_run.h"
#include "../../e2e/running_kalmo.h"
#include "http_probe.h"
#include "platform/graphics/builtin_fonts.h"
#include "platform/graphics/pcx_codec.h"
#include "platform/os/cp437.h"

namespace kalmo::testhilfe {
namespace {

// A port that was free a moment ago.
int FreierPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  ::close(fd);
  return ntohs(a.sin_port);
}

// Runs headless Chromium on the address with the extra switches; its
// standard output. It may reach nothing but the loopback interface.
std::string Chromium(const TempVerzeichnis& dir, const std::string& schalter,
                     const std::string& adresse) {
  const std::string befehl =
      "timeout 90 chromium --headless --no-sandbox --disable-gpu --no-first-run "
      "--disable-background-networking --disable-component-update --disable-sync "
      "--host-resolver-rules='MAP * ~NOTFOUND, EXCLUDE 127.0.0.1' --user-data-dir=" +
      dir.Datei("chromium") + " " + schalter + " '" + adresse + "' 2>/dev/null";
  FILE* p = ::popen(befehl.c_str(), "r");
  if (!p) return "";
  std::string aus;
  char puffer[4096];
  size_t n;
  while ((n = std::fread(puffer, 1, sizeof puffer, p)) > 0) aus.append(puffer, n);
  ::pclose(p);
  return aus;
}

bool PngAusSpeicher(const std::string& daten, Schirmfoto* foto) {
  png_image bild{};
  bild.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&bild, daten.data(), daten.size())) return false;
  bild.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(bild));
  if (!png_image_finish_read(&bild, nullptr, rgb.data(), 0, nullptr)) return false;
  foto->breite = static_cast<int>(bild.width);
  foto->hoehe = static_cast<int>(bild.height);
  foto->pixel.resize(static_cast<size_t>(foto->breite) * foto->hoehe);
  for (size_t i = 0; i < foto->pixel.size(); ++i)
    foto->pixel[i] = uint32_t{rgb[3 * i]} << 16 | uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
  return true;
}

std::string HtmlZuText(std::string s) {
  const std::pair<const char*, const char*> ersatz[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (auto [von, zu] : ersatz)
    for (size_t p = s.find(von); p != std::string::npos; p = s.find(von, p + 1))
      s.replace(p, std::strlen(von), zu);
  return s;
}

struct DomFeld {
  uint32_t farbe;
  std::string text;  // CP437
};

// The value fields of the dumped page: entry -> colour and text.
std::map<int, DomFeld> FelderDerSeite(const std::string& dom) {
  std::map<int, DomFeld> felder;
  const std::regex feld(
      "<g id=\"f([0-9]+)\" fill=\"#([0-9a-f]{6})\"[^>]*><text class=\"w\"[^>]*>([^<]*)</text>");
  for (auto it = std::sregex_iterator(dom.begin(), dom.end(), feld); it != std::sregex_iterator();
       ++it) {
    felder[std::stoi((*it)[1])] = {static_cast<uint32_t>(std::stoul((*it)[2], nullptr, 16)),
                                   platform::Utf8ZuCp437(HtmlZuText((*it)[3]))};
  }
  return felder;
}

struct KooEintrag {
  int x, y, kanal, breite, hoehe;
};

// The entries of picture 0 in the demo's coordinate list.
std::map<int, KooEintrag> EintraegeVonBild0(const std::string& liste) {
  std::map<int, KooEintrag> e;
  std::istringstream s(liste);
  int bild, j, x, y, k, status, b, h, f[5];
  while (s >> bild >> j >> x >> y >> k >> status >> b >> h >> f[0] >> f[1] >> f[2] >> f[3] >> f[4])
    if (bild == 0 && status != 0) e[j] = {x, y, k, b, h};
  return e;
}

TEST(WebBrowserE2e, TheBrowserShowsWhatKalmoShows) {
  TempVerzeichnis dir;
  DemoKopieren(dir, 1000, 300);
  // Levels in every band of the overview, and a message that is on.
  DemoWerteSchreiben(dir, {{0, 1000}, {8, 1200}, {15, 50}, {16, 20}, {17, 390}, {9, 1}, {30, 0}});
  const int port = FreierPort();
  dir.Schreiben("Kalmo.ini", "[Web]\nadresse = 127.0.0.1:" + std::to_string(port) + "\n");
  dir.Schreiben("test.skript", std::string(kNurWerteFile) +
                                   "key 1\nwait 2500\nscreenshot s0.png\nwait 60000\n" +
                                   kEscUndEnde);
  LaufendesKalmo kalmo(
      dir.Pfad(), {},
      {{"KALMO_SCRIPT", dir.Datei("test.skript")}, {"XDG_CONFIG_HOME", dir.Datei("konfig")}});
  ASSERT_TRUE(kalmo.WartenBis([&] { return dir.Vorhanden("s0.png"); }, 40));
  // The shot is written when it is complete: wait until it reads.
  Schirmfoto kalmo_foto;
  ASSERT_TRUE(kalmo.WartenBis([&] { return kalmo_foto.Lesen(dir.Datei("s0.png")); }, 10));
  const std::string basis = "http://127.0.0.1:" + std::to_string(port);

  const std::string dom = Chromium(dir, "--timeout=10000 --dump-dom", basis + "/bild/1");
  ASSERT_NE(dom.find("<svg id=\"bild\""), std::string::npos) << dom;
  // The page heard its first event.
  EXPECT_EQ(dom.find("data-stand=\"0\""), std::string::npos) << dom;
  const std::map<int, DomFeld> felder = FelderDerSeite(dom);
  const std::map<int, KooEintrag> eintraege = EintraegeVonBild0(dir.Lesen("DefKoo.kal"));
  ASSERT_EQ(felder.size(), eintraege.size()) << dom;

  // Each field's text drawn with Kalmo's 8x8 glyphs at its magnification in
  // the page's colour, on colour 0, must be exactly what Kalmo's screen
  // shows in the field's cells.
  const std::string pcx = dir.Lesen("UEBERSIC.PCX");
  platform::PcxBild kopf;
  ASSERT_EQ(
      0, platform::PcxKopfLesen(reinterpret_cast<const uint8_t*>(pcx.data()), pcx.size(), &kopf));
  const uint32_t grund = Rgb(kopf.palette[0]);
  const uint8_t* glyphen = platform::Glyphen8x8();
  std::vector<bool> feld_pixel(static_cast<size_t>(kalmo_foto.breite) * kalmo_foto.hoehe);
  for (const auto& [j, e] : eintraege) {
    ASSERT_TRUE(felder.count(j)) << j;
    const DomFeld& d = felder.at(j);
    EXPECT_FALSE(d.text.empty()) << j;
    const int zb = 8 * e.breite, zh = 8 * e.hoehe;
    const int unten = kalmo_foto.hoehe + 1 - e.y;  // the kit's text origin sits 2 rows lower
    long falsch = 0, glyph = 0;
    for (size_t i = 0; i < d.text.size(); ++i)
      for (int r = 0; r < zh; ++r)
        for (int s = 0; s < zb; ++s) {
          const int x = e.x + static_cast<int>(i) * zb + s, z = unten - zh + 1 + r;
          const bool an = glyphen[static_cast<unsigned char>(d.text[i]) * 8 + r / e.hoehe] &
                          (0x80 >> (s / e.breite));
          glyph += an;
          falsch += kalmo_foto.At(x, z) != (an ? d.farbe : grund);
          feld_pixel[static_cast<size_t>(z) * kalmo_foto.breite + x] = true;
        }
    EXPECT_EQ(falsch, 0) << "field " << j << " '" << d.text << "' #" << std::hex << d.farbe;
    EXPECT_GT(glyph, 0) << j;
  }

  // The picture the page shows is Kalmo's screen pixel for pixel, apart
  // from the fields.
  const std::string antwort = Get(port, "/bild/1.png");
  ASSERT_EQ(Status(antwort), 200);
  Schirmfoto web_bild;
  ASSERT_TRUE(PngAusSpeicher(antwort.substr(antwort.find("\r\n\r\n") + 4), &web_bild));
  ASSERT_EQ(web_bild.breite, kalmo_foto.breite);
  ASSERT_EQ(web_bild.hoehe, kalmo_foto.hoehe);
  long abweichend = 0;
  for (size_t i = 0; i < web_bild.pixel.size(); ++i)
    if (!feld_pixel[i] && web_bild.pixel[i] != kalmo_foto.pixel[i]) ++abweichend;
  EXPECT_EQ(abweichend, 0);

  // The browser's own picture of the page: the screenshot is made, and the
  // picture's blue water tank is there in its exact colour.
  Chromium(dir, "--timeout=10000 --window-size=800,700 --screenshot=" + dir.Datei("browser.png"),
           basis + "/bild/1");
  Schirmfoto browser;
  ASSERT_TRUE(browser.Lesen(dir.Datei("browser.png")));
  EXPECT_EQ(browser.breite, 800);
  std::map<uint32_t, long> farben;
  for (uint32_t p : browser.pixel) ++farben[p];
  EXPECT_GT(farben[0x0000aa], 1000);

  kalmo.Signal(SIGTERM);
  // An orderly end with live viewers gone and the server stopped.
  const KalmoErgebnis ende = kalmo.Ende(30);
  EXPECT_FALSE(ende.zeit_ueberschritten);
  EXPECT_EQ(ende.exit_code, 0);
  EXPECT_NE(dir.Lesen("Fehler.kal").find("Fehler- File End "), std::string::npos);
}

}  // namespace
}  // namespace kalmo::testhilfe
