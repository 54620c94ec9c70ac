// A working directory of its own for unit tests that write files: the test
// process moves into a fresh temporary directory, the settings are the
// built-in defaults, and the error file can be opened there and read back.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "run_kalmo.h"

namespace kalmo::testhilfe {

class ImTempVerzeichnis : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the error file (the default name) the way start-up does.
  void FehlerFileOeffnen();
  // Closes the error file (end line) and returns its bytes; after a death
  // test, the bytes the child left (it has closed the file itself).
  std::string FehlerFileLesen();
  // Call right before a death test: the child then starts with empty stream
  // buffers, so nothing written before is written twice.
  void VorDemKind();
  // Allocates and initialises the tables; TearDown releases them.
  void TabellenAnlegen();

  TempVerzeichnis dir_;

 private:
  std::string vorher_;
  bool kind_lief_ = false;
};

// The number of times stueck occurs in text.
int Anzahl(const std::string& text, const std::string& stueck);

}  // namespace kalmo::testhilfe
