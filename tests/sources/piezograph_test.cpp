// The recorder source with the serial driver against the recorder emulator
// on a pty.
#include "sources/piezograph.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "installation/config_file.h"
#include "logging/error_file.h"
#include "logging/fatal_exit.h"
#include "model/tables.h"
#include "model/text_fields.h"
#include "platform/os/memory.h"
#include "serial/port_operations.h"
#include "startup/table_allocation.h"

// Declared outside the namespaces so that it names the C library's variable; posix_spawn() passes
// it on to the emulator.
extern char** environ;

namespace kalmo {
namespace {

// The emulator's value of channel k in its reply r.
float EmulatorWert(int k, long r) {
  // Channel 5 in reply 1 gives -(7.5 + 0.25) = -7.75. Reply 2 gives -8.0, so a value left over
  // from reply 1 is noticed.
  return static_cast<float>((k % 5 == 0 ? -1.0 : 1.0) * (k * 1.5 + (r % 10) * 0.25));
}

class PiezoGegenEmulator : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array and not a literal, because mkdtemp() replaces the X characters in place.
    char vorlage[] = "/tmp/kalmo_piezo_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(vorlage));
    verzeichnis_ = vorlage;
    CnfVoreinstellungen();
    fehler_pfad_ = verzeichnis_ + "/Fehler.kal";
    TextKopieren(fehler_file, CNF_NAME_LAENGE, fehler_pfad_.c_str());
    // The same call opens the file here and closes it in TearDown(), which is why FehlerFile is
    // tested there first.
    OpenCloseFehlerFile();
    SpeicherAlloc();
    SpeicherInit();
  }

  void TearDown() override {
    // The port is released while the emulator, the error file and the tables still exist; the
    // steps below take these away in turn. The error file must be gone before rmdir(), which
    // accepts an empty directory only.
    if (PiezoEingerichtet()) DatenVomPiezoReset();
    EmulatorBeenden();
    if (FehlerFile) OpenCloseFehlerFile();
    SpeicherFree();
    unsetenv("KALMO_COM1");
    std::remove(fehler_pfad_.c_str());
    ::rmdir(verzeichnis_.c_str());
  }

  // Starts the emulator with its options; KALMO_COM1 names its pty.
  void EmulatorStarten(std::vector<std::string> optionen = {}) {
    std::string programm = std::string(KALMO_TOOLS_DIR) + "/piezo_emulator";
    // The pointers refer into programm and optionen, so both must stay unchanged until
    // posix_spawn() has returned.
    std::vector<char*> argv = {programm.data()};
    for (std::string& o : optionen) argv.push_back(o.data());
    argv.push_back(nullptr);
    int rohr[2];
    ASSERT_EQ(0, ::pipe(rohr));
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_adddup2(&aktionen, rohr[1], 1);
    posix_spawn_file_actions_addclose(&aktionen, rohr[0]);
    ASSERT_EQ(0,
              posix_spawn(&emulator_, programm.c_str(), &aktionen, nullptr, argv.data(), environ));
    posix_spawn_file_actions_destroy(&aktionen);
    ::close(rohr[1]);
    // With the parent's write end closed, fgets() sees the end of the pipe if the emulator dies
    // without a line; otherwise it would wait forever. The first line is the name of the pty.
    FILE* aus = ::fdopen(rohr[0], "r");
    char zeile[256] = {};
    ASSERT_NE(nullptr, std::fgets(zeile, sizeof zeile, aus));
    std::fclose(aus);
    std::string geraet = zeile;
    while (!geraet.empty() && geraet.back() == '\n') geraet.pop_back();
    setenv("KALMO_COM1", geraet.c_str(), 1);
  }

  void EmulatorBeenden() {
    // kill() with 0 would hit the whole process group. Setting the id back to 0 lets TearDown()
    // call this again after a test has already ended the emulator.
    if (emulator_ <= 0) return;
    ::kill(emulator_, SIGKILL);
    ::waitpid(emulator_, nullptr, 0);
    emulator_ = 0;
  }

