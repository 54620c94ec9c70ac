// A process picture as the graphics screen shows it right after the switch,
// before any value is drawn: the PCX file on a screen of the driver's size
// (anchored at the lower left, or centred and two-coloured when it is larger
// than the screen), through the standard palette overlaid by the picture's
// own. Kept as PNG and rendered again only when the file changes.
#pragma once
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/graphics/graphics_screen.h"

namespace kalmo {

struct BildAnsicht {
  int breite = 0, hoehe = 0;  // the screen's
  platform::Farbe palette[256];
  std::vector<uint8_t> png;
  // What the rendering was made of: the file's identity and the screen size.
  std::string pfad;
  timespec mtime{};
  off_t groesse = 0;
};

using BildAnsichtZeiger = std::shared_ptr<const BildAnsicht>;

// The screen of breite x hoehe with the PCX file drawn as the picture switch
// draws it (indices and palette), for tests and for the PNG.
bool BildAufSchirm(const std::string& dos_name, int breite, int hoehe,
                   platform::GrafikBildschirm* schirm);

// Renders each picture once; thread-safe.
class BilderZwischenspeicher {
 public:
  // The picture of the DOS file name at the screen size; null when the file
  // is missing or no picture the kit reads.
  BildAnsichtZeiger Holen(const std::string& dos_name, int breite, int hoehe);
  // Renderings made since the start (for tests).
  int Erzeugt() const;

 private:
  mutable std::mutex sperre_;
  std::vector<BildAnsichtZeiger> bilder_;
  int erzeugt_ = 0;
};

}  // namespace kalmo
