// The window the historian is filling: its times and the columns of every
// channel, shared between the writer's thread (which adds a cycle at a time)
// and readers in the same process (which copy what they need). Readers find
// it by the file it is written to.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "outputs/historian/bucket_codec.h"

namespace kalmo {

struct OffenesFenster {
  explicit OffenesFenster(int64_t beginn) : beginn_ms(beginn), zeiten(beginn) {}
  int64_t beginn_ms;
  int64_t ende_ms = 0;
  int64_t id = 0;  // its row in the file once written, 0 before
  ZeitKodierer zeiten;
  std::vector<int64_t> kanal_ids;  // the channels' rows, one per column
  std::vector<SpaltenKodierer> spalten;
};

// What a reader takes of the open window: the bytes as the file would hold
// them after the next write.
struct FensterKopie {
  int64_t id = 0;
  int64_t beginn_ms = 0;
  int64_t ende_ms = 0;
  size_t anzahl = 0;
  std::vector<uint8_t> zeiten;
  std::vector<std::pair<int64_t, std::vector<uint8_t>>> spalten;  // channel row, column
};

class GeteiltesFenster {
 public:
  std::mutex sperre;
  std::optional<OffenesFenster> fenster;  // guarded by sperre
};

// The writer announces its window for the file (device and inode) and
// withdraws it at its end.
void FensterAnmelden(uint64_t geraet, uint64_t inode, std::shared_ptr<GeteiltesFenster> f);
void FensterAbmelden(const GeteiltesFenster* f);

// A copy of the open window of the file, for the channels asked for (all
// when kanal_ids is empty); nothing when no writer of this process writes it.
std::optional<FensterKopie> OffenesFensterKopieren(const std::string& pfad,
                                                   const std::vector<int64_t>& kanal_ids);

}  // namespace kalmo
