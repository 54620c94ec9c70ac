// The graphics screen in a terminal: the picture rendered with libchafa into
// the cells its letterboxed place covers (symbols in the terminal's colours,
// or a sixel or kitty image), the texts drawn on it printed as real text in
// their nearest cells, and what the glass needs to show it. Only what
// changed is sent: a cycle that changes three values sends three texts; the
// picture is rendered and sent again only when its pixels outside the texts
// change.
#pragma once
#include <string>
#include <vector>

#include "platform/display/terminal_cells.h"
#include "platform/display/terminal_layout.h"
#include "platform/graphics/drawn_texts.h"
#include "platform/graphics/graphics_screen.h"

typedef struct ChafaCanvas ChafaCanvas;
typedef struct ChafaTermInfo ChafaTermInfo;

namespace kalmo::platform {

enum class GrafikArt { Symbole, Sixel, Kitty };

struct TerminalArt {
  GrafikArt grafik = GrafikArt::Symbole;
  FarbTiefe farben = FarbTiefe::Index256;
  // Sextants and quadrants besides half blocks (a font of today has them; the
  // Linux console's has not).
  bool feine_symbole = true;
  // A cell's pixels on the glass, 0 when unknown.
  int zelle_breite = 0, zelle_hoehe = 0;
};

class TerminalBild {
 public:
  explicit TerminalBild(const TerminalArt& art);
  ~TerminalBild();
  TerminalBild(const TerminalBild&) = delete;
  TerminalBild& operator=(const TerminalBild&) = delete;

  // The terminal's cells (a new size renders everything anew).
  void Groesse(int spalten, int zeilen, int zelle_breite = 0, int zelle_hoehe = 0);
  // Something else drew on the glass: everything is sent again.
  void Vergessen();
  // Appends to aus what brings the glass to the screen and its texts.
  void Zeigen(const GrafikBildschirm& schirm, const std::vector<GezeichnetesZeichen>& texte,
              std::string* aus);
  const BildLage& Lage() const { return lage_; }
  // The cells as they should be now (the picture's symbols and the texts).
  const std::vector<GlasZelle>& Zellen() const { return soll_; }

 private:
  void Vorbereiten(const GrafikBildschirm& schirm, const std::vector<GezeichnetesZeichen>& texte);
  // Renders the cells from (c0, r0) to (c1, r1) of the picture anew.
  void Rendern(int c0, int r0, int c1, int r1);
  // The cells whose pixels differ from the last rendering; false for none.
  bool Geaendert(int* c0, int* r0, int* c1, int* r1) const;
  ChafaCanvas* Leinwand(int breite, int hoehe) const;
  void TexteEintragen(const GrafikBildschirm& schirm,
                      const std::vector<GezeichnetesZeichen>& texte);

  TerminalArt art_;
  int spalten_ = 0, zeilen_ = 0;
  BildLage lage_;
  ChafaCanvas* leinwand_ = nullptr;
  ChafaCanvas* stueck_ = nullptr;  // for a part of the picture
  int stueck_breite_ = 0, stueck_hoehe_ = 0;
  ChafaTermInfo* term_ = nullptr;
  // The picture without its texts, as indices and as RGBA for chafa, and
  // what was rendered last.
  std::vector<uint8_t> ohne_texte_, gerendert_;
  Farbe palette_[256] = {};
  std::vector<uint8_t> rgba_;
  bool gerendert_gueltig_ = false;
  std::vector<uint8_t> text_hinten_;  // per text: the colour index under it
  std::vector<GlasZelle> bild_;       // the picture's cells (kBildZeichen for an image)
  std::string bild_folge_;            // the image's escape sequence
  bool bild_neu_ = false;
  std::vector<GlasZelle> soll_;
  GlasAbgleich glas_;
};

}  // namespace kalmo::platform
