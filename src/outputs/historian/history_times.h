// Times as people give them to the history tools and as the exports write
// them: local time, ISO 8601 with milliseconds and the UTC offset.
#pragma once
#include <cstdint>
#include <string>

namespace kalmo {

// "2026-12-22 06:00", "2026-12-22 06:00:30", "2026-12-22T06:00:30.250",
// "2026-12-22" (local time); "-2h", "-30m", "-45s", "-7d" (before jetzt_ms);
// "today"/"heute" (local midnight); "now"/"jetzt". False for anything else.
bool HistorieZeitLesen(const std::string& text, int64_t jetzt_ms, int64_t* ms);

// "2026-12-22T06:00:00.000+01:00" in local time.
std::string HistorieZeitText(int64_t ms);

}  // namespace kalmo
