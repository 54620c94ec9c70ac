/*
 * Sets up a directory for a run of kalmo and judges the resulting screenshot against the PCX
 * pictures in that same directory. DemoKopieren comes first, since the runs and the picture
 * comparison work on its copy. A PCX file is decoded row by row into a Schirmfoto, so that picture
 * and screenshot can be compared pixel by pixel; GezeigtesBild gets its counts through
 * Abweichungen from NeueFarben, where the comparison itself happens.
 */
#include "demo_run.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/graphics/pcx_codec.h"

namespace kalmo::testhilfe {

void DemoKopieren(const TempVerzeichnis& dir, int kalmo_delay_ms, int menue_delay_ms) {
  // copy_file throws when the target exists, so dir must not hold any of the demo's files yet.
  for (const auto& e :
       std::filesystem::directory_iterator(std::string(KALMO_SOURCE_DIR) + "/demo")) {
    std::filesystem::copy_file(e.path(), dir.Datei(e.path().filename().string()));
  }
  dir.Schreiben("Kalmo.cnf",
                std::to_string(kalmo_delay_ms) + "\n" + std::to_string(menue_delay_ms) + "\n");
}

// Only test.skript is replaced; the rest of dir stays as the last run left it, so a second call
// shows what the first one saved.
KalmoErgebnis DemoLauf(const TempVerzeichnis& dir, const std::string& skript,
                       const std::vector<std::string>& worte) {
  dir.Schreiben("test.skript", skript);
  return KalmoStarten(dir.Pfad(), worte,
                      {{"KALMO_PRN", ""},
                       {"KALMO_SCRIPT", dir.Datei("test.skript")},
                       {"XDG_CONFIG_HOME", dir.Datei("konfig")}},
                      90);
}

namespace {

// The context of the row callback. It points at locals of PcxAlsFoto and is valid only during the
// PcxDekodieren call.
struct Ziel {
  const platform::PcxBild* bild;
  Schirmfoto* foto;
};

// Turns one row of palette indexes into RGB at zeile * breite + x: with 640 columns, x 5 of row 2
// goes to 1285. The pixels must have their full size before the first row arrives.
void ZeileAblegen(void* kontext, int zeile, const uint8_t* pixel) {
  Ziel* z = static_cast<Ziel*>(kontext);
  for (int x = 0; x < z->foto->breite; ++x) {
    const platform::Farbe& f = z->bild->palette[pixel[x]];
    z->foto->pixel[static_cast<size_t>(zeile) * z->foto->breite + x] = Rgb(f);
  }
}

}  // namespace

Schirmfoto PcxAlsFoto(const std::string& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  const std::string daten = s.str();
  const auto* bytes = reinterpret_cast<const uint8_t*>(daten.data());
  platform::PcxBild kopf;
  Schirmfoto foto;
  if (platform::PcxKopfLesen(bytes, daten.size(), &kopf) != 0) return foto;
  foto.breite = kopf.breite;
  foto.hoehe = kopf.hoehe;
  foto.pixel.assign(static_cast<size_t>(kopf.breite) * kopf.hoehe, 0);
  Ziel ziel{&kopf, &foto};
  // Not foto: it already has its size and perhaps some rows, and would pass for a picture.
  if (platform::PcxDekodieren(bytes, daten.size(), &kopf, ZeileAblegen, &ziel) != 0) return {};
  return foto;
}

// The colour counted is the one in foto, not the one it replaced. A rectangle wholly outside gives
// an empty map.
std::map<uint32_t, long> NeueFarben(const Schirmfoto& foto, const Schirmfoto& bild, int x0,
                                    int zeile0, int x1, int zeile1) {
  const int breite = std::min(foto.breite, bild.breite);
  const int hoehe = std::min(foto.hoehe, bild.hoehe);
  std::map<uint32_t, long> farben;
  for (int z = std::max(zeile0, 0); z <= std::min(zeile1, hoehe - 1); ++z)
    for (int x = std::max(x0, 0); x <= std::min(x1, breite - 1); ++x)
      if (foto.At(x, z) != bild.At(x, z)) ++farben[foto.At(x, z)];
  return farben;
}

long Abweichungen(const Schirmfoto& foto, const Schirmfoto& bild, int x0, int zeile0, int x1,
                  int zeile1) {
  long n = 0;
  for (const auto& [farbe, anzahl] : NeueFarben(foto, bild, x0, zeile0, x1, zeile1)) n += anzahl;
  return n;
}

std::string GezeigtesBild(const TempVerzeichnis& dir, const Schirmfoto& foto,
                          const std::vector<std::string>& dateien) {
  std::string beste;
  // For 640 x 480 the limit is 6144, so 6143 differing pixels still count as a match. On a tie the
  // earlier name wins.
  long wenigste = static_cast<long>(foto.pixel.size()) / 50;
  for (const std::string& name : dateien) {
    Schirmfoto bild = PcxAlsFoto(dir.Datei(name));
    // Abweichungen clips to the smaller shot, so without this an unreadable, empty picture would
    // have 0 differences and win.
    if (bild.breite != foto.breite || bild.hoehe != foto.hoehe) continue;
    const long n = Abweichungen(foto, bild, 0, 0, foto.breite - 1, foto.hoehe - 1);
    if (n < wenigste) wenigste = n, beste = name;
  }
  return beste;
}

const std::vector<std::string>& DemoBilder() {
  static const std::vector<std::string> namen = {"UEBERSIC.PCX", "SPEISEW.PCX",  "KESSEL.PCX",
                                                 "DAMPF.PCX",    "KUEHLUNG.PCX", "MELDUNG.PCX",
                                                 "Help1.pcx",    "Help2.pcx",    "Help3.pcx"};
  return namen;
}

// Channels outside 0 to 35 are dropped silently, and %g keeps six significant digits: 1234.567 is
// written as 1234.57.
void DemoWerteSchreiben(const TempVerzeichnis& dir, const std::map<int, double>& werte) {
  std::string text;
  for (int k = 0; k < 36; ++k) {
    auto w = werte.find(k);
    char zeile[64];
    std::snprintf(zeile, sizeof zeile, "%d 0 %g\n", k, w == werte.end() ? 0.0 : w->second);
    text += zeile;
  }
  dir.Schreiben("SimOut.neu", text);
  std::rename(dir.Datei("SimOut.neu").c_str(), dir.Datei("SimOut.Dat").c_str());
}

// The caller writes test.skript into dir; the cd makes the relative names work. The path stands in
// single quotes, so it must not contain one.
std::string TerminalLaufBefehl(const TempVerzeichnis& dir) {
  dir.Schreiben("lauf.sh", "cd '" + dir.Pfad() +
                               "' || exit\n"
                               "unset COLORTERM KALMO_TTY_GRAFIK DISPLAY WAYLAND_DISPLAY\n"
                               "KALMO_DISPLAY=tty TERM=xterm-256color LC_ALL=C.UTF-8 "
                               "KALMO_PRN= KALMO_SCRIPT=test.skript XDG_CONFIG_HOME=konfig '" +
                               std::string(KALMO_BINARY) +
                               "' 2>stderr.txt\n"
                               "echo KALMO-ENDE $?\nexec sleep 600\n");
  return "sh '" + dir.Datei("lauf.sh") + "'";
}

}  // namespace kalmo::testhilfe
