/*
 * Saves the toolkit's options as a 29-byte record in a user's configuration file and loads them
 * again, from sound, missing, damaged and unreachable files. DlgPutOptionen and DlgGetOptionen
 * exchange values through the global behind DlgOptionen() and find the file through the
 * environment, so the fixture redirects XDG_CONFIG_HOME to a directory of its own. A get that
 * finds no usable record returns false, sets the defaults and, where the file can be written,
 * stores a record of them, so the next get succeeds. Many tests therefore change the global
 * between the calls and then compare both it and the bytes on disk.
 */
#include "platform/menu/toolkit_options.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/menu/color_schemes.h"

namespace kalmo {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

// Compares field by field, so an option added to the record has to be added here too, or the tests
// would not notice its loss.
bool Gleich(const DLG_OPTIONEN& a, const DLG_OPTIONEN& b) {
  return a.maus_tempo == b.maus_tempo && a.farbschema == b.farbschema &&
         a.ton_frequenz == b.ton_frequenz && a.ton_dauer == b.ton_dauer && a.ton_an == b.ton_an;
}

class ToolkitOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char muster[] = "/tmp/kalmo_optionen_XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(muster));
    dir_ = muster;
    Merken("XDG_CONFIG_HOME", &alt_xdg_);
    Merken("HOME", &alt_home_);
    ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    // The path that the program name kalmo leads to; Lesen and Schreiben use it directly, without
    // asking the code under test.
    datei_ = dir_ + "/kalmo/kalmo.opt";
    DlgOptionen() = DlgStandardOptionen();
  }
  void TearDown() override {
    Zurueck("XDG_CONFIG_HOME", alt_xdg_);
    Zurueck("HOME", alt_home_);
    fs::remove_all(dir_);
    DlgOptionen() = DlgStandardOptionen();
  }

  // The bool keeps an unset variable apart from one set to an empty text, so that Zurueck can
  // restore either state.
  static void Merken(const char* name, std::pair<bool, std::string>* wert) {
    const char* v = std::getenv(name);
    *wert = {v != nullptr, v ? v : ""};
  }
  // Also serves the path test, which uses it to set or unset the variables for each row.
  static void Zurueck(const char* name, const std::pair<bool, std::string>& wert) {
    if (wert.first) {
      ::setenv(name, wert.second.c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }

  // A file that does not exist reads as no bytes, so a comparison with an expected record fails
  // instead of crashing.
  Bytes Lesen() const {
    std::ifstream f(datei_, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
  }
  // Replaces the whole file. The directory has to be made here because tests call this before any
  // put could have created it.
  void Schreiben(const Bytes& b) const {
    fs::create_directories(dir_ + "/kalmo");
    std::ofstream f(datei_, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  // Uses the program's own encoder, so a layout mistake would pass unseen in tests that compare
  // with it; the layout test below checks the bytes themselves.
  static Bytes Satz(const DLG_OPTIONEN& o) {
    Bytes b(DLG_OPTIONEN_GROESSE);
    platform::OptionenKodieren(o, b.data());
    return b;
  }

  std::string dir_;
  std::string datei_;
  std::pair<bool, std::string> alt_xdg_, alt_home_;
};

TEST_F(ToolkitOptions, RecordLayoutIsTagThenFiveLittleEndianWords) {
  // Values with two different bytes reveal the byte order: 0x0102 must be stored as 02 01. The
  // size is 19 bytes of tag plus 5 words of 2 bytes, 29 in all.
  Bytes b = Satz({0x0102, 3, 0xABCD, 0x1234, 1});
  ASSERT_EQ(29u, b.size());
  EXPECT_EQ(0, b[18]);  // the tag is a terminated text of 19 bytes
  const Bytes worte(b.begin() + 19, b.end());
  EXPECT_EQ((Bytes{0x02, 0x01, 0x03, 0x00, 0xCD, 0xAB, 0x34, 0x12, 0x01, 0x00}), worte);
}

TEST_F(ToolkitOptions, MissingFileGivesDefaultsAndCreatesTheRecord) {
  // SetUp already put the defaults in place, so without a change the comparison would pass even if
  // the get left the options alone.
  DlgOptionen().farbschema = 2;
  // The result tells whether a record was read, so it is false even though the file is created.
  // Only the last part of the program path goes into the file name.
  EXPECT_FALSE(DlgGetOptionen("/usr/bin/kalmo"));
  EXPECT_TRUE(Gleich(DlgStandardOptionen(), DlgOptionen()));
  EXPECT_EQ(Satz(DlgStandardOptionen()), Lesen());
}

// The directories created for the record are the user's own.
TEST_F(ToolkitOptions, CreatedDirectoriesArePrivate) {
  // Neither this directory nor the two below it exist yet, so the put has to create three levels,
  // and each one is checked.
  const std::string oben = dir_ + "/neu";
  ::setenv("XDG_CONFIG_HOME", (oben + "/conf").c_str(), 1);
  ASSERT_TRUE(DlgPutOptionen("kalmo"));
  EXPECT_TRUE(fs::exists(oben + "/conf/kalmo/kalmo.opt"));
  for (const std::string& d : {oben, oben + "/conf", oben + "/conf/kalmo"})
    EXPECT_EQ(fs::perms::owner_all, fs::status(d).permissions() & fs::perms::all) << d;
}

TEST_F(ToolkitOptions, PutThenGetGivesTheSameOptionsAndReplacesTheRecord) {
  const DLG_OPTIONEN o = {7, 2, 1200, 250, 0};
  DlgOptionen() = o;
  ASSERT_TRUE(DlgPutOptionen("kalmo"));
  // Overwrites the global so that the values compared next can only come from the file.
  DlgOptionen() = DlgStandardOptionen();
  EXPECT_TRUE(DlgGetOptionen("kalmo"));
  EXPECT_TRUE(Gleich(o, DlgOptionen()));

  DlgOptionen().farbschema = 3;
  ASSERT_TRUE(DlgPutOptionen("kalmo"));
  // Still one record after the second put: it replaced the first, where appending would give 58
  // bytes.
  EXPECT_EQ(29u, Lesen().size());
  EXPECT_TRUE(DlgGetOptionen("kalmo"));
  EXPECT_EQ(3, DlgOptionen().farbschema);
  EXPECT_EQ(1200, DlgOptionen().ton_frequenz);
}

TEST_F(ToolkitOptions, RecordAfterOtherBytesIsFoundAndReplacedInPlace) {
  // Three leading bytes put the record at an offset that is no multiple of its size, so it has to
  // be searched for by its tag.
  Bytes inhalt = {'x', 'y', 'z'};
  Bytes satz = Satz({9, 1, 440, 50, 1});
  inhalt.insert(inhalt.end(), satz.begin(), satz.end());
  Schreiben(inhalt);
  EXPECT_TRUE(DlgGetOptionen("kalmo"));
  EXPECT_EQ(440, DlgOptionen().ton_frequenz);
  DlgOptionen().ton_frequenz = 880;
  ASSERT_TRUE(DlgPutOptionen("kalmo"));
  Bytes nachher = Lesen();
  ASSERT_EQ(inhalt.size(), nachher.size());
  EXPECT_EQ((Bytes{'x', 'y', 'z'}), Bytes(nachher.begin(), nachher.begin() + 3));
}

struct Schaden {
  const char* name;
  Bytes inhalt;
};

TEST_F(ToolkitOptions, DamagedRecordGivesDefaultsAndAppendsAFreshOne) {
  Bytes falscher_tag = Satz({9, 1, 440, 50, 1});
  // Flips one bit inside the tag, which is enough for the record not to be recognised although its
  // five words are intact.
  falscher_tag[3] ^= 0x20;
  Bytes abgeschnitten = Satz({9, 1, 440, 50, 1});
  // Leaves 28 bytes: the tag is complete, but the last word lacks its high byte.
  abgeschnitten.pop_back();
  const Schaden faelle[] = {
      {"empty file", {}},
      {"a few bytes", {1, 2, 3, 4, 5}},
      {"100 bytes of zeros", Bytes(100, 0)},
      {"tag changed", falscher_tag},
      {"record cut short", abgeschnitten},
  };
  for (const Schaden& f : faelle) {
    SCOPED_TRACE(f.name);
    // Truncates the file, so the record appended for the previous row does not carry over.
    Schreiben(f.inhalt);
    DlgOptionen().farbschema = 2;
    EXPECT_FALSE(DlgGetOptionen("kalmo"));
    EXPECT_TRUE(Gleich(DlgStandardOptionen(), DlgOptionen()));
    // What was there stays; the record of the defaults follows it.
    Bytes nachher = Lesen();
    // For the record cut short this is 28 + 29 = 57 bytes.
    ASSERT_EQ(f.inhalt.size() + 29, nachher.size());
    EXPECT_EQ(f.inhalt, Bytes(nachher.begin(), nachher.begin() + f.inhalt.size()));
    EXPECT_EQ(Satz(DlgStandardOptionen()), Bytes(nachher.end() - 29, nachher.end()));
    EXPECT_TRUE(DlgGetOptionen("kalmo"));
  }
}

TEST_F(ToolkitOptions, UnknownColourSchemeFallsBackToTheFirst) {
  // Schemes count from 0, so their number is the first invalid index. The record itself is sound:
  // the get succeeds and corrects this field alone, keeping the other values.
  Schreiben(Satz({9, static_cast<uint16_t>(platform::FarbSchemaAnzahl()), 440, 50, 1}));
  EXPECT_TRUE(DlgGetOptionen("kalmo"));
  EXPECT_EQ(0, DlgOptionen().farbschema);
  EXPECT_EQ(9, DlgOptionen().maus_tempo);
  EXPECT_EQ(440, DlgOptionen().ton_frequenz);
}

TEST_F(ToolkitOptions, UnwritableDirectoryIsReportedAndGivesDefaults) {
  // The configuration directory is a plain file: nothing can be created below it.
  std::string blockiert = dir_ + "/datei";
  // The temporary stream closes at the end of the statement, so the file is there before the next
  // call. A plain file in the way also stops root, whom permission bits would not.
  std::ofstream(blockiert) << "x";
  ::setenv("XDG_CONFIG_HOME", blockiert.c_str(), 1);
  DlgOptionen().farbschema = 2;
  EXPECT_FALSE(DlgGetOptionen("kalmo"));
  EXPECT_TRUE(Gleich(DlgStandardOptionen(), DlgOptionen()));
  DlgOptionen().farbschema = 1;
  EXPECT_FALSE(DlgPutOptionen("kalmo"));
}

struct PfadFall {
  const char* name;
  const char* xdg;   // null: unset
  const char* home;  // null: unset
  const char* programm;
  // Empty when neither variable gives a directory to use.
  std::string erwartet;
};

TEST_F(ToolkitOptions, FileLivesInTheUserConfigurationDirectory) {
  // The directory is kalmo for every program, while the file takes the program's name with its
  // extension: KALMO.EXE becomes KALMO.EXE.opt. Backslashes separate like slashes. A missing name,
  // or "..", which would name a directory, falls back to kalmo.
  const PfadFall faelle[] = {
      {"XDG_CONFIG_HOME", "/x/conf", "/home/u", "/usr/bin/kalmo", "/x/conf/kalmo/kalmo.opt"},
      {"HOME without XDG_CONFIG_HOME", nullptr, "/home/u", "kalmo",
       "/home/u/.config/kalmo/kalmo.opt"},
      {"relative XDG_CONFIG_HOME is ignored", "conf", "/home/u", "kalmo",
       "/home/u/.config/kalmo/kalmo.opt"},
      {"DOS program path", "/x", nullptr, "C:\\KALMO\\KALMO.EXE", "/x/kalmo/KALMO.EXE.opt"},
      {"no program name", "/x", nullptr, nullptr, "/x/kalmo/kalmo.opt"},
      {"parent directory as the name", "/x", nullptr, "a/..", "/x/kalmo/kalmo.opt"},
      {"neither", nullptr, nullptr, "kalmo", ""},
  };
  for (const PfadFall& f : faelle) {
    SCOPED_TRACE(f.name);
    Zurueck("XDG_CONFIG_HOME", {f.xdg != nullptr, f.xdg ? f.xdg : ""});
    Zurueck("HOME", {f.home != nullptr, f.home ? f.home : ""});
    // Only the path is computed and compared, so the directories in the table need not exist.
    EXPECT_EQ(f.erwartet, platform::OptionenDatei(f.programm));
  }
}

}  // namespace
}  // namespace kalmo
