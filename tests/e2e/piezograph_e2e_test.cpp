// The recorder as the data source of the built kalmo: the recorder emulator
// on a pty stands in for COM1, the source is chosen in the menu, and the
// values of every reply appear in the ASCII archive.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../support/log_fixture.h"
#include "../support/run_kalmo.h"
#include "model/status_bits.h"
#include "source_installation.h"

extern char** environ;

namespace kalmo {
namespace {

// The emulator as a child of the test; its first output line is the device
// the program under test opens.
class Emulator {
 public:
  explicit Emulator(std::vector<std::string> optionen = {}) {
    std::string programm = std::string(KALMO_TOOLS_DIR) + "/piezo_emulator";
    std::vector<char*> argv = {programm.data()};
    for (std::string& o : optionen) argv.push_back(o.data());
    argv.push_back(nullptr);
    int rohr[2];
    if (::pipe(rohr) != 0) return;
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_adddup2(&aktionen, rohr[1], 1);
    posix_spawn_file_actions_addclose(&aktionen, rohr[0]);
    if (posix_spawn(&pid_, programm.c_str(), &aktionen, nullptr, argv.data(), environ) != 0)
      pid_ = 0;
    posix_spawn_file_actions_destroy(&aktionen);
    ::close(rohr[1]);
    FILE* aus = ::fdopen(rohr[0], "r");
    char zeile[256] = {};
    if (pid_ > 0 && std::fgets(zeile, sizeof zeile, aus)) geraet_ = zeile;
    std::fclose(aus);
    while (!geraet_.empty() && geraet_.back() == '\n') geraet_.pop_back();
  }
  ~Emulator() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  const std::string& Geraet() const { return geraet_; }

 private:
  pid_t pid_ = 0;
  std::string geraet_;
};

// What the emulator sends for channel k in its reply r (counted from 1): a
// ramp per channel, every fifth channel negative.
double EmulatorWert(int k, int r) {
  return (k % 5 == 0 ? -1.0 : 1.0) * (k * 1.5 + (r % 10) * 0.25);
}

// The recorder chosen once, or twice (the second choice sets the line up
// anew), then a picture for a few cycles: every cycle makes one request, so
// the n-th cycle in the archive holds the n-th reply on channels 1 to 31.
TEST(PiezographE2e, RepliesOfTheRecorderReachTheArchiveCycleByCycle) {
  for (int wahlen : {1, 2}) {
    SCOPED_TRACE(wahlen);
    Emulator emulator;
    ASSERT_FALSE(emulator.Geraet().empty());
    testhilfe::TempVerzeichnis dir;
    testhilfe::AnlageSchreiben(dir, 32);
    // Line 2: the menu is back soon after the picture. -t1 drops the pause
    // and the cycle-time check, so the cycles follow at the pace of the
    // recorder's 1.1 s request.
    testhilfe::KonfigurationSchreiben(dir, {{2, "100"}});
    std::string skript = testhilfe::QuelleSkript('p', 3800);
    if (wahlen == 2) skript.insert(skript.find("key F10"), "key Alt+D\nkey p\n");
    dir.Schreiben("test.skript", skript);
    auto e = testhilfe::KalmoStarten(dir.Pfad(), {"-t1"},
                                     {{"KALMO_PRN", ""},
                                      {"KALMO_COM1", emulator.Geraet()},
                                      {"KALMO_SCRIPT", dir.Datei("test.skript")}},
                                     60);
    std::string log = dir.Lesen("Fehler.kal");
    ASSERT_EQ(e.exit_code, 0) << e.ausgabe << log;

    for (const char* falsch : {"nicht korrekt gelesen", "kein # vorhanden", "ist falsch",
                               "Fehler bei:", "Schnittstellenfehler"})
      EXPECT_EQ(log.find(falsch), std::string::npos) << falsch;

    std::vector<testhilfe::ArchivZyklus> zyklen = testhilfe::ArchivLesen(dir.Lesen("Archiv.kal"));
    ASSERT_GE(zyklen.size(), 2u) << log;
    for (size_t z = 0; z < zyklen.size(); ++z) {
      SCOPED_TRACE("cycle " + std::to_string(z + 1));
      const auto& kanaele = zyklen[z].kanaele;
      for (int k = 1; k <= 31; ++k) {
        auto it = kanaele.find(k);
        ASSERT_NE(it, kanaele.end()) << k;
        EXPECT_NEAR(it->second.wert, EmulatorWert(k, static_cast<int>(z) + 1), 0.001) << k;
        EXPECT_EQ(it->second.status, GEAENDERT | GUT) << k;
      }
      // Channel 0 and the channels from 32 on are never written by the
      // recorder: they appear only in the first cycle on the picture, when
      // every channel counts as changed.
      if (z == 0) {
        EXPECT_EQ(kanaele.size(), 128u);
        for (int k : {0, 32, 127}) {
          ASSERT_EQ(kanaele.count(k), 1u) << k;
          EXPECT_EQ(kanaele.at(k).wert, 0.0) << k;
          EXPECT_EQ(kanaele.at(k).status, GEAENDERT) << k;
        }
      } else {
        EXPECT_EQ(kanaele.size(), 31u);
      }
    }
  }
}

}  // namespace
}  // namespace kalmo
