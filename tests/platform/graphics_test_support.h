// Shared by the graphics tests: a scratch folder, an installed driver, the
// error file's lines, and pixel helpers.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "logging/error_file.h"
#include "model/settings.h"
#include "model/text_fields.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/graphics/graphics_screen.h"

namespace kalmo::testing {

// A fresh temporary folder that is the current directory while it lives.
class ArbeitsOrdner {
 public:
  ArbeitsOrdner() {
    char muster[] = "/tmp/kalmo_gfx_XXXXXX";
    pfad_ = ::mkdtemp(muster);
    alt_ = std::filesystem::current_path();
    std::filesystem::current_path(pfad_);
  }
  ~ArbeitsOrdner() {
    std::filesystem::current_path(alt_);
    std::filesystem::remove_all(pfad_);
  }
  const std::string& Pfad() const { return pfad_; }

 private:
  std::string pfad_;
  std::filesystem::path alt_;
};

inline void DateiSchreiben(const std::string& name, const std::string& inhalt) {
  std::ofstream(name, std::ios::binary) << inhalt;
}

inline std::string DateiLesen(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline std::string TreiberText(int breite, int hoehe, int farben, int klasse) {
  return "KALMO-GRAFIKTREIBER 1\nBREITE " + std::to_string(breite) + "\nHOEHE " +
         std::to_string(hoehe) + "\nFARBEN " + std::to_string(farben) + "\nKLASSE " +
         std::to_string(klasse) + "\n";
}

// Installs a driver of that kind from a file in the current folder.
inline void TreiberInstallieren(int breite, int hoehe, int farben, int klasse) {
  DateiSchreiben("TEST.GTR", TreiberText(breite, hoehe, farben, klasse));
  ASSERT_EQ(0, installiere("TEST.GTR"));
}

// The error file in the current folder, opened as start-up opens it.
class FehlerProtokoll {
 public:
  FehlerProtokoll() {
    TextKopieren(fehler_file, CNF_NAME_LAENGE, "Fehler.kal");
    OpenCloseFehlerFile();
  }
  ~FehlerProtokoll() {
    if (FehlerFile) OpenCloseFehlerFile();
  }
  // Everything written so far.
  std::string Text() {
    std::fflush(FehlerFile);
    return DateiLesen("Fehler.kal");
  }
};

inline uint8_t Pixel(int x, int zeile) {
  return platform::GrafikSchirm().At(x, zeile);
}

inline void SchirmFuellen(uint8_t farbe) {
  auto& s = platform::GrafikSchirm();
  std::fill(s.pixel.begin(), s.pixel.end(), farbe);
}

inline long PixelAnzahl(uint8_t farbe) {
  const auto& p = platform::GrafikSchirm().pixel;
  return std::count(p.begin(), p.end(), farbe);
}

}  // namespace kalmo::testing
