// The allocation of the tables at start-up: one heap block per record, a
// failure is the fatal exit naming the table.
#pragma once

#include "model/tables.h"
#include "startup/table_allocation.h"

namespace kalmo {

void SpeicherAlloc();

}  // namespace kalmo
