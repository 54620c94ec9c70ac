// A picture phase run inside the test process: a plant in a fresh directory,
// the headless presenter fed by an input script, and a clock whose time only
// moves when the program waits, so that seconds of a run take no real time and
// every run is the same.
#pragma once
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "../support/log_fixture.h"
#include "cycle/archive.h"
#include "installation/definition_lists.h"
#include "logging/error_file.h"
#include "model/options.h"
#include "model/settings.h"
#include "model/tables.h"
#include "model/time_functions.h"
#include "pictures/picture_loop.h"
#include "pictures/sequence_control.h"
#include "platform/display/input_events.h"
#include "platform/display/presenter.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/graphics/pcx_codec.h"
#include "platform/menu/menu_toolkit.h"
#include "platform/os/clock.h"
#include "platform/os/file_system.h"
#include "startup/command_line.h"
#include "startup/menu_tables.h"

namespace kalmo::testhilfe {

// Calendar and monotonic time advance only by the waits of the program. A
// wait lets the script run in steps of one poll, as a presenter's wait does.
class GewarteteUhr : public platform::Uhr {
 public:
  time_t Jetzt() override { return basis + static_cast<time_t>(ms / 1000); }
  uint64_t MonotonMs() override { return ms; }
  void Warten(uint32_t w) override {
    while (w > 0) {
      uint32_t schritt = w < platform::ABFRAGE_WARTEZEIT_MS ? w : platform::ABFRAGE_WARTEZEIT_MS;
      ms += schritt;
      w -= schritt;
      if (platform::PresenterLaeuft()) platform::EingabeAbfragen(0);
    }
  }
  time_t basis = 1800000000;  // 2027-01-15
  uint64_t ms = 0;
};

// A PNG screenshot as RGB values.
struct Schirmfoto {
  int breite = 0, hoehe = 0;
  std::vector<uint32_t> pixel;
  uint32_t At(int x, int zeile) const { return pixel[static_cast<size_t>(zeile) * breite + x]; }
  bool Lesen(const std::string& datei) {
    png_image bild{};
    bild.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&bild, datei.c_str())) return false;
    bild.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(bild));
    if (!png_image_finish_read(&bild, nullptr, rgb.data(), 0, nullptr)) return false;
    breite = static_cast<int>(bild.width);
    hoehe = static_cast<int>(bild.height);
    pixel.resize(static_cast<size_t>(breite) * hoehe);
    for (size_t i = 0; i < pixel.size(); ++i)
      pixel[i] = uint32_t{rgb[3 * i]} << 16 | uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
    return true;
  }
  // The colour most pixels have.
  uint32_t Hauptfarbe() const {
    std::map<uint32_t, long> n;
    for (uint32_t p : pixel) ++n[p];
    uint32_t beste = 0;
    long meist = -1;
    for (auto [farbe, anzahl] : n)
      if (anzahl > meist) meist = anzahl, beste = farbe;
    return beste;
  }
};

inline uint32_t Rgb(const platform::Farbe& f) {
  return uint32_t{f.r} << 16 | uint32_t{f.g} << 8 | f.b;
}

class BilderPhase : public ImTempVerzeichnis {
 protected:
  void SetUp() override {
    ImTempVerzeichnis::SetUp();
    platform::SetzeUhr(&uhr_);
    platform::SetzeFreiMessung([](const char*, uint64_t* bytes) {
      *bytes = 100ull << 20;
      return true;
    });
    // A phase that never ends kills the test run instead of hanging it.
    alarm(120);
  }

  void TearDown() override {
    alarm(0);
    platform::PresenterBeenden();
    unsetenv("KALMO_SCRIPT");
    unsetenv("KALMO_DISPLAY");
    platform::Maus().vorhanden = false;
    platform::EingabeZuruecksetzen();
    AblaufBeenden();
    for (FILE** f : {&ArchivFile1, &ArchivFile2, &ArchivFile3}) {
      if (*f) std::fclose(*f);
      *f = nullptr;
    }
    MnuAllesEntfernen();
    platform::SetzeUhr(nullptr);
    platform::SetzeFreiMessung(nullptr);
    ImTempVerzeichnis::TearDown();
  }

  // Start-up as far as a picture phase needs it: switches and words of the
  // command line, error file, tables, the three lists and the menu marks.
  void Starten(std::initializer_list<const char*> woerter) {
    std::vector<std::string> w = {"KALMO"};
    for (const char* s : woerter) w.emplace_back(s);
    std::vector<char*> argv;
    for (std::string& s : w) argv.push_back(s.data());
    const int argc = static_cast<int>(argv.size());
    ASSERT_EQ(0, SchalterAuswerten(argc, argv.data()));
    ZeichensatzUndTreiber(argc, argv.data());
    FehlerFileOeffnen();
    ArchivAnlegen();
    TabellenAnlegen();
    KksListeLesen();
    KooListeLesen();
    BilderListeLesen();
    MnuAllesEntfernen();
    MenueTabellenEinrichten();
  }

  // The headless presenter with the script as its input.
  void Skript(const std::string& text) {
    dir_.Schreiben("skript.txt", text);
    setenv("KALMO_DISPLAY", "headless", 1);
    setenv("KALMO_SCRIPT", dir_.Datei("skript.txt").c_str(), 1);
    platform::PresenterErgebnis r = platform::PresenterStarten();
    ASSERT_TRUE(r.ok) << r.fehler;
  }

  // The error file with every log prefix shortened to "<MODUL> ".
  std::string Log() {
    std::string t = FehlerFileLesen();
    std::string aus;
    for (const std::string& z : Zeilen(t)) {
      size_t a = z.find('<'), b = z.find("> ");
      if (a != std::string::npos && b != std::string::npos && a < b) {
        std::string modul = z.substr(a + 1, z.find(':', a) - a - 1);
        modul.erase(0, modul.find_first_not_of(' '));
        aus += "<" + modul + "> " + z.substr(b + 2) + "\n";
      } else {
        aus += z + "\n";
      }
    }
    return aus;
  }

  Schirmfoto Foto(const std::string& name) {
    Schirmfoto f;
    EXPECT_TRUE(f.Lesen(dir_.Datei(name))) << name;
    return f;
  }

  GewarteteUhr uhr_;
};

}  // namespace kalmo::testhilfe
