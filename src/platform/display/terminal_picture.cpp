#include "platform/display/terminal_picture.h"

#include <chafa.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/os/cp437.h"

extern char** environ;

namespace kalmo::platform {
namespace {

// A cell of an image's size when the terminal does not tell it.
constexpr int kZelleBreite = 10, kZelleHoehe = 20;

ChafaCanvasMode LeinwandArt(FarbTiefe t) {
  switch (t) {
    case FarbTiefe::Echt:
      return CHAFA_CANVAS_MODE_TRUECOLOR;
    case FarbTiefe::Index256:
      // The 16 first colours differ from terminal to terminal.
      return CHAFA_CANVAS_MODE_INDEXED_240;
    case FarbTiefe::Sechzehn:
      return CHAFA_CANVAS_MODE_INDEXED_16;
    case FarbTiefe::Acht:
      return CHAFA_CANVAS_MODE_INDEXED_8;
    case FarbTiefe::Keine:
      break;
  }
  return CHAFA_CANVAS_MODE_FGBG;
}

// The terminal's description for an image's escape sequences; where the
// detected one has none for the wanted kind, a terminal known to have them
// supplies them (the kind was asked for or answered by the terminal).
ChafaTermInfo* TermInfo(GrafikArt art) {
  ChafaTermDb* db = chafa_term_db_get_default();
  ChafaTermInfo* info = chafa_term_db_detect(db, environ);
  const ChafaTermSeq noetig = art == GrafikArt::Kitty
                                  ? CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1
                                  : CHAFA_TERM_SEQ_BEGIN_SIXELS;
  if (art != GrafikArt::Symbole && !chafa_term_info_have_seq(info, noetig)) {
    gchar kitty_term[] = "TERM=xterm-kitty";
    gchar kitty_id[] = "KITTY_WINDOW_ID=1";
    gchar sixel_term[] = "TERM=foot";
    gchar* kitty_env[] = {kitty_term, kitty_id, nullptr};
    gchar* sixel_env[] = {sixel_term, nullptr};
    ChafaTermInfo* bekannt =
        chafa_term_db_detect(db, art == GrafikArt::Kitty ? kitty_env : sixel_env);
    chafa_term_info_supplement(info, bekannt);
    chafa_term_info_unref(bekannt);
  }
  if (art == GrafikArt::Kitty) {
    // A kitty image lies above the text unless told otherwise; the texts
    // must stand over it, with their own background: below the cells'
    // backgrounds.
    const gchar* folge =
        chafa_term_info_get_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1);
    std::string s = folge ? folge : "";
    const size_t m = s.find(",m=1");
    if (m != std::string::npos) {
      s.insert(m, ",z=-1073741825");
      chafa_term_info_set_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1, s.c_str(),
                              nullptr);
    }
  }
  return info;
}

}  // namespace

TerminalBild::TerminalBild(const TerminalArt& art) : art_(art) {
  if (art_.grafik != GrafikArt::Symbole) term_ = TermInfo(art_.grafik);
}

TerminalBild::~TerminalBild() {
  if (leinwand_) chafa_canvas_unref(leinwand_);
  if (stueck_) chafa_canvas_unref(stueck_);
  if (term_) chafa_term_info_unref(term_);
}

void TerminalBild::Groesse(int spalten, int zeilen, int zelle_breite, int zelle_hoehe) {
  spalten_ = spalten;
  zeilen_ = zeilen;
  art_.zelle_breite = zelle_breite;
  art_.zelle_hoehe = zelle_hoehe;
  glas_.Groesse(spalten, zeilen);
  if (leinwand_) chafa_canvas_unref(leinwand_);
  leinwand_ = nullptr;
  if (stueck_) chafa_canvas_unref(stueck_);
  stueck_ = nullptr;
  lage_ = BildLage{};
  gerendert_gueltig_ = false;
}

void TerminalBild::Vergessen() {
  glas_.Vergessen();
  bild_neu_ = true;
}

