// screen_check run as a program, headless with a script: the shots it takes
// and the ends through the fatal exit.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const char* U8(const char8_t* s) {
  return reinterpret_cast<const char*>(s);
}

class ScreenCheckE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    char vorlage[] = "/tmp/kalmo_screen_checkXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(vorlage));
    dir_ = vorlage;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  // Runs screen_check with the script; gives the exit code and the output.
  int Run(const std::string& skript, std::string* ausgabe) {
    std::ofstream(dir_ + "/skript.txt") << skript;
    std::string cmd = "cd '" + dir_ +
                      "' && KALMO_DISPLAY=headless KALMO_SCRIPT=skript.txt timeout 30 " +
                      KALMO_TOOLS_DIR + "/screen_check > ausgabe.txt 2>&1 < /dev/null";
    int status = std::system(cmd.c_str());
    *ausgabe = Lesen("ausgabe.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string Lesen(const std::string& name) {
    std::ifstream f(dir_ + "/" + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }

  // Width, height and the RGB pixel at (x, y) of a PNG file.
  bool Png(const std::string& name, int* w, int* h, int x, int y, uint32_t* farbe) {
    png_image bild{};
    bild.version = PNG_IMAGE_VERSION;
    std::string pfad = dir_ + "/" + name;
    if (!png_image_begin_read_from_file(&bild, pfad.c_str())) return false;
    bild.format = PNG_FORMAT_RGB;
    std::string pixel(PNG_IMAGE_SIZE(bild), '\0');
    if (!png_image_finish_read(&bild, nullptr, pixel.data(), 0, nullptr)) return false;
    *w = static_cast<int>(bild.width);
    *h = static_cast<int>(bild.height);
    size_t i = (static_cast<size_t>(y) * bild.width + x) * 3;
    *farbe = static_cast<uint32_t>(static_cast<unsigned char>(pixel[i]) << 16 |
                                   static_cast<unsigned char>(pixel[i + 1]) << 8 |
                                   static_cast<unsigned char>(pixel[i + 2]));
    return true;
  }

  std::string dir_;
};

TEST_F(ScreenCheckE2e, ScriptTypesAndTakesTextshotAndScreenshots) {
  std::string ausgabe;
  int rc = Run(U8(u8"# keys, then the screens\n"
                  "waittext Kalmo Bildschirmtest\n"
                  "text aä\n"
                  "key F1\n"
                  "key Alt+x\n"
                  "key Ctrl+PgDn\n"
                  "waittext Taste 374\n"
                  "textshot text.txt\n"
                  "screenshot text.png\n"
                  "key g\n"
                  "mouse 100 200\n"
                  "press left\n"
                  "release\n"
                  "waittext Ereignis 5\n"
                  "screenshot grafik.png\n"
                  "key g\n"
                  "key Esc\n"),
               &ausgabe);
  EXPECT_EQ(0, rc) << ausgabe;
  std::string text = Lesen("text.txt");
  int zeilen = 0;
  for (char c : text) zeilen += c == '\n';
  EXPECT_EQ(25, zeilen);
  for (const char* erwartet :
       {"Kalmo Bildschirmtest", U8(u8"┌────"), U8(u8"▒▒▒"), U8(u8"√"), "Taste 97 ", "Taste 132 ",
        "Taste 315 ", "Taste 301 Flags 8", "Taste 374 Flags 4"}) {
    EXPECT_NE(std::string::npos, text.find(erwartet)) << erwartet;
  }
  EXPECT_EQ(std::string::npos, text.find("Ereignis"));  // taken before the mouse lines
  int w, h;
  uint32_t farbe;
  // Text screen: the fourth row's first colour cell (blue full block) at column 3.
  ASSERT_TRUE(Png("text.png", &w, &h, 3 * 8 + 4, 3 * 16 + 8, &farbe));
  EXPECT_EQ(640, w);
  EXPECT_EQ(400, h);
  EXPECT_EQ(0x0000AAu, farbe);
  // Graphics screen: the colour bars, bar 4 is red.
  ASSERT_TRUE(Png("grafik.png", &w, &h, 4 * 40 + 20, 10, &farbe));
  EXPECT_EQ(640, w);
  EXPECT_EQ(480, h);
  EXPECT_EQ(0xAA0000u, farbe);
}

TEST_F(ScreenCheckE2e, BadScriptLineStopsTheStart) {
  std::string ausgabe;
  EXPECT_EQ(1, Run("key a\n\nklicke 3 4\nkey Esc\n", &ausgabe));
  EXPECT_NE(std::string::npos, ausgabe.find("Skript Zeile 3: unbekannter Befehl >klicke<"))
      << ausgabe;
  EXPECT_EQ(std::string::npos, ausgabe.find("Anzeige:"));
}

TEST_F(ScreenCheckE2e, WaittextTimeOutEndsThroughTheFatalExitWithKind1) {
  std::string ausgabe;
  EXPECT_EQ(1, Run("waittext Gibt es nicht 200\nkey Esc\n", &ausgabe));
  // The presenter has handed the terminal back: the message is on standard output.
  EXPECT_NE(std::string::npos, ausgabe.find("Text  : Skript: Text nicht gefunden >Gibt es nicht<"))
      << ausgabe;
}

}  // namespace
