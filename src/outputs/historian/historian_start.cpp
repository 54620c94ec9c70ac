#include "outputs/historian/historian_start.h"

#include <memory>

#include "model/snapshot.h"
#include "outputs/historian/history_writer.h"

namespace kalmo {
namespace {

std::unique_ptr<HistorieSchreiber> schreiber;

}  // namespace

void HistorieStarten() {
  // A writer of an earlier run in this process was ended with the outputs.
  schreiber.reset();
  const HistorieEinstellungen e = HistorieEinstellungenLesen();
  if (e.aus) return;
  schreiber = std::make_unique<HistorieSchreiber>(e);
  schreiber->Start();
  AusgabeAnmelden(schreiber.get());
}

}  // namespace kalmo
