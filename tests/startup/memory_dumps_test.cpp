/*
 * Checks the two ways of dumping the tables: SpeicherTest writes them to FehlerFile, and
 * SpeicherTestAusgabe shows them page by page on the console, waiting for keys. The fixture
 * allocates fresh tables and puts a temporary file, a recording console and a scripted keyboard in
 * place of the real ones. Each test changes a few table entries or queues keys, runs one dump and
 * counts pieces of text in the result. Counts such as 50 * 128 show that a table was walked to its
 * end.
 */
#include "startup/memory_dumps.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>

#include "logging/error_file.h"
#include "model/tables.h"
#include "platform/display/console.h"
#include "platform/display/keyboard.h"
#include "platform/menu/menu_toolkit.h"
#include "startup/table_allocation.h"

namespace kalmo {
namespace {

// Gathers all output in one string. Clearing the screen is only counted, so pages that were
// already cleared can still be searched.
class Mitschrift : public platform::KonsolenZiel {
 public:
  void Schreiben(std::string_view t) override { text += t; }
  void Loeschen() override { ++geloescht; }
  std::string text;
  int geloescht = 0;
};

class Tasten : public platform::TastenQuelle {
 public:
  int WarteAufTaste() override {
    // With the queue empty any further wait gets an ordinary key, so a dump runs on to its end
    // unless a test queues Escape (27).
    if (folge.empty()) return 'x';
    int t = folge.front();
    folge.pop_front();
    return t;
  }
  std::deque<int> folge;
};

// Item 301 has to exist here because its mark decides whether the file dump lists the archive; the
// entry with id 0 ends the table.
const MNU_ITEM kAusgaben[] = {{300, "#Ausgaben", ""}, {301, "#Archiv", ""}, {0, nullptr, nullptr}};

class MemoryDumps : public ::testing::Test {
 protected:
  void SetUp() override {
    SpeicherAlloc();
    SpeicherInit();
    platform::SetzeKonsolenZiel(&schirm_);
    platform::SetzeTastenQuelle(&tasten_);
    MnuAllesEntfernen();
    MnuEinrichten(0, kAusgaben);
    // A temporary file with no name of its own, which disappears when TearDown closes it.
    FehlerFile = std::tmpfile();
  }
  void TearDown() override {
    std::fclose(FehlerFile);
    FehlerFile = nullptr;
    platform::SetzeKonsolenZiel(nullptr);
    platform::SetzeTastenQuelle(nullptr);
    MnuAllesEntfernen();
    SpeicherFree();
  }
  // Reads back through the stream the dump wrote to; flushing and rewinding are needed between
  // writing and reading.
  static std::string Fehlertext() {
    std::fflush(FehlerFile);
    std::rewind(FehlerFile);
    std::string s;
    char puffer[4096];
    size_t n;
    while ((n = std::fread(puffer, 1, sizeof puffer, FehlerFile)) > 0) s.append(puffer, n);
    return s;
  }
  static int Anzahl(const std::string& text, const std::string& teil) {
    int n = 0;
    // The search goes on one character after each hit, so overlapping hits count too.
    for (size_t p = text.find(teil); p != std::string::npos; p = text.find(teil, p + 1)) ++n;
    return n;
  }
  Mitschrift schirm_;
  Tasten tasten_;
};

TEST_F(MemoryDumps, FileDumpRightAfterStart) {
  Kuerzel[4]->Typ = 1;
  Kuerzel[4]->Zyklen = 70000;
  File[0]->Taste = 49;
  SpeicherTest();
  std::string t = Fehlertext();
  EXPECT_EQ(1, Anzahl(t, " 4>     0   0.00   1.00     0 70000 "));
  EXPECT_EQ(1, Anzahl(t, "    0>"));  // picture 0 is listed
  EXPECT_EQ(0, Anzahl(t, "ArchivStatus"));
  const std::string kopf = " i   Ka Sat       X           Y          Br   Hö   Farben\n";
  size_t stelle = t.find(kopf);
  ASSERT_NE(std::string::npos, stelle);
  // The first picture block has to start right where the heading ends, which proves that no row
  // stands between them.
  EXPECT_EQ(t.find("\nBild   0 Kanal/Status  "), stelle + kopf.size());  // no coordinate line
  EXPECT_EQ(50, Anzahl(t, "Kanal/Status  "));
  EXPECT_EQ(50 * 128, Anzahl(t, "  0/$00 "));
}

TEST_F(MemoryDumps, FileDumpListsArchiveWhileMarkIsSet) {
  MnuMarker(301, MNU_SETZEN);
  Koo[2]->x[5] = 100;
  Koo[2]->y[5] = 40;
  Koo[2]->Kanal[5] = 7;
  Koo[2]->Status[5] = 1;
  SpeicherTest();
  std::string t = Fehlertext();
  EXPECT_EQ(1, Anzahl(t, "i  Kanal   ArchivStatus     ArchivWert     \n"));
  // 1279 is the last of 1280 entries, so the list reaches the end of the archive.
  EXPECT_EQ(1, Anzahl(t, "1279>  127       0  127.00\n"));
  EXPECT_EQ(
      1,
      Anzahl(t, " 2   7 0001    x=  100   y=   40       1     1    10    12    14     9    13\n"));
}

TEST_F(MemoryDumps, EscapeAtFirstChannelStillShowsTheOtherPages) {
  Kuerzel[0]->Zyklen = 70000;
  // Escape ends the channel pages after Werte[0]. The waits after it get 'x', so the later pages
  // all appear.
  tasten_.folge = {27};
  SpeicherTestAusgabe();
  const std::string& t = schirm_.text;
  EXPECT_EQ(1, Anzahl(t, "Werte[ 0]->Status="));
  EXPECT_EQ(0, Anzahl(t, "Werte[ 1]->Status="));
  EXPECT_EQ(1, Anzahl(t, "Kuerzel[ 0]->Zyklen=70000\n"));
  EXPECT_EQ(50, Anzahl(t, "->BildNr="));
  EXPECT_EQ(3 * 1280, Anzahl(t, "Archiv["));
  EXPECT_EQ(50 * 128, Anzahl(t, "  x=    0 y=    0"));
  EXPECT_EQ(4, Anzahl(t, "Weiter mit einer Taste !\n"));
}

// The first 129 keys pass the channels and the "Weiter" prompt. The next 'x' leaves the page with
// pictures 0 to 4, and Escape stops after 5 to 8, so File[8] is the last one shown.
TEST_F(MemoryDumps, PicturePagesHoldFiveThenFour) {
  // Keys: 128 channels, the "Weiter" key, then Escape at the second picture wait.
  for (int i = 0; i < 129; ++i) tasten_.folge.push_back('x');
  tasten_.folge.push_back('x');
  tasten_.folge.push_back(27);
  SpeicherTestAusgabe();
  const std::string& t = schirm_.text;
  EXPECT_EQ(1, Anzahl(t, "File[ 8]->BildNr="));
  EXPECT_EQ(0, Anzahl(t, "File[ 9]->BildNr="));
}

}  // namespace
}  // namespace kalmo
