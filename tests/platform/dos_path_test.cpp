/*
 * Checks how DOS file names are mapped to names on a POSIX file system, and how files are looked
 * up and opened through that mapping. Each test runs in a temporary directory holding one file at
 * the top and one in a folder, both with names in fixed spelling, so lookups in another case have
 * something to find. Device names take a separate way: they lead to a device path or a marker and
 * not to a file in the directory.
 */
#include "platform/os/dos_path.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "../support/log_fixture.h"

namespace kalmo::platform {
namespace {

class DosName : public testhilfe::ImTempVerzeichnis {
 protected:
  void SetUp() override {
    ImTempVerzeichnis::SetUp();
    dir_.Schreiben("DEFKKS.KAL", "x");
    std::filesystem::create_directory(dir_.Datei("Bilder"));
    dir_.Schreiben("Bilder/Kessel.PCX", "p");
  }
};

TEST_F(DosName, ResolvesNamesWithoutRegardToCase) {
  struct Fall {
    const char* dos;
    std::string pfad;
  };
  // A drive prefix is dropped, backslashes become slashes, and each part takes the spelling found
  // on disk. In "bilder\Neu.PCX" the folder is found as "Bilder", while the new file's name stays
  // as typed. Device names match in either case and with or without a colon.
  const Fall faelle[] = {
      {"DEFKKS.KAL", "DEFKKS.KAL"},
      {"DefKKS.kal", "DEFKKS.KAL"},
      {"bilder\\kessel.pcx", "Bilder/Kessel.PCX"},
      {"BILDER/KESSEL.PCX", "Bilder/Kessel.PCX"},
      {"C:\\DefKKS.kal", "DEFKKS.KAL"},
      {"c:defkks.kal", "DEFKKS.KAL"},
      {".\\Bilder\\..\\defkks.kal", "./Bilder/../DEFKKS.KAL"},
      {"Neu.Kal", "Neu.Kal"},  // a new file keeps the name as given
      {"bilder\\Neu.PCX", "Bilder/Neu.PCX"},
      {"NUL", "/dev/null"},
      {"nul:", "/dev/null"},
      {"PRN", "PRN"},
      {"LPT1:", "PRN"},
      {"lpt3", "PRN"},
      {"CON", "/dev/tty"},
      {"", ""},
      {"C:", ""},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(DosPfad(f.dos, PfadZweck::Vorhanden), f.pfad) << f.dos;
  }
}

TEST_F(DosName, ExistenceIsADirectorySearchForFiles) {
  EXPECT_TRUE(DateiVorhanden("defkks.KAL"));
  EXPECT_TRUE(DateiVorhanden("C:\\BILDER\\KESSEL.PCX"));
  EXPECT_FALSE(DateiVorhanden("Bilder"));  // a directory is no file
  EXPECT_FALSE(DateiVorhanden("fehlt.kal"));
  EXPECT_FALSE(DateiVorhanden("PRN"));
  EXPECT_FALSE(DateiVorhanden(""));
}

TEST_F(DosName, OpeningAnExistingFileFindsItAndCreatingUsesTheNameGiven) {
  FILE* f = DateiOeffnen("defkks.kal", "r");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::fgetc(f), 'x');
  std::fclose(f);

  // Rewriting an existing file does not leave a second one of another case.
  f = DateiOeffnen("DefKKS.kal", "w");
  ASSERT_NE(f, nullptr);
  std::fputs("neu", f);
  std::fclose(f);
  EXPECT_EQ(dir_.Lesen("DEFKKS.KAL"), "neu");
  // A second file under the typed spelling would make later lookups without regard to case
  // ambiguous.
  EXPECT_FALSE(dir_.Vorhanden("DefKKS.kal"));

  f = DateiOeffnen("Prot.Kal", "a");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(dir_.Vorhanden("Prot.Kal"));

  f = DateiOeffnen("NUL:", "w");
  ASSERT_NE(f, nullptr);
  EXPECT_GT(std::fputs("weg", f), -1);
  EXPECT_EQ(std::fclose(f), 0);

  // The printer cannot be opened for reading, and reading, unlike "w" or "a", does not create a
  // missing file.
  EXPECT_EQ(DateiOeffnen("PRN", "r"), nullptr);
  EXPECT_EQ(DateiOeffnen("fehlt.kal", "r"), nullptr);
}

// Without a controlling terminal (a service, CI) CON is standard output.
TEST_F(DosName, ConsoleWithoutTerminalIsStandardOutput) {
  const std::string ausgabe = dir_.Datei("ausgabe.txt");
  // The statement runs in a child process, so leaving the session and redirecting descriptor 1 do
  // not touch the test program. After setsid the child has no controlling terminal, so /dev/tty
  // cannot be opened. Exit codes 90 to 93 tell which step failed.
  EXPECT_EXIT(
      {
        if (::setsid() < 0) std::exit(90);
        int fd = ::open(ausgabe.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || ::dup2(fd, 1) < 0) std::exit(91);
        FILE* f = DateiOeffnen("con:", "w");
        if (!f) std::exit(92);
        std::fputs("an die Konsole\n", f);
        std::exit(std::fclose(f) == 0 ? 0 : 93);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(dir_.Lesen("ausgabe.txt"), "an die Konsole\n");
}

}  // namespace
}  // namespace kalmo::platform
