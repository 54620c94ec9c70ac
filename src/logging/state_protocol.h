// The state protocol: a snapshot of every defined channel, appended on demand.
#pragma once

namespace kalmo {

void ZuStaendeAusgeben();

}  // namespace kalmo
