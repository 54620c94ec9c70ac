// Builds the demo installation: the process pictures and help pictures as PCX
// files, drawn with the graphics kit, and the channel, coordinate and picture
// lists and the sequence script that belong to them.
//
//   kalmo-demo-plant [folder]    (default: demo; the folder must hold VGA.GTR)
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "drawing.h"
#include "plant.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/graphics/graphics_screen.h"

namespace {

// main replaces this by the argument before the first path is built.
std::string ordner = "demo";

std::string Pfad(const char* name) {
  return ordner + "/" + name;
}

// The list files separate their fields by blanks, so a blank inside a text would split it into two
// fields.
std::string MitUnterstrich(const char* s) {
  std::string t = s;
  for (char& c : t)
    if (c == ' ') c = '_';
  return t;
}

// The on and off texts of a message share one length: each is drawn over the
// other in the same field, and a shorter one must cover all of the longer.
std::string Aufgefuellt(const char* s, const char* anderer) {
  // Replacing blanks keeps the length, so the sizes stay comparable. "EIN" beside a text of five
  // characters becomes "EIN__"; main calls this twice with the arguments swapped to cover both
  // texts.
  std::string t = MitUnterstrich(s);
  const size_t laenge = std::max(std::strlen(s), std::strlen(anderer));
  if (t.size() < laenge) t.append(laenge - t.size(), '_');
  return t;
}

// Ends the program on failure, so callers can use the result without a check. They close the file
// themselves.
FILE* Anlegen(const char* name) {
  FILE* f = std::fopen(Pfad(name).c_str(), "w");
  if (!f) {
    std::perror(Pfad(name).c_str());
    std::exit(1);
  }
  return f;
}

void Speichern(const char* name) {
  // Clears an earlier error, so that the code checked below belongs to this save.
  kalmo::fehlerruecksetzen();
  kalmo::speicherbereichpcx(0, 0, kalmo::maxbreite(), kalmo::maxhoehe(), Pfad(name).c_str());
  if (kalmo::fehlerrueckgabe() != 0) {
    std::fprintf(stderr, "%s: Fehler %d\n", name, kalmo::fehlerrueckgabe());
    std::exit(1);
  }
}

void Leeren() {
  auto& s = kalmo::platform::GrafikSchirm();
  std::fill(s.pixel.begin(), s.pixel.end(), 0);
}

void Benutzung(FILE* f) {
  std::fprintf(f,
               "Usage: kalmo-demo-plant [FOLDER]\n"
               "Draws the pictures and help pictures of the demo installation and writes its\n"
               "channel, coordinate and picture lists and its sequence script into FOLDER\n"
               "(default: demo), which must hold the graphics driver VGA.GTR.\n"
               "  -h, --help   this help\n");
}

}  // namespace

