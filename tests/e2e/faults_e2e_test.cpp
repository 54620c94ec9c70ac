// Faults from outside while the real binary runs the demo plant: signals,
// a kill, a full disk, a list that cannot be read, a values file that goes
// away, a recorder line that goes away and an external program that crashes.
// Each gives its reaction, and no file is left with a torn record.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "running_kalmo.h"

namespace kalmo::testhilfe {
namespace {

// The script is UTF-8: the wait stops before the umlaut of "Menü".
const std::string kMenue = "waittext Mit [Alt] oder [F10] ins Men\n";
const std::string kArchiv = "key Alt+a\nkey Alt+a\nkey a\n";
const std::string kProtokoll = "key Alt+a\nkey Alt+a\nkey p\n";
const std::string kWerteFile = "key Alt+d\nkey w\n";
const std::string kPiezograph = "key Alt+d\nkey p\n";
const std::string kProgramm = "key Alt+d\nkey r\n";
const std::string kErstesBild = "key 1\nwait 600000\n";
// -t6: a short cycle that is overrun (a busy machine, the recorder's fixed
// waits, the external program) does not end the run.
const std::vector<std::string> kT6 = {"-t6"};

// What every end must leave: the binary archive holds whole blocks only, and
// every text file the program wrote ends with a line end.
void KeinZerrissenerSatz(const TempVerzeichnis& dir) {
  const std::string asb = dir.Lesen("ASB.kal");
  EXPECT_TRUE(asb.size() == 0 || asb.size() == 10240) << "ASB.kal: " << asb.size() << " bytes";
  for (const char* name : {"Fehler.kal", "Archiv.kal", "Prot.kal"}) {
    if (!dir.Vorhanden(name)) continue;
    const std::string t = dir.Lesen(name);
    EXPECT_TRUE(t.empty() || t.back() == '\n') << name << " ends inside a line";
  }
}

std::string LetzteZeile(const std::string& text) {
  std::vector<std::string> z = Zeilen(text);
  return z.empty() ? "" : z.back();
}

// Waits for the end and checks it: the exit code, each of the lines once in
// the error file, its end line last, and no torn record anywhere.
void EndetMit(LaufendesKalmo& k, const TempVerzeichnis& dir, int exit_code,
              const std::vector<std::string>& zeilen) {
  KalmoErgebnis e = k.Ende(30);
  EXPECT_EQ(e.exit_code, exit_code);
  const std::string log = dir.Lesen("Fehler.kal");
  for (const std::string& z : zeilen) EXPECT_EQ(Vorkommen(log, z), 1) << z;
  EXPECT_EQ(LetzteZeile(log).rfind("Fehler- File End ", 0), 0u) << LetzteZeile(log);
  KeinZerrissenerSatz(dir);
}

// Runs the demo with the script until bereit holds, then brings the fault.
struct Lauf {
  TempVerzeichnis dir;
  std::string skript;

  explicit Lauf(const std::string& s, int kalmo_delay_ms = 50) : skript(s) {
    DemoAnlageAnlegen(dir, kalmo_delay_ms);
    dir.Schreiben("skript.txt", skript);
  }
  Umgebung Mit(Umgebung u = {}) const {
    u.emplace_back("KALMO_SCRIPT", dir.Datei("skript.txt"));
    return u;
  }
  // At least n time lines in the ASCII archive and a full block in ASB.kal.
  std::function<bool()> Zyklen(int n) const {
    return [this, n] {
      return ArchivZeitzeilen(dir.Lesen("Archiv.kal")) >= n && dir.Lesen("ASB.kal").size() == 10240;
    };
  }
};

TEST(FaultsE2e, TermAndIntInAPictureEndInOrder) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    Lauf l(kMenue + kArchiv + kProtokoll + kErstesBild);
    LaufendesKalmo k(l.dir.Pfad(), kT6, l.Mit());
    ASSERT_TRUE(k.WartenBis(l.Zyklen(12), 60)) << l.dir.Lesen("Fehler.kal");
    k.Signal(sig);
    KalmoErgebnis e = k.Ende(20);
    EXPECT_EQ(e.exit_code, 0);
    EXPECT_EQ(e.signal, 0);
    const std::string log = l.dir.Lesen("Fehler.kal");
    EXPECT_EQ(LetzteZeile(log).rfind("Fehler- File End ", 0), 0u) << LetzteZeile(log);
    EXPECT_EQ(Vorkommen(log, "ENDE ! Freispeicher:"), 1);
    // Both files were closed: everything written is on disk, in whole lines.
    EXPECT_GT(Vorkommen(l.dir.Lesen("Prot.kal"), "Meldungsprotokoll vom:"), 0);
    EXPECT_GE(ArchivZeitzeilen(l.dir.Lesen("Archiv.kal")), 12);
    KeinZerrissenerSatz(l.dir);
  }
}

