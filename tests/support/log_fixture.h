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
  // Closes the error file (end line) and returns its bytes.
  std::string FehlerFileLesen();
  // Allocates and initialises the tables; TearDown releases them.
  void TabellenAnlegen();

  TempVerzeichnis dir_;

 private:
  std::string vorher_;
};

// The number of times teil occurs in text.
int Anzahl(const std::string& text, const std::string& teil);

}  // namespace kalmo::testhilfe