  // The error file as written so far.
  std::string Fehlerdatei() {
    if (FehlerFile) std::fflush(FehlerFile);
    std::ifstream f(fehler_pfad_, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }

  static int Anzahl(const std::string& text, const std::string& teil) {
    int n = 0;
    for (size_t p = text.find(teil); p != std::string::npos; p = text.find(teil, p + 1)) ++n;
    return n;
  }

  std::string verzeichnis_;
  std::string fehler_pfad_;
  pid_t emulator_ = 0;
};

TEST_F(PiezoGegenEmulator, EveryRequestBringsTheRecordersValuesIntoChannels1To31) {
  EmulatorStarten();
  // Channels 0 and 32 lie just outside the recorder's range and must keep these marks.
  Werte[0]->Wert = 77.0f;
  Werte[32]->Wert = 88.0f;
  DatenVomPiezoInit();
  for (long antwort = 1; antwort <= 2; ++antwort) {
    SCOPED_TRACE(antwort);
    DatenVomPiezo();
    for (int k = 1; k <= 31; ++k) EXPECT_FLOAT_EQ(EmulatorWert(k, antwort), Werte[k]->Wert) << k;
  }
  EXPECT_FLOAT_EQ(77.0f, Werte[0]->Wert);
  EXPECT_FLOAT_EQ(88.0f, Werte[32]->Wert);
  EXPECT_EQ(0, Anzahl(Fehlerdatei(), "KALPIEZO"));
}

TEST_F(PiezoGegenEmulator, AMisbehavingRecorderIsLoggedRecordByRecord) {
  EmulatorStarten({"--channels", "10", "--dashes", "2", "--wrong-channel", "3", "--glued", "4",
                   "--long-unit", "6"});
  // Records 11 to 31 are not sent, and the 55.0 shows that they are set to 0.0 and not left alone.
  for (int k = 1; k <= 31; ++k) Werte[k]->Wert = 55.0f;
  DatenVomPiezoInit();
  DatenVomPiezo();
  EXPECT_FLOAT_EQ(EmulatorWert(1, 1), Werte[1]->Wert);
  EXPECT_FLOAT_EQ(0.0f, Werte[2]->Wert);                // dashes
  EXPECT_FLOAT_EQ(EmulatorWert(3, 1), Werte[3]->Wert);  // numbered 4, kept at 3
  EXPECT_FLOAT_EQ(0.0f, Werte[4]->Wert);                // glued to its number
  EXPECT_FLOAT_EQ(EmulatorWert(6, 1), Werte[6]->Wert);  // long unit, value kept
  for (int k = 11; k <= 31; ++k) EXPECT_FLOAT_EQ(0.0f, Werte[k]->Wert) << k;
  std::string log = Fehlerdatei();
  EXPECT_EQ(1, Anzahl(log, " 'Kanal zu groß'\n"));
  EXPECT_EQ(1, Anzahl(log, "Der Meßwert vom Piezo ist falsch\n"));
  EXPECT_EQ(1, Anzahl(log, "Die Einheit vom Piezo ist zu lang; X > 14\n"));
  // Three entries for the three messages above: the dashes add none.
  EXPECT_EQ(3, Anzahl(log, "KALPIEZO"));
}

TEST_F(PiezoGegenEmulator, NoReplyKeepsTheValuesOfTheCycleBefore) {
  EmulatorStarten({"--silent"});
  // A missing reply leaves the old value, unlike a reply with missing records, which yields 0.0.
  Werte[1]->Wert = 42.0f;
  DatenVomPiezoInit();
  DatenVomPiezo();
  EXPECT_FLOAT_EQ(42.0f, Werte[1]->Wert);
  EXPECT_EQ(1, Anzahl(Fehlerdatei(), "Die Daten vom Piezo wurden nicht korrekt gelesen !\n"));
}

TEST_F(PiezoGegenEmulator, AnOverlongReplyIsCutAndItsLastRecordsAreMissing) {
  EmulatorStarten({"--oversize"});
  DatenVomPiezoInit();
  DatenVomPiezo();
  EXPECT_STRNE("", gelesen);
  // The exact length shows that the cut text still ends in a zero byte.
  EXPECT_EQ(static_cast<size_t>(PIEZO_MAX_ANTWORT), std::strlen(gelesen));
  EXPECT_FLOAT_EQ(EmulatorWert(1, 1), Werte[1]->Wert);
  EXPECT_FLOAT_EQ(EmulatorWert(20, 1), Werte[20]->Wert);
  EXPECT_FLOAT_EQ(0.0f, Werte[31]->Wert);
}

TEST_F(PiezoGegenEmulator, ChoosingTheRecorderAgainSetsItUpAnew) {
  EmulatorStarten();
  DatenVomPiezoInit();
  DatenVomPiezoInit();
  DatenVomPiezo();
  // Still reply 1: setting up twice must not use up a reply.
  EXPECT_FLOAT_EQ(EmulatorWert(7, 1), Werte[7]->Wert);
}

TEST_F(PiezoGegenEmulator, ARecorderThatGoesAwayIsLoggedOnceAndTheRunGoesOn) {
  EmulatorStarten();
  DatenVomPiezoInit();
  DatenVomPiezo();
  EmulatorBeenden();
  DatenVomPiezo();
  DatenVomPiezo();
  std::string log = Fehlerdatei();
  // The loss is reported once, the failed read at both calls, and the values of reply 1 remain.
  EXPECT_EQ(1, Anzahl(log, "nicht mehr erreichbar"));
  EXPECT_EQ(2, Anzahl(log, "Die Daten vom Piezo wurden nicht korrekt gelesen !\n"));
  EXPECT_FLOAT_EQ(EmulatorWert(1, 1), Werte[1]->Wert);
}

TEST_F(PiezoGegenEmulator, ADeviceThatCannotBeOpenedEndsTheProgramNamingTheDevice) {
  setenv("KALMO_COM1", "/nonexistent/ttyPIEZO", 1);
  EXPECT_EXIT(DatenVomPiezoInit(), ::testing::ExitedWithCode(PPEXIT_ALLGEMEIN), "");
  std::string log = Fehlerdatei();
  EXPECT_EQ(1, Anzahl(log,
                      "'/nonexistent/ttyPIEZO' für COM1 kann nicht geöffnet werden: "
                      "No such file or directory\n"));
  EXPECT_EQ(1, Anzahl(log, "> Fehler bei: init_port()\n"));
  EXPECT_EQ(1, Anzahl(log, "Text  : Fehler bei: init_port()\n"));
}

TEST_F(PiezoGegenEmulator, AMissingBufferEndsTheProgramWithKind2) {
  EmulatorStarten();
  // The second allocation is made to fail inside the child, so the setting cannot reach later
  // tests.
  EXPECT_EXIT(
      {
        platform::SetzeBelegungsFehler(2);  // buf_out
        DatenVomPiezoInit();
      },
      ::testing::ExitedWithCode(PPEXIT_SPEICHER), "");
  std::string log = Fehlerdatei();
  EXPECT_EQ(1, Anzahl(log, "Es ist nicht genug Speicher für '*buf_out' vorhanden $"));
  EXPECT_EQ(0, Anzahl(log, "'*gelesen'"));
}

// Set in the child of the death test: did the port outlive the fatal exit?
void PortNochDa() {
  // _exit() replaces the status 0 with 9. Calling exit() again from an atexit handler would be
  // undefined.
  if (PiezoEingerichtet() || port_info(1)->uart.geraet.Offen()) _exit(9);
}

TEST_F(PiezoGegenEmulator, TheFatalExitRemovesThePort) {
  EmulatorStarten();
  // Handlers run in reverse order of registration. PortNochDa() is registered after the set-up, so
  // it looks before any handler installed during the set-up could remove the port.
  EXPECT_EXIT(
      {
        DatenVomPiezoInit();
        std::atexit(PortNochDa);
        ppexit("TEST", __LINE__, PPEXIT_NORMAL, nullptr);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kalmo
