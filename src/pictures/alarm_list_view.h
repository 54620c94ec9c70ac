// The alarm list over the picture: newest first, one entry a line with the
// time it came, KKS code, text, value, priority and state; entries still to
// be seen are drawn in the colour of their band and marked with '*'. Up and
// Down choose (Bild AUF/AB a screen at a time, POS1 and ENDE the first and
// the last), Enter acknowledges the chosen entry, Ctrl+Enter every entry on
// the screen, Escape returns to the picture.
#pragma once
#include <cstddef>
#include <cstdint>

#include "pictures/picture_overlay.h"

namespace kalmo {

class AlarmlistenAnsicht : public BildUeberlagerung {
 public:
  void Oeffnen(uint16_t bild) override;
  bool Ereignis(const EVENT& e) override;
  void NachZyklus() override;

 private:
  void Zeichnen();
  // The entry chosen now, found again by its number after the list changed.
  size_t Gewaehlt();
  void Waehlen(size_t i);

  uint16_t bild_ = 0;
  uint32_t gewaehlt_nummer_ = 0;
  size_t gewaehlt_ = 0;
  size_t oben_ = 0;  // first entry on the screen
  size_t zeilen_ = 1;
  uint64_t stand_ = 0;
};

// The view of the run, opened by F7 while alarm handling is on.
AlarmlistenAnsicht& AlarmlisteAnsicht();

}  // namespace kalmo
