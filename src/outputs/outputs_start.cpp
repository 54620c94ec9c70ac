#include "outputs/outputs_start.h"

#include <chrono>

#include "logging/fatal_exit.h"
#include "logging/thread_notes.h"
#include "model/snapshot.h"
#include "outputs/common/ini_settings.h"
#include "outputs/historian/historian_start.h"
#include "outputs/mqtt/mqtt_start.h"
#include "outputs/web/web_view.h"

namespace kalmo {
namespace {
// What an output may still write at the end; the fatal exit waits no longer.
constexpr auto kEndeFrist = std::chrono::milliseconds(3000);
}  // namespace

void AusgabenStarten() {
  KalmoIniNeuLesen();
  HistorieStarten();
  WebAnsichtStarten();
  MqttAusgabeStarten();
}

void AusgabenEndeAnmelden() {
  EndeSchrittAnmelden(EndeStufe::Dateien, "Ausgaben", [] {
    AusgabenBeenden(kEndeFrist);
    ThreadNotizenSchreiben();
  });
}

}  // namespace kalmo