ChafaCanvas* TerminalBild::Leinwand(int breite, int hoehe) const {
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, breite, hoehe);
  chafa_canvas_config_set_canvas_mode(config, LeinwandArt(art_.farben));
  // Every cell is worked out from its own pixels only, so that a small change
  // of the picture changes only the cells it touches.
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  // Less search for the best symbol than chafa's default: a full redraw of a
  // large terminal stays well within 20 ms.
  chafa_canvas_config_set_work_factor(config, 0.3f);
  switch (art_.grafik) {
    case GrafikArt::Symbole: {
      chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
      ChafaSymbolMap* symbole = chafa_symbol_map_new();
      int tags = CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID | CHAFA_SYMBOL_TAG_HALF;
      if (art_.feine_symbole) tags |= CHAFA_SYMBOL_TAG_QUAD | CHAFA_SYMBOL_TAG_SEXTANT;
      chafa_symbol_map_add_by_tags(symbole, static_cast<ChafaSymbolTags>(tags));
      chafa_canvas_config_set_symbol_map(config, symbole);
      chafa_symbol_map_unref(symbole);
      break;
    }
    case GrafikArt::Sixel:
    case GrafikArt::Kitty:
      chafa_canvas_config_set_pixel_mode(config, art_.grafik == GrafikArt::Sixel
                                                     ? CHAFA_PIXEL_MODE_SIXELS
                                                     : CHAFA_PIXEL_MODE_KITTY);
      chafa_canvas_config_set_cell_geometry(
          config, art_.zelle_breite > 0 ? art_.zelle_breite : kZelleBreite,
          art_.zelle_hoehe > 0 ? art_.zelle_hoehe : kZelleHoehe);
      break;
  }
  ChafaCanvas* leinwand = chafa_canvas_new(config);
  chafa_canvas_config_unref(config);
  return leinwand;
}

void TerminalBild::Vorbereiten(const GrafikBildschirm& schirm,
                               const std::vector<GezeichnetesZeichen>& texte) {
  ohne_texte_ = schirm.pixel;
  text_hinten_.assign(texte.size(), 0);
  // A text's cell takes the colour around its glyph: colour 0 for a whole
  // cell, else the most frequent colour in the cell (the picture under a
  // glyph drawn over it). The terminal then shows the picture without the
  // glyph's blurred pixels beside the real text.
  for (size_t i = 0; i < texte.size(); ++i) {
    const GezeichnetesZeichen& t = texte[i];
    const int x1 = std::max(t.x, 0), y1 = std::max(t.y, 0);
    const int x2 = std::min(t.x + t.breite, schirm.breite);
    const int y2 = std::min(t.y + t.hoehe, schirm.hoehe);
    if (x1 >= x2 || y1 >= y2) continue;
    uint8_t farbe = 0;
    if (t.modus != 0) {
      int zaehler[256] = {};
      for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
          ++zaehler[ohne_texte_[static_cast<size_t>(y) * schirm.breite + x]];
      farbe = static_cast<uint8_t>(std::max_element(zaehler, zaehler + 256) - zaehler);
    }
    text_hinten_[i] = farbe;
    for (int y = y1; y < y2; ++y)
      std::memset(&ohne_texte_[static_cast<size_t>(y) * schirm.breite + x1], farbe,
                  static_cast<size_t>(x2 - x1));
  }
}

