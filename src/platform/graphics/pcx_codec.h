// The PCX picture format over byte buffers: 1 bit, 4 planes of 1 bit (16
// colours, palette in the header) and 8 bits (256 colours, palette at the
// end), run-length coded. The decoder takes any bytes: it reads nothing past
// the buffer and needs no more memory than one scan line.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/graphics_screen.h"

namespace kalmo::platform {

// Larger pictures than this are refused.
inline constexpr int PCX_MAX_SEITE = 16384;

struct PcxBild {
  int breite = 0;
  int hoehe = 0;
  int bits = 0;
  int ebenen = 0;
  int zeilen_bytes = 0;
  int version = 0;
  // Entries of palette the picture brings: 2 (1 bit: black and white), 16
  // (header), 256 (end of file), or 0 (an old file without palette).
  int palette_eintraege = 0;
  Farbe palette[256] = {};
};

// 0, or the kit's error number for a file that is no PCX picture it reads.
int PcxKopfLesen(const uint8_t* daten, size_t laenge, PcxBild* bild);

// Called for every scan line from the top with breite colour indices.
using PcxZeilenZiel = void (*)(void* kontext, int zeile, const uint8_t* pixel);

// Reads the header and decodes every scan line; 0 or the error number. Lines
// before a fault have already been delivered.
int PcxDekodieren(const uint8_t* daten, size_t laenge, PcxBild* bild, PcxZeilenZiel ziel,
                  void* kontext);

// A PCX file of breite x hoehe colour indices (row by row from the top):
// with acht_bit 8 bits and the 256-colour palette, else four planes and the
// first 16 palette entries (every index must then be below 16).
std::vector<uint8_t> PcxKodieren(const uint8_t* pixel, int breite, int hoehe, const Farbe* palette,
                                 bool acht_bit);
// A black-and-white PCX file (1 bit, one plane) of indices 0 and 1.
std::vector<uint8_t> PcxKodieren1Bit(const uint8_t* pixel, int breite, int hoehe);

}  // namespace kalmo::platform
