// The glyphs are compiled in: a picture with its values and a text window
// look the same when the console fonts are not on the machine. The fonts
// are hidden by an empty file system mounted over their folder in a user
// and mount namespace of the run alone.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "running_kalmo.h"

namespace kalmo {
namespace {

using testhilfe::TempVerzeichnis;

constexpr const char* kFontOrdner = "/usr/share/consolefonts";

// Runs kalmo on the demo plant with the script; with ohne_fonts the font
// folder is empty for this run. The exit code, or -1.
int Lauf(const TempVerzeichnis& dir, bool ohne_fonts) {
  std::string kalmo = std::string("'") + KALMO_BINARY + "'";
  if (ohne_fonts) {
    kalmo = std::string("unshare -rm sh -c 'mount -t tmpfs none ") + kFontOrdner +
            " && exec \"$0\"' " + kalmo;
  }
  const std::string cmd = "cd '" + dir.Pfad() +
                          "' && KALMO_DISPLAY=headless KALMO_PRN= KALMO_SCRIPT=skript.txt "
                          "XDG_CONFIG_HOME=konfig LC_ALL=C.UTF-8 timeout 60 " +
                          kalmo + " >/dev/null 2>&1 </dev/null";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool FontsVerbergbar() {
  const std::string probe = std::string("unshare -rm sh -c 'mount -t tmpfs none ") + kFontOrdner +
                            " && ! ls " + kFontOrdner + "/* >/dev/null 2>&1' 2>/dev/null";
  return std::system(probe.c_str()) == 0;
}

TEST(BuiltinFontsE2e, PictureAndTextWindowLookTheSameWithoutTheConsoleFonts) {
  if (!FontsVerbergbar()) GTEST_SKIP() << "no unprivileged user and mount namespace here";
  TempVerzeichnis dir;
  testhilfe::DemoAnlageAnlegen(dir, 1000);
  // The first picture with its values (8x8 glyphs), then the help window of
  // the main menu (8x16 glyphs).
  dir.Schreiben("skript.txt",
                "waittext ins Men\nkey 1\nwait 1500\nscreenshot bild.png\nkey Esc\n"
                "waittext Anzeigen\nkey F1\nwaittext Hinweise zur Benutzung\n"
                "screenshot hilfe.png\nkey Esc\nkey F3\n");
  ASSERT_EQ(0, Lauf(dir, false));
  const std::string bild = dir.Lesen("bild.png"), hilfe = dir.Lesen("hilfe.png");
  ASSERT_FALSE(bild.empty());
  ASSERT_FALSE(hilfe.empty());
  std::remove(dir.Datei("bild.png").c_str());
  std::remove(dir.Datei("hilfe.png").c_str());

  ASSERT_EQ(0, Lauf(dir, true));
  EXPECT_TRUE(dir.Lesen("bild.png") == bild) << "the picture differs without the fonts";
  EXPECT_TRUE(dir.Lesen("hilfe.png") == hilfe) << "the help window differs without the fonts";
}

}  // namespace
}  // namespace kalmo
