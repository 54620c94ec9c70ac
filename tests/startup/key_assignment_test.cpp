// Assigning the picture keys: the prompts, the keys into the picture table,
// the picture list written, and Escape keeping the list as it was.
#include "startup/key_assignment.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "../platform/fake_clock.h"
#include "../platform/toolkit_test_support.h"
#include "../support/log_fixture.h"
#include "installation/definition_lists.h"
#include "model/tables.h"
#include "platform/display/keyboard.h"
#include "platform/os/clock.h"

namespace kalmo {
namespace {

// Stands in for the keyboard: hands out the queued codes in order and keeps a copy of row 24 at
// each read, so a test can match a prompt to the key that answered it.
class Tasten : public platform::TastenQuelle {
 public:
  int WarteAufTaste() override {
    // The prompt each key answers, as it stood when the key was read.
    prompts.push_back(testing::Zeile(24));
    // An exhausted queue answers with Escape, so an unexpected extra prompt ends the dialogue
    // instead of popping from an empty deque.
    if (folge.empty()) return T_ESC;
    int t = folge.front();
    folge.pop_front();
    return t;
  }
  std::deque<int> folge;
  std::vector<std::string> prompts;
};

// The blank before each line end is part of the written format; the Escape test compares the file
// with this text byte for byte.
const char* const kListe =
    "Kessel_Haus KESSEL.PCX 49 \n"
    "Turbine TURBINE.PCX 50 \n"
    "Pumpen PUMPE.PCX 51 \n";

class TastenBelegenTest : public testhilfe::ImTempVerzeichnis {
 protected:
  // The list file must be in the directory and the tables allocated before BilderListeLesen fills
  // File[] from it.
  void SetUp() override {
    ImTempVerzeichnis::SetUp();
    TabellenAnlegen();
    dir_.Schreiben("DefBild.kal", kListe);
    BilderListeLesen();
    FehlerFileOeffnen();
    platform::SetzeUhr(&uhr_);
    platform::SetzeTastenQuelle(&tasten_);
  }
  void TearDown() override {
    // Both hooks point at members of this fixture, so they are taken back before those members are
    // destroyed.
    platform::SetzeTastenQuelle(nullptr);
    platform::SetzeUhr(nullptr);
    ImTempVerzeichnis::TearDown();
  }
  // Cuts the two leading columns and the trailing blanks. With the last character in column 10 the
  // length is 10 - 1 = 9, which covers columns 2 to 10.
  static std::string Info() {
    std::string z = testing::Zeile(24);
    return z.substr(2, z.find_last_not_of(' ') - 1);
  }
  testing::FakeClock uhr_;
  Tasten tasten_;
};

TEST_F(TastenBelegenTest, EscapeAtTheSecondPromptKeepsTheFirstKeyAndTheList) {
  tasten_.folge = {'k', T_ESC};
  std::vector<std::string> info;
  // Each message is read during the wait that follows it, which gives the messages in order even
  // though they share one row.
  uhr_.on_wait = [&](uint32_t) { info.push_back(Info()); };
  TastenBelegen();

  EXPECT_EQ(File[0]->Taste, 'k');
  EXPECT_EQ(File[1]->Taste, 50);
  EXPECT_EQ(File[2]->Taste, 51);
  EXPECT_EQ(dir_.Lesen("DefBild.kal"), kListe);
  ASSERT_EQ(tasten_.prompts.size(), 2u);
  EXPECT_NE(tasten_.prompts[1].find("Bitte die TASTE für Bild1: TURBINE.PCX drücken !!"),
            std::string::npos);
  EXPECT_EQ(info, (std::vector<std::string>{"Das Bild KESSEL.PCX hat die Taste 107= 'k'",
                                            "Tasten definieren abgebrochen !!"}));
  // 2000 ms for the key that was assigned and 3000 ms for the notice of the abort.
  EXPECT_EQ(uhr_.waited_ms, 2000u + 3000u);
  std::string log = FehlerFileLesen();
  EXPECT_NE(log.find("\nDas Bild KESSEL.PCX hat die Taste 107= 'k'\n"), std::string::npos);
  EXPECT_EQ(log.find("TURBINE.PCX hat"), std::string::npos);
}

TEST_F(TastenBelegenTest, EveryPictureAsksAndTheListIsWrittenWithTheNewKeys) {
  // A two-code key gives 0 at its prompt, and its scan code answers the next.
  tasten_.folge = {'a', 0, 59};
  TastenBelegen();

  // The 0 counts as a full answer, so the three codes serve three pictures: 97 for picture 0, 0
  // for picture 1 and 59 for picture 2.
  ASSERT_EQ(tasten_.prompts.size(), 3u);
  EXPECT_EQ(tasten_.prompts[0].substr(2, 52),
            "Bitte die TASTE für Bild0: KESSEL.PCX drücken !!    ");
  EXPECT_EQ(File[1]->Taste, 0);
  EXPECT_EQ(File[2]->Taste, 59);
  // The blank in "Kessel Haus" goes into the file as an underscore, because blanks separate the
  // fields there.
  EXPECT_EQ(dir_.Lesen("DefBild.kal"),
            "Kessel_Haus KESSEL.PCX 97 \n"
            "Turbine TURBINE.PCX 0 \n"
            "Pumpen PUMPE.PCX 59 \n");
  EXPECT_STREQ(File[0]->Prozess, "Kessel Haus");  // blanks back after the writing
  EXPECT_EQ(uhr_.waited_ms, 3u * 2000u);
  EXPECT_NE(FehlerFileLesen().find("Das Bild PUMPE.PCX hat die Taste 59= ';'\n"),
            std::string::npos);
}

}  // namespace
}  // namespace kalmo