TEST(FaultsE2e, AfterAKillTheNextStartCreatesTheBinaryArchiveAnew) {
  Lauf l(kMenue + kArchiv + kErstesBild);
  {
    LaufendesKalmo k(l.dir.Pfad(), kT6, l.Mit());
    ASSERT_TRUE(k.WartenBis(l.Zyklen(12), 60));
    k.Signal(SIGKILL);
    EXPECT_EQ(k.Ende(10).signal, SIGKILL);
  }
  EXPECT_EQ(l.dir.Lesen("ASB.kal").size(), 10240u);
  const std::string archiv = l.dir.Lesen("Archiv.kal");
  KeinZerrissenerSatz(l.dir);

  // The next run: to the menu and out with F3; no cycle runs.
  l.dir.Schreiben("skript.txt", kMenue + "key F3\n");
  LaufendesKalmo k(l.dir.Pfad(), kT6, l.Mit());
  KalmoErgebnis e = k.Ende(30);
  EXPECT_EQ(e.exit_code, 0);
  EXPECT_EQ(l.dir.Lesen("ASB.kal"), "");
  // The ASCII archive is only appended to, and it was not opened this time.
  EXPECT_EQ(l.dir.Lesen("Archiv.kal"), archiv);
  const std::string log = l.dir.Lesen("Fehler.kal");
  EXPECT_EQ(log.rfind("Fehler- File vom ", 0), 0u);
  EXPECT_EQ(LetzteZeile(log).rfind("Fehler- File End ", 0), 0u);
}

// KALMO_FREE_KB gives the free-space check its figure: 512 kB pass, 511 kB
// end the run with a file error when the file is opened.
TEST(FaultsE2e, FullDiskEndsTheRunWhenAFileIsOpened) {
  struct Fall {
    std::string wahl;
    std::string datei;
    std::string gemeldet;  // the check writes the path in capitals
    std::string frei_kb;
    int exit_code;
  };
  const Fall faelle[] = {
      {kArchiv, "Archiv.kal", "ARCHIV.KAL", "511", 3},
      {kProtokoll, "Prot.kal", "PROT.KAL", "511", 3},
      {kArchiv, "Archiv.kal", "ARCHIV.KAL", "512", 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.datei + " with " + f.frei_kb + " kB");
    Lauf l(kMenue + f.wahl + "wait 200\nkey F3\n");
    LaufendesKalmo k(l.dir.Pfad(), kT6, l.Mit({{"KALMO_FREE_KB", f.frei_kb}}));
    KalmoErgebnis e = k.Ende(30);
    EXPECT_EQ(e.exit_code, f.exit_code);
    const std::string log = l.dir.Lesen("Fehler.kal");
    if (f.exit_code == 3) {
      EXPECT_EQ(Vorkommen(log, "DiskFree: C:  hat nur 511 KBytes frei. 1 KBytes zu wenig !!\n"), 1);
      EXPECT_EQ(Vorkommen(log, "Es ist ein Fehler in DiskFree aufgetreten ! (File '" + f.gemeldet +
                                   "' ??? )\n"),
                1);
      EXPECT_EQ(
          Vorkommen(log, "ppexit: Es ist ein File- Fehler aufgetreten >" + f.gemeldet + "<\n"), 1);
      EXPECT_FALSE(l.dir.Vorhanden(f.datei));
    } else {
      EXPECT_EQ(Vorkommen(log, "DiskFree: C:  hat 512 KBytes frei.\n"), 1);
      EXPECT_TRUE(l.dir.Vorhanden(f.datei));
    }
    EXPECT_EQ(LetzteZeile(log).rfind("Fehler- File End ", 0), 0u);
    KeinZerrissenerSatz(l.dir);
  }
}

