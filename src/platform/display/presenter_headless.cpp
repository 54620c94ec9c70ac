// The presenter without output: for servers, CI and tests. The screens stay
// in memory; input comes only from the script.
#include "platform/display/presenter.h"
#include "platform/display/text_screen.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/os/clock.h"

namespace kalmo::platform {
namespace {

class Headless : public Presenter {
 public:
  const char* Name() const override { return "headless"; }
  bool Starten(std::string*) override { return true; }
  void Beenden() override {}
  void Abfragen(int warte_ms) override {
    // Nothing is shown: a changed screen counts as copied.
    TextSchirm().geaendert = false;
    GrafikSchirm().geaendert = false;
    if (warte_ms > 0) AktuelleUhr().Warten(static_cast<uint32_t>(warte_ms));
  }
  // No pointing device unless the script brings one.
  bool HatMaus() const override { return false; }
};

}  // namespace

std::unique_ptr<Presenter> HeadlessPresenter() {
  return std::make_unique<Headless>();
}

}  // namespace kalmo::platform
