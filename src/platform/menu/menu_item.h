// One record of a pull-down table: the first record of a table is its title,
// the items follow, and a record with id 0 and no text ends it.
#pragma once
#include <cstdint>

namespace kalmo {

struct MNU_ITEM {
  uint16_t id;
  const char* text;   // "#" stands before the hot-key letter; "TRENNER" is a separator
  const char* hilfe;  // the one-line explanation of the item
};

}  // namespace kalmo
