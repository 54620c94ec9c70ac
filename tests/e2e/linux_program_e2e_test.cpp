// kalmo and its tools as Linux programs: --help and --version before the
// start-up, the fatal exit's line on standard error, and the tools' command
// lines.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/run_kalmo.h"
#include "kalmo_version.h"
#include "platform/os/cp437.h"
#include "running_kalmo.h"

namespace kalmo {
namespace {

using testhilfe::DemoAnlageAnlegen;
using testhilfe::KalmoStarten;
using testhilfe::TempVerzeichnis;

bool Leer(const TempVerzeichnis& dir) {
  return std::filesystem::is_empty(dir.Pfad());
}

TEST(LinuxProgramE2e, HelpAndVersionAnswerBeforeTheStartUpAndWriteNoFile) {
  const std::string version =
      std::string("kalmo ") + KALMO_VERSION + " (Commit " + KALMO_COMMIT + ")\n";
  struct Fall {
    std::vector<std::string> worte;
    bool hilfe;  // else the version
  };
  for (const Fall& f :
       {Fall{{"--help"}, true}, Fall{{"-h"}, true}, Fall{{"--version"}, false},
        // Anywhere on the line, before the DOS switches are read.
        Fall{{"-s", "CNF=anlage.cnf", "-?", "--version"}, false},
        Fall{{"BILD=1", "-h", "--version"}, true}, Fall{{"--version", "--help"}, false}}) {
    TempVerzeichnis dir;
    auto e = KalmoStarten(dir.Pfad(), f.worte);
    SCOPED_TRACE(f.worte.back());
    EXPECT_EQ(e.exit_code, 0);
    EXPECT_EQ(e.fehler_ausgabe, "");
    EXPECT_TRUE(Leer(dir));
    if (!f.hilfe) {
      EXPECT_EQ(e.ausgabe, version);
      continue;
    }
    EXPECT_EQ(e.ausgabe_cp437.rfind("Aufruf: kalmo [Optionen] {CNF=Datei}", 0), 0u) << e.ausgabe;
    // The DOS texts of -? and -?? are part of it, the exit codes follow.
    for (const char* teil :
         {"Bitte Kalmo.exe  wie folgt aufrufen :\n", "    -t10  keine Maus !.\n",
          "KALMO_DISPLAY=sdl|tty|headless", "Exit-Codes: 0 normales Ende", "3 Dateifehler"}) {
      EXPECT_NE(e.ausgabe_cp437.find(teil), std::string::npos) << teil;
    }
  }
}

// The help is in the character set of the locale: UTF-8 here, ISO 8859-1
// where the locale says so (built for the test when the machine has the
// locale sources).
TEST(LinuxProgramE2e, HelpIsInTheLocalesCharacterSet) {
  TempVerzeichnis dir;
  auto utf8 = KalmoStarten(dir.Pfad(), {"--help"});
  EXPECT_NE(utf8.ausgabe.find("128 Kan\xC3\xA4le"), std::string::npos);
  EXPECT_EQ(utf8.ausgabe.find('\x84'), std::string::npos);  // no CP437 byte left

  TempVerzeichnis locales;
  std::string bauen = "localedef -i de_DE -f ISO-8859-1 '" + locales.Datei("de_DE.ISO-8859-1") +
                      "' >/dev/null 2>&1";
  if (std::system(bauen.c_str()) != 0) GTEST_SKIP() << "no locale sources for de_DE";
  // The C library keeps the list of LOCPATH for the process's life, which the
  // leak check of a sanitizer build would report as a leak.
  auto latin1 = KalmoStarten(dir.Pfad(), {"--help"},
                             {{"LOCPATH", locales.Pfad()},
                              {"LC_ALL", "de_DE.ISO-8859-1"},
                              {"ASAN_OPTIONS", "detect_leaks=0"}});
  EXPECT_EQ(latin1.exit_code, 0);
  EXPECT_NE(latin1.ausgabe.find("128 Kan\xE4le"), std::string::npos) << latin1.ausgabe;
  EXPECT_TRUE(Leer(dir));
}

// A fatal exit says why on standard error as well, in one line; the normal
// end says nothing there.
TEST(LinuxProgramE2e, FatalExitWritesOneLineToStandardError) {
  struct Fall {
    const char* name;
    std::vector<std::string> worte;
    void (*anlage)(const TempVerzeichnis&);
    int exit_code;
    std::string zeile;  // the start of the line; empty: nothing on standard error
  };
  auto demo = [](const TempVerzeichnis& d) { DemoAnlageAnlegen(d, 1000); };
  auto ohne_kanalliste = [](const TempVerzeichnis& d) {
    DemoAnlageAnlegen(d, 1000);
    std::remove(d.Datei("DefKKS.kal").c_str());
  };
  auto fehler_file_im_nirgendwo = [](const TempVerzeichnis& d) {
    DemoAnlageAnlegen(d, 1000);
    std::string cnf = d.Lesen("Kalmo.cnf");
    cnf.replace(cnf.find("     Fehler.kal"), 15, " fehlt/Fehl.kal");
    d.Schreiben("Kalmo.cnf", cnf);
  };
  for (const Fall& f : {
           Fall{"file",
                {},
                ohne_kanalliste,
                3,
                "kalmo: Es ist ein File- Fehler aufgetreten >DefKKS.kal< [KALMOMA:"},
           Fall{"general",
                {"CNF="},
                demo,
                1,
                "kalmo: Es ist ein allgemeiner Fehler aufgetreten !! Text  : Falscher CNF-File !! "
                "[KALMOMA:"},
           Fall{"error file",
                {},
                fehler_file_im_nirgendwo,
                1,
                "kalmo: Fehler- File konnte nicht geöffnet werden >fehlt/Fehl.kal<"},
           Fall{"normal end", {}, demo, 0, ""},
       }) {
    SCOPED_TRACE(f.name);
    TempVerzeichnis dir;
    f.anlage(dir);
    dir.Schreiben("ende.skript", "waittext ins Men\nkey F3\n");
    auto e = KalmoStarten(dir.Pfad(), f.worte,
                          {{"KALMO_PRN", ""},
                           {"KALMO_SCRIPT", dir.Datei("ende.skript")},
                           {"XDG_CONFIG_HOME", dir.Datei("konfig")}});
    EXPECT_EQ(e.exit_code, f.exit_code);
    std::string fehler = platform::Utf8ZuCp437(e.fehler_ausgabe);
    if (f.zeile.empty()) {
      EXPECT_EQ(fehler, "");
      continue;
    }
    EXPECT_EQ(fehler.rfind(f.zeile, 0), 0u) << fehler;
    EXPECT_EQ(fehler.find('\n'), fehler.size() - 1) << "one line: " << fehler;
  }
}

struct Lauf {
  int exit_code = -1;
  std::string aus, fehler;
};

// Runs a program of the build tree in dir, standard input /dev/null; its
// output goes to files in another directory, so that dir shows only what
// the program wrote.
Lauf Starten(const TempVerzeichnis& dir, const std::string& programm, const std::string& worte) {
  TempVerzeichnis ausgaben;
  std::string befehl = "cd '" + dir.Pfad() + "' && timeout 20 '" + KALMO_TOOLS_DIR + "/" +
                       programm + "' " + worte + " >'" + ausgaben.Datei("aus") + "' 2>'" +
                       ausgaben.Datei("fehler") + "' </dev/null";
  int status = std::system(befehl.c_str());
  Lauf l;
  l.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  l.aus = ausgaben.Lesen("aus");
  l.fehler = ausgaben.Lesen("fehler");
  return l;
}

// Every tool answers --help on standard output and refuses a word it does not
// know with exit code 2, before it opens, writes or starts anything.
TEST(LinuxProgramE2e, ToolsAnswerHelpAndRefuseUnknownOptions) {
  struct Fall {
    const char* programm;
    const char* worte;
    int exit_code;
    const char* aus;     // the start of standard output ("" for none)
    const char* fehler;  // part of standard error
  };
  const Fall faelle[] = {
      {"kalmo-sim", "--help", 0, "Usage: kalmo-sim VALUESFILE", ""},
      {"kalmo-sim", "--values SimOut.Dat", 2, "", "kalmo-sim: unknown option: --values"},
      {"kalmo-sim", "-x", 2, "", "unknown option: -x"},
      {"kalmo-piezo-emulator", "-h", 0, "Usage: kalmo-piezo-emulator", ""},
      {"kalmo-piezo-emulator", "--channels 4 --loud", 2, "", "unknown option: --loud"},
      {"kalmo-demo-plant", "--help", 0, "Usage: kalmo-demo-plant [FOLDER]", ""},
      {"kalmo-demo-plant", "--fast", 2, "", "unknown option: --fast"},
      {"kalmo-demo-plant", "eins zwei", 2, "", "one folder only: zwei"},
      {"kalmo-screen-check", "--help", 0, "Usage: kalmo-screen-check", ""},
      {"kalmo-screen-check", "--leerlauf zehn", 2, "", "bad value: --leerlauf"},
      {"kalmo-screen-check", "--ruhe", 2, "", "unknown option or bad value: --ruhe"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.programm) + " " + f.worte);
    TempVerzeichnis dir;
    Lauf l = Starten(dir, f.programm, f.worte);
    EXPECT_EQ(l.exit_code, f.exit_code);
    if (*f.aus) {
      EXPECT_EQ(l.aus.rfind(f.aus, 0), 0u) << l.aus;
    } else {
      EXPECT_EQ(l.aus, "");
    }
    EXPECT_NE(l.fehler.find(f.fehler), std::string::npos) << l.fehler;
    EXPECT_TRUE(Leer(dir));
  }
}

}  // namespace
}  // namespace kalmo
