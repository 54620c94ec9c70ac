// The settings of the additions: one optional INI file, Kalmo.ini, beside
// the configuration file, one section per addition. A missing file means the
// defaults. A key the addition does not know, or a value it cannot use, gives
// one log line naming the file, the line and the key, and the default holds.
// Values are never echoed in a log line: a setting may name a secret's file.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace kalmo {

struct IniEintrag {
  std::string wert;
  int zeile = 0;
};

class IniDatei {
 public:
  // Reads the file (the DOS name resolver finds it without regard to case);
  // false when it is not there.
  bool Lesen(const std::string& dos_name);
  const std::string& Name() const { return name_; }
  // Section and key are matched without regard to case.
  const IniEintrag* Finden(const std::string& abschnitt, const std::string& schluessel) const;
  std::vector<std::string> Schluessel(const std::string& abschnitt) const;
  // The sections in the order they appear.
  std::vector<std::string> Abschnitte() const;

 private:
  std::string name_;
  // Lower-case section -> lower-case key -> entry; a repeated key: the last wins.
  std::map<std::string, std::map<std::string, IniEintrag>> werte_;
  std::vector<std::string> reihenfolge_;
};

// The file beside the configuration file in use (p_cnf_file), read once.
const IniDatei& KalmoIni();
// Reads the file anew (tests, and a changed configuration file name).
void KalmoIniNeuLesen();

// Typed reading of one section. Every key asked for counts as known; the
// check at the end reports the others.
class IniAbschnitt {
 public:
  IniAbschnitt(const IniDatei& datei, const char* abschnitt, const char* modul);
  bool Vorhanden(const char* schluessel) const;
  std::string Text(const char* schluessel, const std::string& vorgabe);
  long Zahl(const char* schluessel, long vorgabe, long kleinste, long groesste);
  double Dezimal(const char* schluessel, double vorgabe, double kleinste, double groesste);
  bool JaNein(const char* schluessel, bool vorgabe);
  // A value the caller checked and refused: the log line, and the default.
  void Falsch(const char* schluessel, const char* warum);
  // Logs every key of the section that was not asked for.
  void UnbekannteMelden();

 private:
  const IniEintrag* Eintrag(const char* schluessel);
  const IniDatei& datei_;
  std::string abschnitt_;
  const char* modul_;
  std::vector<std::string> gefragt_;
};

// The first line of a secret's file, without its line end and surrounding
// blanks; false when the file cannot be read or holds nothing.
bool GeheimnisLesen(const std::string& pfad, std::string* geheimnis);

}  // namespace kalmo