void TerminalBild::Rendern(int c0, int r0, int c1, int r1) {
  const int w = lage_.bild_breite, h = lage_.bild_hoehe;
  // The pixels the cells show: cell c covers [c * w / breite, (c + 1) * w / breite).
  // More cells than pixels (a small screen in a large terminal) still give
  // every part a pixel.
  const int x0 = std::min(static_cast<int>(static_cast<long>(c0) * w / lage_.breite), w - 1);
  const int x1 = std::max(static_cast<int>(static_cast<long>(c1 + 1) * w / lage_.breite), x0 + 1);
  const int y0 = std::min(static_cast<int>(static_cast<long>(r0) * h / lage_.hoehe), h - 1);
  const int y1 = std::max(static_cast<int>(static_cast<long>(r1 + 1) * h / lage_.hoehe), y0 + 1);
  const int zb = c1 - c0 + 1, zh = r1 - r0 + 1;
  const bool ganz = zb == lage_.breite && zh == lage_.hoehe;
  ChafaCanvas* leinwand = leinwand_;
  if (!ganz) {
    // A part: its own canvas, kept for the next part of the same size (the
    // pointer moving, a value changing).
    if (!stueck_ || stueck_breite_ != zb || stueck_hoehe_ != zh) {
      if (stueck_) chafa_canvas_unref(stueck_);
      stueck_ = Leinwand(zb, zh);
      stueck_breite_ = zb;
      stueck_hoehe_ = zh;
    }
    leinwand = stueck_;
  }
  uint32_t rgba_farbe[256];
  for (int i = 0; i < 256; ++i) {
    const Farbe& f = palette_[i];
    const uint8_t bytes[4] = {f.r, f.g, f.b, 255};
    std::memcpy(&rgba_farbe[i], bytes, 4);
  }
  rgba_.resize(static_cast<size_t>(x1 - x0) * (y1 - y0) * 4);
  uint32_t* ziel = reinterpret_cast<uint32_t*>(rgba_.data());
  for (int y = y0; y < y1; ++y) {
    const uint8_t* quelle = &ohne_texte_[static_cast<size_t>(y) * w + x0];
    for (int x = 0; x < x1 - x0; ++x) *ziel++ = rgba_farbe[quelle[x]];
  }
  chafa_canvas_draw_all_pixels(leinwand, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba_.data(), x1 - x0,
                               y1 - y0, (x1 - x0) * 4);
  if (ganz) {
    bild_.assign(static_cast<size_t>(lage_.breite) * lage_.hoehe, GlasZelle{kBildZeichen, -2, -2});
  }
  if (art_.grafik == GrafikArt::Symbole) {
    const bool farbig = art_.farben != FarbTiefe::Keine;
    for (int r = 0; r < zh; ++r) {
      for (int c = 0; c < zb; ++c) {
        GlasZelle& z = bild_[static_cast<size_t>(r0 + r) * lage_.breite + c0 + c];
        z.zeichen = chafa_canvas_get_char_at(leinwand, c, r);
        // The raw colours are the terminal's colour numbers in the indexed
        // modes and RGB in true colour.
        gint vorne = -1, hinten = -1;
        chafa_canvas_get_raw_colors_at(leinwand, c, r, &vorne, &hinten);
        z.vorne = farbig && vorne >= 0 ? vorne : kStandardFarbe;
        z.hinten = farbig && hinten >= 0 ? hinten : kStandardFarbe;
        // A blank shows no foreground; one colour for both keeps the colour
        // changes between cells few.
        if (z.zeichen == U' ') z.vorne = z.hinten;
      }
    }
  } else {
    GString* folge = chafa_canvas_print(leinwand, term_);
    bild_folge_.assign(folge->str, folge->len);
    g_string_free(folge, TRUE);
    bild_neu_ = true;
  }
}

bool TerminalBild::Geaendert(int* c0, int* r0, int* c1, int* r1) const {
  const int w = lage_.bild_breite, h = lage_.bild_hoehe;
  int x1 = w, y1 = h, x2 = -1, y2 = -1;
  for (int y = 0; y < h; ++y) {
    const uint8_t* a = &ohne_texte_[static_cast<size_t>(y) * w];
    const uint8_t* b = &gerendert_[static_cast<size_t>(y) * w];
    if (std::memcmp(a, b, static_cast<size_t>(w)) == 0) continue;
    int l = 0, r = w - 1;
    while (a[l] == b[l]) ++l;
    while (a[r] == b[r]) --r;
    x1 = std::min(x1, l);
    x2 = std::max(x2, r);
    y1 = std::min(y1, y);
    y2 = y;
  }
  if (x2 < 0) return false;
  *c0 = static_cast<int>(static_cast<long>(x1) * lage_.breite / w);
  *c1 = static_cast<int>(static_cast<long>(x2) * lage_.breite / w);
  *r0 = static_cast<int>(static_cast<long>(y1) * lage_.hoehe / h);
  *r1 = static_cast<int>(static_cast<long>(y2) * lage_.hoehe / h);
  return true;
}

