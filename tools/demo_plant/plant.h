// The demo plant: a small boiler house with feed water, burner and boiler,
// steam header and cooling circuit. One description gives the channel list,
// the pictures and the value fields, so that pictures and lists always match.
#pragma once
#include <string>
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

struct Feld {
  int kanal;
  int x, y;  // field coordinates: y counts upward from the bottom edge
};

struct Bild {
  const char* datei;
  const char* prozess;
  char taste;
  std::vector<Feld> felder;
};

const std::vector<Kanal>& Kanaele();
const std::vector<Bild>& Bilder();

}  // namespace demo