int main(int argc, char** argv) {
  // The arguments are checked in order before any file is touched. "demo --help" prints the help
  // and returns 0, while a second folder or an unknown option returns 2.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      Benutzung(stdout);
      return 0;
    }
    if (argv[i][0] == '-' || i > 1) {
      std::fprintf(stderr, "kalmo-demo-plant: %s: %s\n",
                   argv[i][0] == '-' ? "unknown option" : "one folder only", argv[i]);
      Benutzung(stderr);
      return 2;
    }
  }
  if (argc > 1) ordner = argv[1];
  // The driver must be installed before the screen height is read and before anything is drawn; it
  // is loaded from the target folder itself.
  if (kalmo::installiere(Pfad("VGA.GTR").c_str()) != 0) {
    std::fprintf(stderr, "%s: kein Grafiktreiber\n", Pfad("VGA.GTR").c_str());
    return 1;
  }
  kalmo::aktivierezeichensatz("STANDARDSATZ");
  const int hoehe = kalmo::maxhoehe();

  // Both lists are filled in the same pass, so the picture number p in the coordinate list is the
  // position of the picture's row in the picture list.
  FILE* koo = Anlegen("DefKoo.kal");
  FILE* bild_liste = Anlegen("DefBild.kal");
  const auto& bilder = demo::Bilder();
  for (size_t p = 0; p < bilder.size(); ++p) {
    Leeren();
    std::vector<demo::Feld> felder;
    // Draws the picture and collects the places of its value fields. The image is saved without
    // values; the fields go into the coordinate list below.
    bilder[p].zeichnen(&felder);
    Speichern(bilder[p].datei);
    for (size_t j = 0; j < felder.size(); ++j) {
      // A value text of 16 rows at field y covers y - 2 .. y + 13 (y upward).
      int y = hoehe - 13 - felder[j].y;
      // The y written here counts upward. For a maximum height of 479 and a field at 140 it is 479
      // - 13 - 140 = 326, so the text covers 324 to 339, which is device rows 140 to 155. The last
      // five columns are the colours that the coordinate table also starts with: normal, OIG, OPG,
      // UPG and UIG.
      std::fprintf(koo, "%6u %6u %6u %6u %6u %4u %4u %4u %4u %4u %4u %4u %4u\n",
                   static_cast<unsigned>(p), static_cast<unsigned>(j),
                   static_cast<unsigned>(felder[j].x), static_cast<unsigned>(y),
                   static_cast<unsigned>(felder[j].kanal), 1u, 1u, 2u, 10u, 12u, 14u, 9u, 13u);
    }
    // The key is written as its character code, 49 for '1'. The cast through unsigned char keeps
    // codes above 127 from turning into huge numbers.
    std::fprintf(bild_liste, "%s %s %u \n", MitUnterstrich(bilder[p].prozess).c_str(),
                 bilder[p].datei,
                 static_cast<unsigned>(static_cast<unsigned char>(bilder[p].taste)));
  }
  std::fclose(koo);
  std::fclose(bild_liste);

  for (const auto& h : demo::HilfsBilder()) {
    // The screen still holds the previous picture, which would show through the text.
    Leeren();
    demo::Flaeche(0, 0, 639, 29, 1);
    kalmo::setzekoordinatensystem(1);
    kalmo::setzezeichendarstellung(1, 1);
    kalmo::setzezeichenparameter(2, 2);
    kalmo::setzefarbe(15);
    kalmo::text(12, 7, h.titel);
    kalmo::setzezeichenparameter(1, 2);
    kalmo::setzefarbe(14);
    for (size_t i = 0; i < h.zeilen.size(); ++i)
      kalmo::text(40, 60 + static_cast<int>(i) * 24, h.zeilen[i]);
    kalmo::setzefarbe(7);
    kalmo::text(40, 440, "Bild AUF/AB: weitere Hilfebilder     ESC: zurück zum Prozessbild");
    // Switches back before saving, because the process pictures are also saved in system 0.
    kalmo::setzekoordinatensystem(0);
    Speichern(h.datei);
  }

  FILE* kks = Anlegen("DefKKS.kal");
  // A channel's row number is its index in Kanaele(), the same number that the coordinate list
  // stores for a field.
  for (const auto& k : demo::Kanaele()) {
    std::fprintf(kks, "%s %s %s %g %g %g %g %g %g %g %d %s %s %s\n", MitUnterstrich(k.kks).c_str(),
                 MitUnterstrich(k.einheit).c_str(), MitUnterstrich(k.text).c_str(), k.uig, k.upg,
                 k.opg, k.oig, k.hyst, k.null_wert, k.hundert_wert, k.typ,
                 Aufgefuellt(k.ein, k.aus).c_str(), Aufgefuellt(k.aus, k.ein).c_str(), k.format);
  }
  std::fclose(kks);

  FILE* ablauf = Anlegen("AbLauf.Kal");
  // The script shows the pictures in list order, each followed by a delay, using the same
  // zero-based numbers as the coordinate list.
  std::fprintf(ablauf, "START()\n");
  for (size_t p = 0; p < bilder.size(); ++p)
    std::fprintf(ablauf, "BILDAUFSCHALTEN(%u)\nDELAY(8)\n", static_cast<unsigned>(p));
  std::fclose(ablauf);
  return 0;
}
