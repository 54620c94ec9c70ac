/*
 * Checks what ppexit() leaves behind: the exit code, the text on the screen, the error file and an
 * archive file still open. As ppexit() ends the process, each call runs in the child of
 * EXPECT_EXIT with its screen output caught in konsole.txt, and the parent reads the files
 * afterwards. One parameterised test goes through the kinds of exit; the others cover an exit
 * before the error file is open and the order of the registered exit steps.
 */
#include "logging/fatal_exit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/konsole_mitschnitt.h"
#include "../support/log_fixture.h"
#include "cycle/archive.h"
#include "logging/error_file.h"
#include "model/tables.h"
#include "platform/os/dos_path.h"
#include "startup/exit_steps.h"

namespace kalmo {
namespace {

using testhilfe::Anzahl;

// One kind of exit, where art is also the exit code expected. An empty datei_meldung demands that
// the error file holds no ppexit message at all.
struct ArtFall {
  const char* name;
  int art;
  const char* text;
  std::string datei_meldung;   // in the error file, behind the event prefix
  std::string schirm_meldung;  // on the screen
};

void PrintTo(const ArtFall& f, std::ostream* os) {
  *os << f.name;
}

// Also the fixture of the TEST_F cases below, which have no parameter and must not call
// GetParam().
class FatalExit : public testhilfe::ImTempVerzeichnis,
                  public ::testing::WithParamInterface<ArtFall> {};

TEST_P(FatalExit, EndsWithItsKindAndMessages) {
  const ArtFall& f = GetParam();
  FehlerFileOeffnen();
  TabellenAnlegen();
  // Opened in the parent before the child starts, so that ppexit() in the child meets an open
  // archive.
  ArchivFile2 = platform::DateiOeffnen("ASB.kal", "wb");
  ASSERT_NE(ArchivFile2, nullptr);
  VorDemKind();
  EXPECT_EXIT(
      {
        testhilfe::KonsolenMitschnitt m("konsole.txt");
        std::fputs("ARCHIV", ArchivFile2);  // buffered: only a close writes it
        ppexit("KALTEST", 321, f.art, f.text);
      },
      ::testing::ExitedWithCode(f.art), "");
  // The text was put into the child's copy of the stream, so this close adds nothing, and "ARCHIV"
  // in the file can only come from the child's exit.
  std::fclose(ArchivFile2);
  ArchivFile2 = nullptr;

  std::string log = FehlerFileLesen();
  std::string schirm = dir_.Lesen("konsole.txt");
  if (f.datei_meldung.empty()) {
    EXPECT_EQ(log.find("ppexit:"), std::string::npos);
  } else {
    EXPECT_NE(log.find("<     KALTEST: 321> " + f.datei_meldung), std::string::npos) << log;
  }
  // The whole screen is compared, so a stray <CLS> or hint line in another case fails as well.
  EXPECT_EQ(schirm, f.schirm_meldung);
  // Every kind frees the tables, writes the end figure and closes the files.
  size_t ende = log.find("ENDE ! Freispeicher: $");
  ASSERT_NE(ende, std::string::npos);
  // The search starts at the end figure and spans the line break, so the end line has to follow
  // the figure directly.
  EXPECT_NE(log.find(" kB) \nFehler- File End ", ende), std::string::npos);
  EXPECT_EQ(Anzahl(log, "Fehler- File End "), 1);
  EXPECT_EQ(log.back(), '\n');
  EXPECT_EQ(dir_.Lesen("ASB.kal"), "ARCHIV");
}

// In the file case the expected log text runs on into "ENDE", which proves that no hint lines
// stand between the message and the end figure.
INSTANTIATE_TEST_SUITE_P(
    Arten, FatalExit,
    ::testing::Values(
        ArtFall{"normal", 0, nullptr, "", "<CLS>"},
        ArtFall{
            "general", 1, "Etwas ging schief.",
            "ppexit: Es ist ein allgemeiner Fehler aufgetreten !!\nText  : Etwas ging schief.\n",
            "\nppexit: Es ist ein allgemeiner Fehler aufgetreten !!\nText  : Etwas ging "
            "schief.\n"},
        ArtFall{"memory", 2, "*Koo[]",
                "ppexit: Fehler bei malloc() für >*Koo[]<\nEs ist nicht genug Speicher vorhanden "
                "!?\n",
                "\nppexit: Fehler bei malloc() für >*Koo[]<\nEs ist nicht genug Speicher "
                "vorhanden !?\n"},
        // The two hint lines appear on the screen only.
        ArtFall{"file", 3, "DefKKS.kal",
                "ppexit: Es ist ein File- Fehler aufgetreten >DefKKS.kal<\nENDE",
                "\nppexit: Es ist ein File- Fehler aufgetreten >DefKKS.kal<\n"
                "        Dieser File ist wahrscheinlich nicht vorhanden,\n"
                "        oder konnte nicht geschrieben werden !\n"},
        // An unknown kind writes no message and does not clear the screen.
        ArtFall{"unknown", 7, "egal", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// FehlerFileOeffnen() is not called here, so ppexit() must get by without the log and must not
// create the file on its way out.
TEST_F(FatalExit, BeforeTheErrorFileIsOpenTheMessageIsOnTheScreenOnly) {
  VorDemKind();
  EXPECT_EXIT(
      {
        testhilfe::KonsolenMitschnitt m("konsole.txt");
        ppexit("KALMOMA", 1, PPEXIT_FILE, "Kalmo.cnf");
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_NE(dir_.Lesen("konsole.txt").find(">Kalmo.cnf<"), std::string::npos);
  EXPECT_FALSE(dir_.Vorhanden("Fehler.kal"));
}

TEST(FatalExitSteps, StartUpRegistersThemInTheOrderTheExitRunsThem) {
  EndeSchritteAnmelden();
  EndeSchritteAnmelden();  // a second registration keeps every step's place
  EXPECT_EQ(EndeSchritte(), (std::vector<std::string>{"Grafikmodus", "Piezograph", "Archive",
                                                      "Ablaufsteuerung", "Ausgaben"}));
}

// Every stage runs at its point of the exit: the picture mode before the
// message, devices between the message and the end figure, files after the
// printer and before the error file's end line.
TEST_F(FatalExit, StagesRunAtTheirPointsOfTheExit) {
  FehlerFileOeffnen();
  TabellenAnlegen();
  VorDemKind();
  // The steps are registered in the child and vanish with it, so later tests do not run them. They
  // are registered out of order: the stage decides when a step runs, and within a stage the first
  // one registered goes first, D1 before D2.
  EXPECT_EXIT(
      {
        testhilfe::KonsolenMitschnitt m("konsole.txt");
        EndeSchrittAnmelden(EndeStufe::Dateien, "D1", [] { print("<Dateien 1>\n"); });
        EndeSchrittAnmelden(EndeStufe::Geraete, "G", [] { print("<Geraete>\n"); });
        EndeSchrittAnmelden(EndeStufe::Bildschirm, "B", [] { print("<Bildschirm>\n"); });
        EndeSchrittAnmelden(EndeStufe::Dateien, "D2", [] { print("<Dateien 2>\n"); });
        ppexit("KALTEST", 7, PPEXIT_ALLGEMEIN, "Text");
      },
      ::testing::ExitedWithCode(1), "");
  std::string log = FehlerFileLesen();
  std::vector<std::string> folge = {"<Bildschirm>",    "ppexit: Es ist ein allgemeiner Fehler",
                                    "<Geraete>",       "ENDE ! Freispeicher",
                                    "<Dateien 1>",     "<Dateien 2>",
                                    "Fehler- File End"};
  // Moves behind each hit, so a part that comes too early in the log is not found; this checks the
  // order and not just the presence.
  size_t bei = 0;
  for (const std::string& teil : folge) {
    size_t p = log.find(teil, bei);
    ASSERT_NE(p, std::string::npos) << teil << " after " << bei << " in\n" << log;
    bei = p + teil.size();
  }
}

}  // namespace
}  // namespace kalmo