// A list that is there but cannot be read (a directory in its place) is a
// file error, as a missing one is, not an empty list.
TEST(FaultsE2e, UnreadableListIsAFileError) {
  for (const char* liste : {"DefKKS.kal", "DefBild.kal"}) {
    SCOPED_TRACE(liste);
    Lauf l(kMenue + "key F3\n");
    std::filesystem::remove(l.dir.Datei(liste));
    std::filesystem::create_directory(l.dir.Datei(liste));
    LaufendesKalmo k(l.dir.Pfad(), kT6, l.Mit());
    EndetMit(k, l.dir, 3,
             {std::string("ppexit: Es ist ein File- Fehler aufgetreten >") + liste + "<\n"});
  }
}

TEST(FaultsE2e, ValuesFileThatDisappearsIsAFileError) {
  Lauf l(kMenue + kArchiv + kWerteFile + kErstesBild);
  std::string werte;
  for (int i = 0; i < 36; ++i) werte += std::to_string(i) + " 0 " + std::to_string(i % 7) + ".5\n";
  l.dir.Schreiben("SimOut.Dat", werte);
  LaufendesKalmo k(l.dir.Pfad(), kT6, l.Mit());
  ASSERT_TRUE(k.WartenBis([&] { return l.dir.Lesen("ASB.kal").size() == 10240; }, 60));
  std::filesystem::remove(l.dir.Datei("SimOut.Dat"));
  EndetMit(k, l.dir, 3,
           {"Der File SimOut.Dat konnte nicht gelesen werden !\n",
            "ppexit: Es ist ein File- Fehler aufgetreten >SimOut.Dat<\n"});
}

// The recorder's line is a pty; its other end closes while the cycles ask
// for values. The loss is logged once, the run goes on and ends in order.
TEST(FaultsE2e, RecorderLineThatGoesAwayIsLoggedAndTheRunGoesOn) {
  // Close-on-exec: kalmo must not hold the other end open itself.
  int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string slave = ::ptsname(master);
  Lauf l(kMenue + kPiezograph + kErstesBild);
  LaufendesKalmo k(l.dir.Pfad(), kT6, l.Mit({{"KALMO_COM1", slave}}));
  // Requests arrive on the line once the source runs.
  ::fcntl(master, F_SETFL, O_NONBLOCK);
  ASSERT_TRUE(k.WartenBis(
      [&] {
        char b[64];
        return ::read(master, b, sizeof b) > 0;
      },
      60));
  ::close(master);
  // A few cycles (each waits about a second for the recorder) without it.
  EXPECT_FALSE(k.WartenBis([] { return false; }, 4));
  EXPECT_TRUE(k.Laeuft());
  k.Signal(SIGTERM);
  KalmoErgebnis e = k.Ende(30);
  EXPECT_EQ(e.exit_code, 0);
  const std::string log = l.dir.Lesen("Fehler.kal");
  EXPECT_EQ(Vorkommen(log, "nicht mehr erreichbar"), 1);
  EXPECT_EQ(LetzteZeile(log).rfind("Fehler- File End ", 0), 0u);
  KeinZerrissenerSatz(l.dir);
}

