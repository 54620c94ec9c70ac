// The graphics kit's fonts: the built-in 8x8 code page 437 set and PSF files.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/graphics/builtin_fonts.h"
#include "platform/graphics/graphics_errors.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/graphics/graphics_kit_state.h"
#include "platform/graphics/psf_font.h"
#include "platform/os/cp437.h"
#include "platform/os/dos_path.h"

namespace kalmo::platform {
namespace {

constexpr const char* kStandardSatz = "STANDARDSATZ";
// Loaded fonts besides the built-in set.
constexpr size_t kMaxSchriften = 8;
// Larger glyphs than this are no text font.
constexpr int kMaxGlyphe = 32;

KitSchrift StandardSchrift() {
  KitSchrift s;
  s.name = kStandardSatz;
  const uint8_t* g = Glyphen8x8();
  s.glyphen.assign(g, g + 256 * 8);
  return s;
}

// "C:\FONTS\8x16.fnt" -> "8X16".
std::string Basisname(const char* datei) {
  std::string s = datei ? datei : "";
  size_t schnitt = s.find_last_of("/\\:");
  if (schnitt != std::string::npos) s = s.substr(schnitt + 1);
  size_t punkt = s.find('.');
  if (punkt != std::string::npos) s.resize(punkt);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

int SchriftIndex(const std::string& name) {
  auto& v = Kit().schriften;
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].name == name) return static_cast<int>(i);
  return -1;
}

// The glyphs of the 256 CP437 codes: through the font's Unicode table when it
// has one, else by position; codes the font lacks stay blank.
KitSchrift AusPsf(const PsfSchrift& psf, const std::string& name) {
  KitSchrift s;
  s.name = name;
  s.breite = psf.breite;
  s.hoehe = psf.hoehe;
  s.zeilen_bytes = psf.ZeilenBytes();
  s.bytes_pro_glyphe = s.zeilen_bytes * s.hoehe;
  s.glyphen.assign(static_cast<size_t>(256) * s.bytes_pro_glyphe, 0);
  for (int c = 0; c < 256; ++c) {
    int index = -1;
    if (!psf.unicode.empty()) index = psf.IndexFuer(Cp437Glyphe(static_cast<unsigned char>(c)));
    if (index < 0 && psf.unicode.empty() && c < psf.anzahl) index = c;
    if (index < 0 || index >= psf.anzahl) continue;
    std::copy_n(psf.Glyphe(index), psf.bytes_pro_glyphe,
                s.glyphen.begin() + static_cast<ptrdiff_t>(c) * s.bytes_pro_glyphe);
  }
  return s;
}

}  // namespace

void SchriftenZuruecksetzen() {
  Kit().schriften.clear();
  Kit().schriften.push_back(StandardSchrift());
  Kit().aktiv = 0;
}

const KitSchrift& AktiveSchrift() {
  auto& k = Kit();
  if (k.schriften.empty()) SchriftenZuruecksetzen();
  return k.schriften[k.aktiv];
}

}  // namespace kalmo::platform

namespace kalmo {

using platform::Kit;
using platform::KitFehler;

void ladezeichensatz(const char* datei) {
  platform::AktiveSchrift();  // the built-in set first
  std::string name = platform::Basisname(datei);
  std::string pfad = datei ? platform::DosPfad(datei, platform::PfadZweck::Vorhanden) : "";
  if (name.empty() || name == platform::kStandardSatz || pfad.empty() ||
      !platform::DateiVorhanden(datei))
    return KitFehler(GFX_FONT_DATEI);
  platform::PsfSchrift psf;
  if (!platform::PsfDateiLesen(pfad, &psf)) return KitFehler(GFX_FONT_FORMAT);
  if (psf.breite < 1 || psf.hoehe < 1 || psf.breite > platform::kMaxGlyphe ||
      psf.hoehe > platform::kMaxGlyphe || psf.breite > Kit().breite || psf.hoehe > Kit().hoehe)
    return KitFehler(GFX_FONT_GROESSE);
  auto& v = Kit().schriften;
  int vorhanden = platform::SchriftIndex(name);
  // Loading a loaded font again replaces it in place (a new picture of the
  // same phase loads it once more).
  if (vorhanden >= 0) {
    v[vorhanden] = platform::AusPsf(psf, name);
    return;
  }
  if (v.size() > platform::kMaxSchriften) return KitFehler(GFX_FONT_VOLL);
  v.push_back(platform::AusPsf(psf, name));
}

void aktivierezeichensatz(const char* name) {
  platform::AktiveSchrift();
  int i = platform::SchriftIndex(platform::Basisname(name));
  if (i < 0) return KitFehler(GFX_FONT_UNBEKANNT);
  Kit().aktiv = i;
}

void entnehmezeichensatz(const char* datei) {
  platform::AktiveSchrift();
  int i = platform::SchriftIndex(platform::Basisname(datei));
  if (i <= 0) return KitFehler(GFX_FONT_UNBEKANNT);
  auto& k = Kit();
  k.schriften.erase(k.schriften.begin() + i);
  if (k.aktiv == i) {
    k.aktiv = 0;
  } else if (k.aktiv > i) {
    --k.aktiv;
  }
}

}  // namespace kalmo
