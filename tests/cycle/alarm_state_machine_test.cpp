// Every state of an alarm against every event.
#include "cycle/alarm_state_machine.h"

#include <gtest/gtest.h>

namespace kalmo {
namespace {

using Z = AlarmZustand;
using E = AlarmEreignis;

// One row: the state before, the event, and the state that has to follow.
struct Fall {
  Z vorher;
  E ereignis;
  Z nachher;
};

TEST(AlarmStateMachine, EveryStateAndEvent) {
  // Four states times three events make these twelve rows. An event that does not fit leaves the
  // state as it is, for example an acknowledgement when nothing is there. A new state or event
  // needs its rows here, because nothing checks that the table is complete.
  const Fall faelle[] = {
      {Z::Normal, E::Kam, Z::Unquittiert},
      {Z::Normal, E::Quittiert, Z::Normal},
      {Z::Normal, E::Ging, Z::Normal},
      {Z::Unquittiert, E::Kam, Z::Unquittiert},
      {Z::Unquittiert, E::Quittiert, Z::Quittiert},  // seen while there
      {Z::Unquittiert, E::Ging, Z::GegangenUnquittiert},
      {Z::Quittiert, E::Kam, Z::Quittiert},
      {Z::Quittiert, E::Quittiert, Z::Quittiert},
      {Z::Quittiert, E::Ging, Z::Normal},  // seen, then gone
      {Z::GegangenUnquittiert, E::Kam, Z::Unquittiert},
      {Z::GegangenUnquittiert, E::Quittiert, Z::Normal},  // gone, then seen
      {Z::GegangenUnquittiert, E::Ging, Z::GegangenUnquittiert},
  };
  for (const Fall& f : faelle) {
    // The enums have no stream output, so a failure names the pair by its numbers.
    EXPECT_EQ(f.nachher, AlarmFolgezustand(f.vorher, f.ereignis))
        << static_cast<int>(f.vorher) << " + " << static_cast<int>(f.ereignis);
  }
}

// An alarm that went before it was seen still waits, while one that was seen no longer does, even
// if it is still there.
TEST(AlarmStateMachine, OnlyComeAndReturnWaitToBeSeen) {
  EXPECT_FALSE(AlarmUnquittiert(Z::Normal));
  EXPECT_TRUE(AlarmUnquittiert(Z::Unquittiert));
  EXPECT_FALSE(AlarmUnquittiert(Z::Quittiert));
  EXPECT_TRUE(AlarmUnquittiert(Z::GegangenUnquittiert));
}

}  // namespace
}  // namespace kalmo
