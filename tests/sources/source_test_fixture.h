// A fresh temporary directory with its own error file, the tables at their
// start-up values and the switches of a command line: the setting in which
// the file sources are tested.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "installation/config_file.h"
#include "logging/error_file.h"
#include "model/tables.h"
#include "model/text_fields.h"
#include "startup/command_line.h"
#include "startup/table_allocation.h"

namespace kalmo::testing {

// A fresh temporary directory for each test, removed afterwards.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char muster[] = "/tmp/kalmo_test_XXXXXX";
    ASSERT_NE(mkdtemp(muster), nullptr);
    dir_ = muster;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Pfad(const std::string& name) const { return dir_ + "/" + name; }

  std::string Schreiben(const std::string& name, const std::string& inhalt) const {
    std::string p = Pfad(name);
    std::ofstream(p, std::ios::binary) << inhalt;
    return p;
  }

  static std::string Lesen(const std::string& pfad) {
    std::ifstream f(pfad, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }

  std::string dir_;
};

class SourceTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    CnfVoreinstellungen();
    TextKopieren(fehler_file, sizeof fehler_file, Pfad("Fehler.kal").c_str());
    OpenCloseFehlerFile();
    if (!SpeicherBelegt()) SpeicherAlloc();
    SpeicherInit();
    Schalter({});
  }

  void TearDown() override {
    if (FehlerFile) OpenCloseFehlerFile();
    TempDirTest::TearDown();
  }

  // The option words as the command line "kalmo SWITCHES..." sets them.
  static void Schalter(const std::vector<std::string>& schalter) {
    std::vector<std::string> worte{"kalmo"};
    worte.insert(worte.end(), schalter.begin(), schalter.end());
    std::vector<char*> argv;
    for (std::string& w : worte) argv.push_back(w.data());
    ASSERT_EQ(SchalterAuswerten(static_cast<int>(argv.size()), argv.data()), 0);
  }

  // The error file as written so far (also by a death test's child).
  std::string FehlerText() const {
    if (FehlerFile) std::fflush(FehlerFile);
    return Lesen(Pfad("Fehler.kal"));
  }

  // Every channel holds a value and a status of "the previous cycle".
  static void VorigerZyklus() {
    for (int k = 0; k < MAX_KANAELE; ++k) {
      Werte[k]->Wert = 100.0f + static_cast<float>(k);
      Werte[k]->Status = 0x0F00;
    }
  }
};

}  // namespace kalmo::testing
