// The demo plant: a small boiler house with feed water, burner and boiler,
// steam header and cooling circuit. One description gives the channel list,
// the pictures and the value fields, so that pictures and lists always match.
#pragma once
#include <vector>

namespace demo {

struct Kanal {
  const char* kks;
  const char* einheit;
  const char* text;  // blanks become underscores in the list
  float uig, upg, opg, oig, hyst, null_wert, hundert_wert;
  int typ;
  const char* ein;
  const char* aus;
  const char* format;
};

// A value field: its channel and the upper left corner of its text on the
// screen (device coordinates, y counting downward from the top).
struct Feld {
  int kanal;
  int x, y;
};

struct Bild {
  const char* datei;
  const char* prozess;
  char taste;
  void (*zeichnen)(std::vector<Feld>* felder);
};

const std::vector<Kanal>& Kanaele();
const std::vector<Bild>& Bilder();
// The help pictures, in order: their file names and pages of text.
struct HilfsBild {
  const char* datei;
  const char* titel;
  std::vector<const char*> zeilen;
};
const std::vector<HilfsBild>& HilfsBilder();

}  // namespace demo
