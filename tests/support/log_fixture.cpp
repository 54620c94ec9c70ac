/*
 * Gives a test its own working directory with default settings and undoes that afterwards.
 * TearDown closes the error file and frees the tables if a test left them so, then moves back
 * before the fixture's destructor removes the directory.
 */
#include "log_fixture.h"

#include <unistd.h>

#include <climits>
#include <cstdio>

#include "installation/config_file.h"
#include "logging/error_file.h"
#include "model/options.h"
#include "model/tables.h"
#include "model/time_functions.h"
#include "startup/exit_steps.h"
#include "startup/table_allocation.h"

namespace kalmo::testhilfe {

void ImTempVerzeichnis::SetUp() {
  // An earlier test may have left the process in a directory it removed:
  // then the way back is the root, which always exists.
  char puffer[PATH_MAX];
  vorher_ = ::getcwd(puffer, sizeof puffer) ? puffer : "/";
  ASSERT_EQ(::chdir(dir_.Pfad().c_str()), 0);
  CnfVoreinstellungen();
  EndeSchritteAnmelden();
  Flag = 0;
  kalmo::Test = TEST_MAUS;
  Zeit();
}

void ImTempVerzeichnis::TearDown() {
  if (FehlerFile) OpenCloseFehlerFile();
  if (SpeicherBelegt()) SpeicherFree();
  ASSERT_EQ(::chdir(vorher_.c_str()), 0);
}

void ImTempVerzeichnis::FehlerFileOeffnen() {
  OpenCloseFehlerFile();
}

void ImTempVerzeichnis::VorDemKind() {
  std::fflush(nullptr);
  kind_lief_ = true;
}

std::string ImTempVerzeichnis::FehlerFileLesen() {
  // The parent may still have the file open here; closing it would add a second end line to the
  // child's text.
  if (kind_lief_) return dir_.Lesen(fehler_file);
  if (FehlerFile) OpenCloseFehlerFile();
  return dir_.Lesen(fehler_file);
}

void ImTempVerzeichnis::TabellenAnlegen() {
  SpeicherAlloc();
  SpeicherInit();
}

int Anzahl(const std::string& text, const std::string& stueck) {
  int n = 0;
  // The search resumes behind each hit, so overlapping hits are not counted: "aa" occurs once in
  // "aaa".
  for (size_t p = text.find(stueck); p != std::string::npos;
       p = text.find(stueck, p + stueck.size()))
    ++n;
  return n;
}

}  // namespace kalmo::testhilfe
