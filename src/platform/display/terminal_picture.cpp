#include "platform/display/terminal_picture.h"

#include <chafa.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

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
  return info;
}

}  // namespace

TerminalBild::TerminalBild(const TerminalArt& art) : art_(art) {
  if (art_.grafik != GrafikArt::Symbole) term_ = TermInfo(art_.grafik);
}

TerminalBild::~TerminalBild() {
  if (leinwand_) chafa_canvas_unref(leinwand_);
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
  lage_ = BildLage{};
  gerendert_gueltig_ = false;
}

void TerminalBild::Vergessen() {
  glas_.Vergessen();
  bild_neu_ = true;
}

void TerminalBild::Einrichten(int breite, int hoehe) {
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, breite, hoehe);
  chafa_canvas_config_set_canvas_mode(config, LeinwandArt(art_.farben));
  // Every cell is worked out from its own pixels only, so that a small change
  // of the picture changes only the cells it touches.
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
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
  leinwand_ = chafa_canvas_new(config);
  chafa_canvas_config_unref(config);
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

void TerminalBild::Rendern() {
  const int w = lage_.bild_breite, h = lage_.bild_hoehe;
  rgba_.resize(static_cast<size_t>(w) * h * 4);
  uint32_t rgba_farbe[256];
  for (int i = 0; i < 256; ++i) {
    const Farbe& f = palette_[i];
    const uint8_t bytes[4] = {f.r, f.g, f.b, 255};
    std::memcpy(&rgba_farbe[i], bytes, 4);
  }
  uint32_t* ziel = reinterpret_cast<uint32_t*>(rgba_.data());
  for (size_t i = 0; i < ohne_texte_.size(); ++i) ziel[i] = rgba_farbe[ohne_texte_[i]];
  chafa_canvas_draw_all_pixels(leinwand_, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba_.data(), w, h,
                               w * 4);
  bild_.assign(static_cast<size_t>(lage_.breite) * lage_.hoehe, GlasZelle{kBildZeichen, -2, -2});
  if (art_.grafik == GrafikArt::Symbole) {
    for (int r = 0; r < lage_.hoehe; ++r) {
      for (int c = 0; c < lage_.breite; ++c) {
        GlasZelle& z = bild_[static_cast<size_t>(r) * lage_.breite + c];
        z.zeichen = chafa_canvas_get_char_at(leinwand_, c, r);
        gint vorne = -1, hinten = -1;
        chafa_canvas_get_colors_at(leinwand_, c, r, &vorne, &hinten);
        const bool farbig = art_.farben != FarbTiefe::Keine;
        z.vorne = farbig && vorne >= 0 ? vorne : kStandardFarbe;
        z.hinten = farbig && hinten >= 0 ? hinten : kStandardFarbe;
      }
    }
  } else {
    GString* folge = chafa_canvas_print(leinwand_, term_);
    bild_folge_.assign(folge->str, folge->len);
    g_string_free(folge, TRUE);
  }
  bild_neu_ = true;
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
    Einrichten(lage_.breite, lage_.hoehe);
    gerendert_gueltig_ = false;
  }
  Vorbereiten(schirm, texte);
  if (!gerendert_gueltig_ || ohne_texte_ != gerendert_ ||
      std::memcmp(palette_, schirm.palette, sizeof palette_) != 0) {
    std::memcpy(palette_, schirm.palette, sizeof palette_);
    Rendern();
    gerendert_.swap(ohne_texte_);
    gerendert_gueltig_ = true;
  }

  soll_.assign(static_cast<size_t>(spalten_) * zeilen_, GlasZelle{});
  for (int r = 0; r < lage_.hoehe; ++r)
    std::copy_n(&bild_[static_cast<size_t>(r) * lage_.breite], lage_.breite,
                &soll_[static_cast<size_t>(lage_.oben + r) * spalten_ + lage_.links]);
  TexteEintragen(schirm, texte);

  if (art_.grafik != GrafikArt::Symbole && (bild_neu_ || glas_.BildFehlt(soll_))) {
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