// The sample acquisition program as Sim.exe, told to die by a signal after
// writing its values: the signal is logged and the run ends with kind 1.
TEST(FaultsE2e, ExternalProgramThatCrashesEndsTheRunWithItsCode) {
  Lauf l(kMenue + kArchiv + kProgramm + kErstesBild);
  std::filesystem::copy_file(std::string(KALMO_TOOLS_DIR) + "/kalmo_sim", l.dir.Datei("Sim.exe"));
  l.dir.Schreiben("kalmo_sim.opt", "kanaele 36\n");
  LaufendesKalmo k(l.dir.Pfad(), kT6, l.Mit());
  ASSERT_TRUE(k.WartenBis([&] { return l.dir.Lesen("ASB.kal").size() == 10240; }, 60))
      << l.dir.Lesen("Fehler.kal");
  // Replaced in one step: the program never reads half of the new options.
  l.dir.Schreiben("neu.opt", "kanaele 36\nsignal 11\n");
  std::filesystem::rename(l.dir.Datei("neu.opt"), l.dir.Datei("kalmo_sim.opt"));
  EndetMit(k, l.dir, 1,
           {"Fehler beim Aufruf vom externen Erfassungsprog. ! (Signal=11)\n",
            "Text  : Fehlercode != 0 während des externen Erfassungsprogs. !\n"});
}

// An external program that never ends and ignores SIGTERM: SIGTERM to
// kalmo, or Ctrl+C at the terminal (SIGINT to kalmo's process group), ends
// the program after the child in order, with kind 0; the child never sees
// the terminal's signal and is not reported as failed.
TEST(FaultsE2e, EndRequestWhileTheExternalProgramHangsEndsInOrder) {
  struct Fall {
    const char* name;
    int signal;
    bool gruppe;
  } faelle[] = {{"SIGTERM", SIGTERM, false}, {"Ctrl+C", SIGINT, true}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Lauf l(kMenue + kProgramm + kErstesBild);
    l.dir.Schreiben("Sim.exe",
                    "#!/bin/sh\ntrap '' TERM\necho da > laeuft.txt\n"
                    "while :; do sleep 1; done\n");
    std::filesystem::permissions(l.dir.Datei("Sim.exe"), std::filesystem::perms::owner_all);
    LaufendesKalmo k(l.dir.Pfad(), kT6, l.Mit());
    ASSERT_TRUE(k.WartenBis([&] { return l.dir.Vorhanden("laeuft.txt"); }, 60))
        << l.dir.Lesen("Fehler.kal");
    if (f.gruppe) {
      k.GruppenSignal(f.signal);
    } else {
      k.Signal(f.signal);
    }
    EndetMit(k, l.dir, 0, {"ENDE ! Freispeicher:"});
    EXPECT_EQ(Vorkommen(l.dir.Lesen("Fehler.kal"), "Erfassungsprog"), 0);
  }
}

// The external program inherits none of the files kalmo holds open (the
// error file, both archives, the message protocol): the sample program lists
// the descriptors it was started with.
TEST(FaultsE2e, ExternalProgramInheritsNoOpenFile) {
  Lauf l(kMenue + kArchiv + kProtokoll + kProgramm + kErstesBild);
  std::filesystem::copy_file(std::string(KALMO_TOOLS_DIR) + "/kalmo_sim", l.dir.Datei("Sim.exe"));
  l.dir.Schreiben("kalmo_sim.opt", "kanaele 36\ndeskriptoren fds.txt\n");
  LaufendesKalmo k(l.dir.Pfad(), kT6, l.Mit());
  ASSERT_TRUE(k.WartenBis(
      [&] {
        return l.dir.Vorhanden("fds.txt") && ArchivZeitzeilen(l.dir.Lesen("Archiv.kal")) >= 2;
      },
      60))
      << l.dir.Lesen("Fehler.kal");
  k.Signal(SIGTERM);
  EndetMit(k, l.dir, 0, {});
  const std::string offen = l.dir.Lesen("fds.txt");
  EXPECT_EQ(offen.find(l.dir.Pfad()), std::string::npos) << offen;
}

}  // namespace
}  // namespace kalmo::testhilfe
