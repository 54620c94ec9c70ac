// The trend view over a picture (F6): the history of the value field under
// the mouse pointer, or of the picture's first field, over the last hour,
// drawn with the graphics kit in the field's band colours. Cursor left and
// right shift the window by half its span, + and - zoom between 10 minutes
// and 7 days, ESC returns to the picture. While the window ends now it
// follows the cycles.
#pragma once
#include <cstdint>
#include <string>

#include "pictures/picture_overlay.h"

namespace kalmo {

class TrendAnsicht : public BildUeberlagerung {
 public:
  // The history file the view reads (the historian's, with its open window).
  void DateiSetzen(const std::string& datei) { datei_ = datei; }

  void Oeffnen(uint16_t bild) override;
  bool Ereignis(const EVENT& e) override;
  void NachZyklus() override;

  // For tests: the channel shown (-1 none) and the window.
  int Kanal() const { return kanal_; }
  int64_t Spanne() const { return spanne_ms_; }
  int64_t Ende() const { return ende_ms_; }

 private:
  void Zeichnen();

  std::string datei_;
  uint16_t bild_ = 0;
  int kanal_ = -1;
  int feld_ = -1;  // the field whose colours the bands take
  int64_t spanne_ms_ = 0;
  int64_t ende_ms_ = 0;  // 0: now, following the cycles
  int64_t gezeichnet_ms_ = 0;
};

// The sizes the + and - keys step through, 10 minutes to 7 days.
int64_t TrendSpanneGroesser(int64_t spanne_ms);
int64_t TrendSpanneKleiner(int64_t spanne_ms);

}  // namespace kalmo
