// The history file: its tables, the check that a file is one, and opening it
// for the writer (a damaged or foreign file is moved aside and a new one
// started) or for a reader.
//
//   kanaele  one row per KKS code with its last definition
//   fenster  one row per time window: its span, sample count and times
//   eimer    one row per window and channel: the channel's column
//   alarme   the alarm transitions in the order reported
#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace kalmo {

// The file's mark (PRAGMA application_id): "KHST".
inline constexpr int32_t kHistorieKennung = 0x4B485354;

// Opens or creates the file for writing in WAL mode. A file that cannot be
// read as a history is renamed to <pfad>.defekt-<time> (with its journal
// files) and a new one is created; *verschoben then names it. Null and
// *fehler on failure.
sqlite3* HistorieZumSchreibenOeffnen(const std::string& pfad, std::string* verschoben,
                                     std::string* fehler);

// Opens an existing file read-only; null and *fehler when it is missing or
// no history.
sqlite3* HistorieZumLesenOeffnen(const std::string& pfad, std::string* fehler);

// Device and inode of a file, to tell whether two names are one file.
bool DateiKennung(const std::string& pfad, uint64_t* geraet, uint64_t* inode);

}  // namespace kalmo
