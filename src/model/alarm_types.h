// What the alarm handling hands to the outputs: the transitions of one cycle
// and the alarm list as it stands. The alarm evaluation in the cycle fills
// them; the snapshot carries them to the historian, the web view and the
// message broker.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace kalmo {

enum class AlarmPrioritaet : uint8_t { Niedrig, Hoch };

// The states an alarm passes through, as alarm-management practice names them.
enum class AlarmZustand : uint8_t {
  Normal,
  Unquittiert,          // came, not seen yet
  Quittiert,            // seen, still there
  GegangenUnquittiert,  // gone before it was seen
};

enum class AlarmEreignis : uint8_t { Kam, Quittiert, Ging };

struct AlarmUebergang {
  int64_t zeit_ms;  // ms since 1970 (UTC)
  uint8_t kanal;    // index into the tables
  AlarmEreignis ereignis;
  AlarmPrioritaet prioritaet;
  AlarmZustand zustand;  // the state after the transition
  float wert;            // the channel's value at the transition
  uint32_t eintrag = 0;  // the list entry it belongs to (AlarmEintrag::nummer)
};

struct AlarmEintrag {
  uint8_t kanal;
  AlarmPrioritaet prioritaet;
  AlarmZustand zustand;
  bool flattert;        // came and went too often: shown once as chattering
  int64_t kam_ms;       // when it came (last time)
  float wert;           // value at the last transition
  uint32_t nummer = 0;  // names the entry for its whole life, counted from 1
  uint16_t anzahl = 1;  // how often it came (more than once only while chattering)
  bool unten = false;   // came below the lower limit (a measured value)
};

using AlarmListe = std::vector<AlarmEintrag>;  // newest first
using AlarmListeZeiger = std::shared_ptr<const AlarmListe>;

}  // namespace kalmo
