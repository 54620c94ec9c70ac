#include "platform/os/child_process.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../sources/source_test_fixture.h"
#include "platform/display/presenter.h"
#include "platform/os/signals.h"

namespace kalmo::platform {
namespace {

const std::string kToolsDir = KALMO_TOOLS_DIR;

// The sample acquisition program as the child, set up by its option file.
class ChildProcessTest : public testing::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    setenv("KALMO_SIM_OPTIONEN", Pfad("kalmo_sim.opt").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("KALMO_SIM_OPTIONEN");
    TempDirTest::TearDown();
  }

  KindErgebnis Sample(const std::string& optionen) {
    Schreiben("kalmo_sim.opt", optionen);
    std::string programm = kToolsDir + "/kalmo_sim";
    return ProgrammAusfuehren(programm.c_str(), {programm, dir_ + "/SimOut.Dat"});
  }
};

// In a death test's child: nothing it holds open reaches a child it starts,
// so that a child left running cannot keep the test waiting for the end of
// the death test's pipe.
void NichtsVererben() {
  for (int fd = 3; fd < 1024; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

struct EndeFall {
  const char* optionen;
  KindErgebnis::Art art;
  int code;
};

TEST_F(ChildProcessTest, ExitCodeOrSignalOfTheChild) {
  const EndeFall faelle[] = {
      {"ende 0\n", KindErgebnis::Art::Beendet, 0},
      {"ende 22\n", KindErgebnis::Art::Beendet, 22},
      {"ende 255\n", KindErgebnis::Art::Beendet, 255},
      {"signal 15\n", KindErgebnis::Art::Signal, 15},
      {"signal 6\n", KindErgebnis::Art::Signal, 6},
  };
  for (const EndeFall& f : faelle) {
    KindErgebnis e = Sample(f.optionen);
    EXPECT_EQ(e.art, f.art) << f.optionen;
    EXPECT_EQ(e.code, f.code) << f.optionen;
  }
}

// The path is found without regard to case; argument 0 is passed as given and
// the other arguments reach the child word for word, no shell between.
TEST_F(ChildProcessTest, ArgumentVectorAsGivenWithoutShell) {
  Schreiben("kalmo_sim.opt", "aufruf " + dir_ + "/aufruf.txt\nende 0\n");
  std::string dos = kToolsDir + "/KALMO_SIM";
  std::string werte = dir_ + "/Werte $(touch boese);touch boese *.Dat";
  KindErgebnis e = ProgrammAusfuehren(dos.c_str(), {dos, werte});
  EXPECT_EQ(e.art, KindErgebnis::Art::Beendet);
  EXPECT_EQ(e.code, 0);
  EXPECT_EQ(Lesen(Pfad("aufruf.txt")), "argc=2\nargv[0]=" + dos + "\nargv[1]=" + werte + "\n");
  EXPECT_TRUE(std::filesystem::exists(werte));
  EXPECT_FALSE(std::filesystem::exists("boese"));
}

// Signals this program blocks are not blocked in the child.
TEST_F(ChildProcessTest, ChildStartsWithNoSignalBlocked) {
  sigset_t term, alt;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &term, &alt), 0);
  KindErgebnis e = Sample("signal 15\n");
  pthread_sigmask(SIG_SETMASK, &alt, nullptr);
  EXPECT_EQ(e.art, KindErgebnis::Art::Signal);
  EXPECT_EQ(e.code, 15);
}

// A child in a group of its own: a Ctrl+C at the terminal reaches this
// program only.
TEST_F(ChildProcessTest, ChildLeadsAProcessGroupOfItsOwn) {
  std::string skript =
      Schreiben("gruppe.sh", "#!/bin/sh\nset -- $(cat /proc/$$/stat)\n[ \"$5\" = \"$$\" ]\n");
  chmod(skript.c_str(), 0755);
  KindErgebnis e = ProgrammAusfuehren(skript.c_str(), {skript});
  EXPECT_EQ(e.art, KindErgebnis::Art::Beendet);
  EXPECT_EQ(e.code, 0) << "the child's group is its own process id";
}

// A child that never ends is ended on an end request: SIGTERM, and SIGKILL
// after a grace when it ignores SIGTERM; the call returns with that signal.
TEST_F(ChildProcessTest, EndRequestEndsAChildThatNeverEnds) {
  struct Fall {
    const char* skript;
    int signal;
  } faelle[] = {
      {"#!/bin/sh\nexec sleep 120 </dev/null >/dev/null 2>&1\n", SIGTERM},
      {"#!/bin/sh\nexec </dev/null >/dev/null 2>&1\ntrap '' TERM\nwhile :; do sleep 1; done\n",
       SIGKILL},
  };
  for (const Fall& f : faelle) {
    std::string skript = Schreiben("ewig.sh", f.skript);
    chmod(skript.c_str(), 0755);
    EXPECT_EXIT(
        {
          ::alarm(20);
          NichtsVererben();
          SignaleEinrichten();
          std::thread spaeter([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ::kill(::getpid(), SIGTERM);
          });
          KindErgebnis e = ProgrammAusfuehren(skript.c_str(), {skript});
          spaeter.join();
          std::exit(e.art == KindErgebnis::Art::Signal && EndeAngefordert() ? e.code : 100);
        },
        ::testing::ExitedWithCode(f.signal), "")
        << f.skript;
  }
}

// Closing the window while the child runs is an end request too: the wait
// keeps the window alive and sees it. alarm() bounds a wait that would not.
TEST_F(ChildProcessTest, ClosingTheWindowEndsTheWaitForTheChild) {
  std::string skript =
      Schreiben("ewig.sh", "#!/bin/sh\nexec sleep 120 </dev/null >/dev/null 2>&1\n");
  chmod(skript.c_str(), 0755);
  EXPECT_EXIT(
      {
        ::alarm(20);
        NichtsVererben();
        setenv("KALMO_DISPLAY", "sdl", 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        if (!PresenterStarten().ok) std::exit(90);
        std::thread schliessen([] {
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          SDL_Event e{};
          e.type = SDL_QUIT;
          SDL_PushEvent(&e);
        });
        KindErgebnis e = ProgrammAusfuehren(skript.c_str(), {skript});
        schliessen.join();
        PresenterBeenden();
        std::exit(e.art == KindErgebnis::Art::Signal && EndeAngefordert() ? e.code : 100);
      },
      ::testing::ExitedWithCode(SIGTERM), "");
}

TEST_F(ChildProcessTest, WhatCannotBeStartedGivesMinus1) {
  std::string kein_recht = Schreiben("kein_recht", "#!/bin/sh\nexit 0\n");
  chmod(kein_recht.c_str(), 0644);
  std::string kein_programm = Schreiben("kein_programm", "nur Text\n");
  chmod(kein_programm.c_str(), 0755);
  const std::string namen[] = {dir_ + "/fehlt", kein_recht, kein_programm, dir_, "", "PRN"};
  for (const std::string& n : namen) {
    KindErgebnis e = ProgrammAusfuehren(n.c_str(), {n, "x"});
    EXPECT_EQ(e.art, KindErgebnis::Art::NichtGestartet) << n;
    EXPECT_EQ(e.code, -1) << n;
  }
}

}  // namespace
}  // namespace kalmo::platform