void TerminalBild::TexteEintragen(const GrafikBildschirm& schirm,
                                  const std::vector<GezeichnetesZeichen>& texte) {
  const bool farbig = art_.farben != FarbTiefe::Keine;
  for (size_t i = 0; i < texte.size(); ++i) {
    const GezeichnetesZeichen& t = texte[i];
    const ZellPlatz p = TextZellPlatz(lage_, t.zeilen_x, t.stelle, t.y, t.hoehe);
    if (p.spalte < 0 || p.spalte >= spalten_ || p.zeile < 0 || p.zeile >= zeilen_) continue;
    GlasZelle& z = soll_[static_cast<size_t>(p.zeile) * spalten_ + p.spalte];
    z.zeichen = Cp437Glyphe(t.zeichen);
    z.vorne = farbig ? GlasFarbe(schirm.palette[t.farbe], art_.farben) : kStandardFarbe;
    z.hinten = farbig ? GlasFarbe(schirm.palette[text_hinten_[i]], art_.farben) : kStandardFarbe;
  }
}

void TerminalBild::Zeigen(const GrafikBildschirm& schirm,
                          const std::vector<GezeichnetesZeichen>& texte, std::string* aus) {
  if (spalten_ < 1 || zeilen_ < 1) return;
  if (lage_.bild_breite != schirm.breite || lage_.bild_hoehe != schirm.hoehe || !leinwand_) {
    lage_ = BildLageBerechnen(spalten_, zeilen_, schirm.breite, schirm.hoehe, art_.zelle_breite,
                              art_.zelle_hoehe);
    if (leinwand_) chafa_canvas_unref(leinwand_);
    leinwand_ = Leinwand(lage_.breite, lage_.hoehe);
    gerendert_gueltig_ = false;
  }
  Vorbereiten(schirm, texte);
  int c0 = 0, r0 = 0, c1 = lage_.breite - 1, r1 = lage_.hoehe - 1;
  const bool ganz =
      !gerendert_gueltig_ || std::memcmp(palette_, schirm.palette, sizeof palette_) != 0;
  if (ganz || Geaendert(&c0, &r0, &c1, &r1)) {
    // Symbols are rendered again for the changed cells only; an image is
    // always sent whole.
    if (ganz || art_.grafik != GrafikArt::Symbole) {
      c0 = r0 = 0;
      c1 = lage_.breite - 1;
      r1 = lage_.hoehe - 1;
    }
    std::memcpy(palette_, schirm.palette, sizeof palette_);
    Rendern(c0, r0, c1, r1);
    gerendert_.swap(ohne_texte_);
    gerendert_gueltig_ = true;
  }

  soll_.assign(static_cast<size_t>(spalten_) * zeilen_, GlasZelle{});
  for (int r = 0; r < lage_.hoehe; ++r)
    std::copy_n(&bild_[static_cast<size_t>(r) * lage_.breite], lage_.breite,
                &soll_[static_cast<size_t>(lage_.oben + r) * spalten_ + lage_.links]);
  TexteEintragen(schirm, texte);

  if (art_.grafik != GrafikArt::Symbole && (bild_neu_ || glas_.BildFehlt(soll_))) {
    // Texts that left: blanks first (kitty keeps text over its image), then
    // the image over them.
    glas_.LueckenLeeren(soll_, aus);
    char platz[32];
    std::snprintf(platz, sizeof platz, "\x1b[%d;%dH", lage_.oben + 1, lage_.links + 1);
    aus->append(platz);
    aus->append(bild_folge_);
    glas_.BildGesendet(lage_.links, lage_.oben, lage_.breite, lage_.hoehe);
  }
  bild_neu_ = false;
  glas_.Abgleichen(soll_, art_.farben, aus);
}

}  // namespace kalmo::platform
