#include "outputs/historian/historian_start.h"

#include <memory>

#include "model/snapshot.h"
#include "outputs/historian/history_writer.h"
#include "outputs/historian/trend_view.h"
#include "pictures/picture_overlay.h"
#include "platform/display/event.h"

namespace kalmo {
namespace {

std::unique_ptr<HistorieSchreiber> schreiber;
TrendAnsicht trend;

}  // namespace

void HistorieStarten() {
  // A writer of an earlier run in this process was ended with the outputs.
  schreiber.reset();
  const HistorieEinstellungen e = HistorieEinstellungenLesen();
  if (e.aus) return;
  schreiber = std::make_unique<HistorieSchreiber>(e);
  schreiber->Start();
  AusgabeAnmelden(schreiber.get());
  trend.DateiSetzen(e.datei);
  UeberlagerungAnmelden(T_F6, &trend);
}

}  // namespace kalmo
