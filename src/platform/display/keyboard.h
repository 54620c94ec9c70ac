// Reading one key, waiting for it (getch style): a key with a scan code
// gives 0 first and the scan code at the next call.
#pragma once

namespace kalmo::platform {

class TastenQuelle {
 public:
  virtual ~TastenQuelle() = default;
  virtual int WarteAufTaste() = 0;
};

// Null: standard input.
void SetzeTastenQuelle(TastenQuelle* quelle);

int getch();

}  // namespace kalmo::platform
