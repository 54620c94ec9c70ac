// A small plant for the cycle tests: a fresh directory, a clock that stands
// still until a test moves it, the tables, the menu marks and the error file.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <fstream>
#include <initializer_list>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cycle/archive.h"
#include "installation/config_file.h"
#include "logging/error_file.h"
#include "logging/message_protocol.h"
#include "model/options.h"
#include "model/status_bits.h"
#include "model/tables.h"
#include "model/text_fields.h"
#include "model/time_functions.h"
#include "platform/display/keyboard.h"
#include "platform/menu/menu_toolkit.h"
#include "platform/os/clock.h"
#include "platform/os/file_system.h"
#include "startup/command_line.h"
#include "startup/menu_tables.h"
#include "startup/table_allocation.h"

namespace kalmo::testplant {

inline time_t Zeitpunkt(int jahr, int monat, int tag, int stunde, int minute, int sekunde) {
  struct tm z {};
  z.tm_year = jahr - 1900;
  z.tm_mon = monat - 1;
  z.tm_mday = tag;
  z.tm_hour = stunde;
  z.tm_min = minute;
  z.tm_sec = sekunde;
  z.tm_isdst = -1;
  return std::mktime(&z);
}

class StehendeUhr : public platform::Uhr {
 public:
  time_t Jetzt() override { return jetzt; }
  uint64_t MonotonMs() override { return 0; }
  void Warten(uint32_t) override {}
  time_t jetzt = Zeitpunkt(2026, 12, 22, 8, 5, 9);
};

// Keys as a user types them; each key may take its time.
class Tasten : public platform::TastenQuelle {
 public:
  explicit Tasten(StehendeUhr* uhr) : uhr_(uhr) {}
  int WarteAufTaste() override {
    if (folge.empty()) return 27;
    auto [taste, sekunden] = folge.front();
    folge.pop_front();
    uhr_->jetzt += sekunden;
    return taste;
  }
  std::deque<std::pair<int, int>> folge;

 private:
  StehendeUhr* uhr_;
};

class Anlage : public ::testing::Test {
 protected:
  void SetUp() override {
    char vorlage[] = "/tmp/kalmo_zyklus_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(vorlage));
    dir_ = vorlage;
    char alt[4096];
    ASSERT_NE(nullptr, getcwd(alt, sizeof alt));
    alt_dir_ = alt;
    ASSERT_EQ(0, chdir(dir_.c_str()));
    platform::SetzeUhr(&uhr_);
    platform::SetzeTastenQuelle(&tasten_);
    platform::SetzeFreiMessung([](const char*, uint64_t* bytes) {
      *bytes = 100ull << 20;
      return true;
    });
    Zeit();
    CnfVoreinstellungen();
    Optionen({});
    SpeicherAlloc();
    SpeicherInit();
    MnuAllesEntfernen();
    MenueTabellenEinrichten();
    OpenCloseFehlerFile();
  }

  void TearDown() override {
    if (MeldeProtokollOffen()) OpenCloseMeldeProtokoll();
    for (FILE** f : {&ArchivFile1, &ArchivFile2, &ArchivFile3}) {
      if (*f) std::fclose(*f);
      *f = nullptr;
    }
    if (FehlerFile) OpenCloseFehlerFile();
    SpeicherFree();
    MnuAllesEntfernen();
    platform::SetzeUhr(nullptr);
    platform::SetzeTastenQuelle(nullptr);
    platform::SetzeFreiMessung(nullptr);
    ASSERT_EQ(0, chdir(alt_dir_.c_str()));
    std::system(("rm -rf " + dir_).c_str());
  }

  // The switches as on the command line ("-s", "-t3").
  static void Optionen(std::initializer_list<const char*> schalter) {
    std::vector<std::string> woerter = {"KALMO"};
    for (const char* s : schalter) woerter.emplace_back(s);
    std::vector<char*> argv;
    for (std::string& w : woerter) argv.push_back(w.data());
    SchalterAuswerten(static_cast<int>(argv.size()), argv.data());
  }

  // The values file as the only source: the evaluation then owns Zyklen and
  // the on-state of message channels.
  // An empty values file leaves every value as it is.
  static void QuelleWerteFile() {
    MnuMarker(MARKE_SIMULATION, MNU_LOESCHEN);
    MnuMarker(MARKE_WERTE_FILE, MNU_SETZEN);
    std::fclose(std::fopen(sim_out_file, "w"));
  }

  static void Grenzen(int i, int16_t typ, float uig, float upg, float opg, float oig) {
    KuerzelSatz* k = Kuerzel[i];
    k->Typ = typ;
    k->uig = uig;
    k->upg = upg;
    k->opg = opg;
    k->oig = oig;
  }

  // Channel 1 measured in the good band up to 1000, channel 2 a message
  // "offen"/"zu", the archives created: the plant the archive tests write.
  static void ArchivAnlage() {
    ArchivAnlegen();
    Grenzen(1, TYP_MESSWERT, 0, 0, 1000, 1000);
    Kuerzel[2]->Typ = TYP_MELDUNG;
    TextKopieren(Kuerzel[2]->EinText, sizeof Kuerzel[2]->EinText, "offen");
    TextKopieren(Kuerzel[2]->AusText, sizeof Kuerzel[2]->AusText, "zu");
  }

  static std::string Datei(const char* name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The error file so far, every event prefix shortened to "<MODUL> " and
  // every time prefix to "@ ".
  static std::string Log() {
    std::fflush(FehlerFile);
    std::string t = Datei(fehler_file);
    t = std::regex_replace(t, std::regex(R"(\d\d\.\d\d\.\d+ \d\d:\d\d:\d\d <\s*(\w+):\s*\d+> )"),
                           "<$1> ");
    return std::regex_replace(t, std::regex(R"(\d\d\.\d\d\.\d+ \d\d:\d\d:\d\d )"), "@ ");
  }

  static int Vorkommen(const std::string& text, const std::string& teil) {
    int n = 0;
    for (size_t p = text.find(teil); p != std::string::npos; p = text.find(teil, p + 1)) ++n;
    return n;
  }

  std::string dir_;
  std::string alt_dir_;
  StehendeUhr uhr_;
  Tasten tasten_{&uhr_};
};

}  // namespace kalmo::testplant
