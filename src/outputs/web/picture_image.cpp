/*
 * Renders a PCX picture onto a screen buffer and keeps the finished PNG in memory. Holen matches
 * path, screen size, file time and length; on a miss BildAufSchirm reads the whole file, and the
 * decoder hands its lines to ZeileAblegen, which clips them into the screen. The list of pictures
 * and the counter share one mutex. An entry leaves the list only when Holen finds its file
 * changed, so the list grows with every new pair of picture and size.
 */
#include "outputs/web/picture_image.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/display/screen_image.h"
#include "platform/graphics/pcx_codec.h"
#include "platform/os/dos_path.h"

namespace kalmo {
namespace {

// The same bound the kit puts on a picture file.
constexpr long kMaxPcxDatei = 32L << 20;

bool DateiLesen(const std::string& pfad, std::vector<uint8_t>* inhalt) {
  FILE* f = std::fopen(pfad.c_str(), "rb");
  if (!f) return false;
  long groesse = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) groesse = std::ftell(f);
  if (groesse < 0 || groesse > kMaxPcxDatei || std::fseek(f, 0, SEEK_SET) != 0) {
    std::fclose(f);
    return false;
  }
  inhalt->resize(static_cast<size_t>(groesse));
  const size_t n = std::fread(inhalt->data(), 1, inhalt->size(), f);
  std::fclose(f);
  // A short read is no failure here; the decoder gets the bytes that came.
  inhalt->resize(n);
  return true;
}

struct Ablage {
  platform::GrafikBildschirm* schirm;
  int x0, y0;  // the picture's top left on the screen
  int bildbreite;
  bool zweifarbig;
};

// One line of the picture onto the screen, clipped to it.
void ZeileAblegen(void* kontext, int zeile, const uint8_t* pixel) {
  auto* a = static_cast<Ablage*>(kontext);
  const int sy = a->y0 + zeile;
  if (sy < 0 || sy >= a->schirm->hoehe) return;
  // With x0 -80 and 800 pixels on a screen 640 wide, von is 80 and bis 720, so columns 80 to 719
  // land on 0 to 639.
  const int von = std::max(0, -a->x0), bis = std::min(a->bildbreite, a->schirm->breite - a->x0);
  for (int x = von; x < bis; ++x)
    a->schirm->At(a->x0 + x, sy) = a->zweifarbig ? (pixel[x] ? 1 : 0) : pixel[x];
}

bool Gleich(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

// On false the screen may already be set up and partly drawn, as decoding writes its lines
// directly.
bool BildAufSchirm(const std::string& dos_name, int breite, int hoehe,
                   platform::GrafikBildschirm* schirm) {
  const std::string pfad = platform::DosPfad(dos_name.c_str(), platform::PfadZweck::Vorhanden);
  std::vector<uint8_t> inhalt;
  if (pfad.empty() || !DateiLesen(pfad, &inhalt)) return false;
  platform::PcxBild bild;
  if (platform::PcxKopfLesen(inhalt.data(), inhalt.size(), &bild) != 0) return false;
  schirm->Einrichten(breite, hoehe);
  Ablage a{schirm, 0, 0, bild.breite, false};
  const int maxb = breite - 1, maxh = hoehe - 1;
  if (bild.breite > breite || bild.hoehe > hoehe) {
    // Centred with its anchor at the lower left, as the converting load
    // places it; the offsets are negative for a larger picture.
    const int x = (maxb - bild.breite) / 2, y = (maxh - bild.hoehe) / 2;
    a.x0 = x;
    // y counts from the lower edge, so it is turned into a top row. 800 x 600 on 640 x 480 gives x
    // -80 and y -60, hence y0 = 480 + 60 - 600 = -60.
    a.y0 = hoehe - y - bild.hoehe;
    a.zweifarbig = true;
  } else {
    a.y0 = hoehe - bild.hoehe;
  }
  if (platform::PcxDekodieren(inhalt.data(), inhalt.size(), &bild, ZeileAblegen, &a) != 0)
    return false;
  // A two-coloured picture holds only the indices 0 and 1, so the file's colours do not apply to
  // it.
  if (!a.zweifarbig)
    for (int i = 0; i < bild.palette_eintraege; ++i) schirm->palette[i] = bild.palette[i];
  return true;
}

BildAnsichtZeiger BilderZwischenspeicher::Holen(const std::string& dos_name, int breite,
                                                int hoehe) {
  const std::string pfad = platform::DosPfad(dos_name.c_str(), platform::PfadZweck::Vorhanden);
  struct stat st {};
  if (pfad.empty() || stat(pfad.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  std::lock_guard<std::mutex> l(sperre_);
  for (auto it = bilder_.begin(); it != bilder_.end(); ++it) {
    const BildAnsicht& b = **it;
    if (b.pfad != pfad || b.breite != breite || b.hoehe != hoehe) continue;
    if (Gleich(b.mtime, st.st_mtim) && b.groesse == st.st_size) return *it;
    // erase invalidates the iterator, so the loop must end here. Viewers still holding the old
    // picture keep it alive through their shared pointer.
    bilder_.erase(it);
    break;
  }
  // Rendering under the lock: viewers of the same picture wait for the one
  // rendering instead of each making their own.
  auto schirm = std::make_unique<platform::GrafikBildschirm>();
  if (!BildAufSchirm(dos_name, breite, hoehe, schirm.get())) return nullptr;
  auto neu = std::make_shared<BildAnsicht>();
  neu->breite = breite;
  neu->hoehe = hoehe;
  std::memcpy(neu->palette, schirm->palette, sizeof neu->palette);
  platform::RgbBild rgb;
  platform::GrafikSchirmMalen(*schirm, &rgb);
  if (!platform::PngKodieren(rgb, &neu->png)) return nullptr;
  neu->pfad = pfad;
  // This time was read before the file's content, so a change during rendering shows as a
  // difference at the next call.
  neu->mtime = st.st_mtim;
  neu->groesse = st.st_size;
  ++erzeugt_;
  bilder_.push_back(neu);
  return neu;
}

int BilderZwischenspeicher::Erzeugt() const {
  std::lock_guard<std::mutex> l(sperre_);
  return erzeugt_;
}

}  // namespace kalmo
