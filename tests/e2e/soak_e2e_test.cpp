// A long run of the real binary: the simulation on the demo plant with the
// shortest cycle for more than 20000 cycles, the ASCII archive and the message
// protocol switched on through the menu. Memory must not grow, the binary
// archive keeps one block, and every cycle leaves its lines.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "running_kalmo.h"

namespace kalmo::testhilfe {
namespace {

constexpr int kZyklen = 20000;

// Counts the lines of a growing text file that start like a time stamp
// ("dd.": the archive's time lines, "dd:": the protocol's message lines),
// reading only what was added since the last call.
class ZeilenZaehler {
 public:
  ZeilenZaehler(std::string datei, char trenner) : datei_(std::move(datei)), trenner_(trenner) {}

  long Anzahl() {
    std::ifstream f(datei_, std::ios::binary);
    if (!f) return anzahl_;
    f.seekg(gelesen_);
    char puffer[65536];
    while (f.read(puffer, sizeof puffer) || f.gcount() > 0) {
      const std::streamsize n = f.gcount();
      for (std::streamsize i = 0; i < n; ++i) {
        const char c = puffer[i];
        if (c == '\n') {
          if (zeile_.size() >= 3 && IstZiffer(zeile_[0]) && IstZiffer(zeile_[1]) &&
              zeile_[2] == trenner_)
            ++anzahl_;
          zeile_.clear();
        } else if (zeile_.size() < 3) {
          zeile_ += c;
        }
      }
      gelesen_ += n;
    }
    return anzahl_;
  }

 private:
  static bool IstZiffer(char c) { return c >= '0' && c <= '9'; }
  std::string datei_;
  char trenner_;
  std::streamoff gelesen_ = 0;
  std::string zeile_;
  long anzahl_ = 0;
};

// The message channels (type 2) of the channel list: the simulation switches
// each of them in every cycle, so each has a line in every cycle.
int Meldekanaele(const std::string& liste) {
  int n = 0;
  for (const std::string& z : Zeilen(liste)) {
    std::vector<std::string> w;
    size_t p = 0;
    while ((p = z.find_first_not_of(' ', p)) != std::string::npos) {
      size_t e = z.find(' ', p);
      w.push_back(z.substr(p, e == std::string::npos ? std::string::npos : e - p));
      p = e;
    }
    if (w.size() > 10 && w[10] == "2") ++n;
  }
  return n;
}

TEST(SoakE2e, TwentyThousandShortCyclesKeepMemoryAndRecords) {
  TempVerzeichnis dir;
  DemoAnlageAnlegen(dir, 0);
  // The core's memory: the historian's bounded buffers (queue, cache, open
  // window) fill during the first thousands of cycles; its own run checks
  // that they stay bounded.
  dir.Schreiben("Kalmo.ini", "[Historie]\naus = ja\n");
  const int meldekanaele = Meldekanaele(dir.Lesen("DefKKS.kal"));
  ASSERT_GT(meldekanaele, 0);
  dir.Schreiben("skript.txt",
                "waittext Mit [Alt] oder [F10] ins Men\n"
                "key Alt+a\nkey Alt+a\nkey a\n"  // the ASCII archive
                "key Alt+a\nkey Alt+a\nkey p\n"  // the message protocol
                "key 1\nwait 600000\n");         // the first picture
  // -t6: a cycle time of 0 ms is always exceeded; the run goes on.
  // Under AddressSanitizer freed memory is held back in a quarantine that
  // would grow the resident size by every cycle's snapshot; a small one keeps
  // the figure about the program. Without the sanitizer the setting is unread.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string asan_optionen = std::string(asan ? asan : "") + ":quarantine_size_mb=1";
  LaufendesKalmo k(dir.Pfad(), {"-t6"},
                   {{"KALMO_SCRIPT", dir.Datei("skript.txt")}, {"ASAN_OPTIONS", asan_optionen}});
  ZeilenZaehler zeitzeilen(dir.Datei("Archiv.kal"), '.');

  ASSERT_TRUE(k.WartenBis([&] { return zeitzeilen.Anzahl() >= 100; }, 60));
  const long rss_anfang = k.ResidentKb();
  ASSERT_GT(rss_anfang, 0);
  ASSERT_TRUE(k.WartenBis([&] { return zeitzeilen.Anzahl() >= kZyklen; }, 110))
      << zeitzeilen.Anzahl() << " cycles";
  const long rss_ende = k.ResidentKb();
  k.Signal(SIGTERM);
  KalmoErgebnis e = k.Ende(30);
  EXPECT_EQ(e.exit_code, 0);

  EXPECT_LE(rss_ende, rss_anfang + rss_anfang / 100)
      << "resident " << rss_anfang << " kB after 100 cycles, " << rss_ende << " kB at the end";
  EXPECT_GE(rss_ende, rss_anfang - rss_anfang / 100);
  EXPECT_EQ(dir.Lesen("ASB.kal").size(), 10240u);

  // Every cycle had changes (the messages switch): the archive's time lines
  // and the protocol's lines, M per cycle, count the same cycles.
  const long zeiten = zeitzeilen.Anzahl();
  EXPECT_GE(zeiten, kZyklen);
  ZeilenZaehler meldungen(dir.Datei("Prot.kal"), ':');
  EXPECT_EQ(meldungen.Anzahl(), zeiten * meldekanaele);
  EXPECT_EQ(dir.Lesen("Archiv.kal").back(), '\n');
}

}  // namespace
}  // namespace kalmo::testhilfe
