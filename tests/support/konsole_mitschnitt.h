// Records what the program writes to its console (CP437) in a file, so that
// a death test's child leaves its screen output for the parent to read.
// A clear of the screen is recorded as "<CLS>".
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/display/console.h"

namespace kalmo::testhilfe {

class KonsolenMitschnitt : public platform::KonsolenZiel {
 public:
  explicit KonsolenMitschnitt(const std::string& datei) : datei_(datei) {
    if (FILE* f = std::fopen(datei_.c_str(), "w")) std::fclose(f);
    platform::SetzeKonsolenZiel(this);
  }
  ~KonsolenMitschnitt() override { platform::SetzeKonsolenZiel(nullptr); }
  void Schreiben(std::string_view cp437) override { Anhaengen(cp437); }
  void Loeschen() override { Anhaengen("<CLS>"); }

 private:
  void Anhaengen(std::string_view text) {
    if (FILE* f = std::fopen(datei_.c_str(), "a")) {
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
  }
  std::string datei_;
};

}  // namespace kalmo::testhilfe
