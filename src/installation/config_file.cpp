/*
 * Keeps the settings in a text file in which only the position of a value tells which setting it
 * belongs to. Two tables tie each variable to its default and its output format, and defaulting,
 * reading and writing all walk the numbers first and then the names. CnfVoreinstellungen has to
 * run before CnfLesenOderAnlegen: reading leaves a variable alone where its value is absent or
 * unusable, and creating the file writes the defaults without assigning them.
 */
#include "installation/config_file.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "logging/error_file.h"
#include "logging/fatal_exit.h"
#include "model/text_fields.h"
#include "platform/os/dos_path.h"
#include "platform/os/dos_text_file.h"

namespace kalmo {

namespace {

constexpr const char* kModul = "KALMOMA";

// One numeric setting. The format takes a single unsigned value; what follows it in the line is a
// remark that reading skips.
struct ZahlZeile {
  uint16_t* wert;
  uint16_t vorgabe;
  const char* format;
};

// One name setting. wert must point to a buffer of CNF_NAME_LAENGE bytes, because the default is
// copied with that limit.
struct NamenZeile {
  char* wert;
  const char* vorgabe;
  const char* format;
};

// The order of the entries is the order in the file. An entry put in or taken out here shifts
// every later value of existing files, the names included. AusgabeCNF does not use the tables and
// needs its own line.
const ZahlZeile kZahlen[] = {
    {&kalmo_delay, 1000, "%15u  ;Zeit zwischen den Meßzyklen (in ms).\n"},
    {&menue_delay, 2000, "%15u  ;Zeit, bis das Menü wieder aufgeschaltet wird (in ms).\n"},
    {&mess_aus_delay, 100,
     "%15u  ;Zeit zwischen der Meßwertausgabe der einzelnen Werte (in ms).\n"},
    {&baudrate, 19200, "%15u  ;Die Baudrate für die Meßwerterfassung vom Siemens- Piezographen.\n"},
    {&paritaet, 101, "%15u  ;Die Parität\n"},
    {&stopbits, 1, "%15u  ;Die Stopbits\n"},
    {&datenbits, 8, "%15u  ;Die Datenbits\n"},
    {&port, 1, "%15u  ;Der COM- Port (COM1-COM4), auch für das Conrad- Modul.\n"},
};

const NamenZeile kNamen[] = {
    {zeichensatzfile, "8X8.fnt", "%15s  ;Der Zeichensatz der geladen wird.\n"},
    {gtr_treiber, "VGA.GTR", "%15s  ;Der Grafiktreiber.\n"},
    {fehler_file, "Fehler.kal",
     "%15s  ;Filename des Fehler-files (es ist auch LPTn: oder NUL: möglich).\n"},
    {prot_file, "Prot.kal", "%15s  ;Protokoll File (es ist auch LPTn: oder NUL: möglich).\n"},
    {archiv1_file, "Archiv.kal", "%15s  ;Filename des Archiv1-Files. (ASCII-File)\n"},
    {archiv2_file, "ASB.kal", "%15s  ;Filename des Archiv2-Files. (Binär-File)\n"},
    {archiv3_file, "ASB_Test.kal",
     "%15s  ;Filename des Archiv3-Files. Testausgabe vom Binär-Archiv\n"},
    {bilder_def_listen_file, "DefBild.kal", "%15s  ;Filename der Bilderliste.\n"},
    {kks_def_listen_file, "DefKKS.kal", "%15s  ;Filename der KKS-Liste.\n"},
    {koo_def_listen_file, "DefKoo.kal", "%15s  ;Filename der Koordinatenliste.\n"},
    {sim_file, "Sim.exe", "%15s  ;Filename des Simulationsprogramms.\n"},
    {sim_out_file, "SimOut.Dat", "%15s  ;Filename des Sim-Out-Files.\n"},
    {ablauf_file, "AbLauf.Kal", "%15s  ;Filename der Ablaufsteuerung.\n"},
    {zustands_file, "ZuSt.Kal", "%15s  ;Filename für das Zustandsprotokoll.\n"},
};

bool IstLeer(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Skips blanks and line ends before a value, as the standard conversion does.
int NaechstesZeichen(FILE* f) {
  // Line ends are skipped as well, so an empty line does not count as a position: the value after
  // it goes to the setting that is due next.
  int c;
  while ((c = std::fgetc(f)) != EOF && IstLeer(c)) {
  }
  return c;
}

// An unsigned decimal number at the start of the line. A word that is none
// leaves the default; the rest of the line is skipped in any case.
void ZahlLesen(FILE* f, uint16_t* wert) {
  int c = NaechstesZeichen(f);
  if (c == EOF) return;
  // A plus sign is accepted, a minus sign is not: "-5" fails the digit test and the variable keeps
  // its value.
  if (c == '+') c = std::fgetc(f);
  if (std::isdigit(c)) {
    unsigned long v = 0;
    while (c != EOF && std::isdigit(c)) {
      v = v * 10 + static_cast<unsigned long>(c - '0');
      // Holds the number at 32 bits where unsigned long is wider, so that a long row of digits
      // cannot overflow it. 70000 is stored as 4464, and 5000000000 is held here and stored as
      // 65535.
      if (v > 0xFFFFFFFFul) v = 0xFFFFFFFFul;
      c = std::fgetc(f);
    }
    *wert = static_cast<uint16_t>(v);  // the low 16 bits, as an unsigned field keeps them
  }
  // When the line end has already been read, skipping again would swallow the next line and shift
  // all later settings by one.
  if (c != '\n' && c != EOF) UeberleseBisZende(f);
}

// A name of at most 75 characters; what is longer is left in the line.
void NameLesen(FILE* f, char* wert) {
  int c = NaechstesZeichen(f);
  if (c == EOF) return;
  char name[CNF_NAME_MAX + 1];
  int n = 0;
  // The name ends only at white space or at the limit, so a remark needs a blank before its
  // semicolon or it becomes part of the name.
  while (c != EOF && !IstLeer(c) && n < CNF_NAME_MAX) {
    name[n++] = static_cast<char>(c);
    c = std::fgetc(f);
  }
  name[n] = '\0';
  // Copied only after a character was found, so a file that ends early leaves the earlier name in
  // place. The target needs room for CNF_NAME_MAX characters and the zero.
  std::memcpy(wert, name, static_cast<size_t>(n) + 1);
  if (c != '\n' && c != EOF) UeberleseBisZende(f);
}

}  // namespace

void CnfVoreinstellungen() {
  for (const auto& z : kZahlen) *z.wert = z.vorgabe;
  for (const auto& z : kNamen) TextKopieren(z.wert, CNF_NAME_LAENGE, z.vorgabe);
}

void CnfLesenOderAnlegen() {
  if (FILE* f = platform::DosTextOeffnen(p_cnf_file, "r")) {
    for (const auto& z : kZahlen) ZahlLesen(f, z.wert);
    for (const auto& z : kNamen) NameLesen(f, z.wert);
    std::fclose(f);
    return;
  }
  // Reached whenever opening for reading failed, for whatever reason; mode "w" empties a file that
  // does exist.
  FILE* f = platform::DateiOeffnen(p_cnf_file, "w");
  if (!f) ppexit(kModul, __LINE__, PPEXIT_FILE, p_cnf_file);
  for (const auto& z : kZahlen) std::fprintf(f, z.format, static_cast<unsigned>(z.vorgabe));
  for (const auto& z : kNamen) std::fprintf(f, z.format, z.vorgabe);
  // Buffered text may reach the disk only on closing, so a full disk can first show up here.
  if (std::fclose(f) != 0) ppexit(kModul, __LINE__, PPEXIT_FILE, p_cnf_file);
}

void AusgabeCNF() {
  print("-----------------------------------------------\n");
  print("Die eingelesenen Werte/String aus Kalmo.CNF  !!\n");
  print("kalmo_delay=    %u\n", kalmo_delay);
  print("menue_delay=    %u\n", menue_delay);
  print("mess_aus_delay= %u\n", mess_aus_delay);
  print("baudrate=       %u\n", baudrate);
  print("paritaet=       %u\n", paritaet);
  print("stopbits=       %u\n", stopbits);
  print("datenbits=      %u\n", datenbits);
  print("port=           %u\n", port);
  print("zeichensatz=            %s\n", zeichensatzfile);
  print("gtr_treiber=            %s\n", gtr_treiber);
  print("fehler_file=            %s\n", fehler_file);
  print("prot_file=              %s\n", prot_file);
  print("archiv1_file=           %s\n", archiv1_file);
  print("archiv2_file=           %s\n", archiv2_file);
  print("archiv3_file=           %s\n", archiv3_file);
  print("bilder_def_listen_file= %s\n", bilder_def_listen_file);
  print("kks_def_listen_file=    %s\n", kks_def_listen_file);
  print("koo_def_listen_file=    %s\n", koo_def_listen_file);
  print("sim_file=               %s\n", sim_file);
  print("sim_out_file=           %s\n", sim_out_file);
  print("-----------------------------------------------\n");
}

}  // namespace kalmo
