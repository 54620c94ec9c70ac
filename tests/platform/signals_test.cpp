#include "platform/os/signals.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "../support/log_fixture.h"
#include "logging/error_file.h"
#include "logging/fatal_exit.h"
#include "platform/display/keyboard.h"
#include "platform/os/clock.h"

namespace kalmo::platform {
namespace {

void NormalesEnde() {
  ppexit("KALTEST", __LINE__, PPEXIT_NORMAL, nullptr);
}

// A key source that always has a key ready.
class ImmerTaste : public TastenQuelle {
 public:
  int WarteAufTaste() override { return 'k'; }
};

struct SignalFall {
  const char* name;
  int signal;
  bool beim_warten;  // the request is seen by a wait, else by a key read
};

void PrintTo(const SignalFall& f, std::ostream* os) {
  *os << f.name;
}

class EndeDurchSignal : public testhilfe::ImTempVerzeichnis,
                        public ::testing::WithParamInterface<SignalFall> {};

// The signal only marks the request; the next wait or key read ends the
// program in order, so the error file gets its end line.
void SignalUndWarten(const SignalFall& f) {
  static ImmerTaste taste;
  SignaleEinrichten();
  SetzeEndeHandler(NormalesEnde);
  SetzeTastenQuelle(&taste);
  std::raise(f.signal);
  if (!EndeAngefordert()) std::exit(90);
  print("noch da\n");
  if (f.beim_warten) {
    delay(1);
  } else {
    getch();
  }
  std::exit(91);
}

TEST_P(EndeDurchSignal, EndsInOrderAtTheNextPoll) {
  const SignalFall& f = GetParam();
  FehlerFileOeffnen();
  VorDemKind();
  EXPECT_EXIT(SignalUndWarten(f), ::testing::ExitedWithCode(0), "");
  std::string log = FehlerFileLesen();
  size_t da = log.find("noch da\n");
  ASSERT_NE(da, std::string::npos);
  EXPECT_NE(log.find("ENDE ! Freispeicher:", da), std::string::npos);
  EXPECT_NE(log.find("Fehler- File End ", da), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signale, EndeDurchSignal,
                         ::testing::Values(SignalFall{"SIGTERM_wait", SIGTERM, true},
                                           SignalFall{"SIGINT_wait", SIGINT, true},
                                           SignalFall{"SIGHUP_key", SIGHUP, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EndeDurchSignal, WithoutASignalNothingEnds) {
  EXPECT_EXIT(
      {
        SignaleEinrichten();
        SetzeEndeHandler(NormalesEnde);
        EndePruefen();
        delay(1);
        std::exit(EndeAngefordert() ? 90 : 42);
      },
      ::testing::ExitedWithCode(42), "");
}

// Standard input that is closed, or ends, reads as Escape instead of
// blocking or spinning.
TEST(TasteOhneEingabe, ClosedOrEmptyInputGivesEscape) {
  EXPECT_EXIT(
      {
        ::close(0);
        std::exit(getch() == 27 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        int rohr[2];
        if (::pipe(rohr) != 0) std::exit(2);
        ::close(rohr[1]);
        ::dup2(rohr[0], 0);
        std::exit(getch() == 27 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kalmo::platform
