/*
 * Reads the alarm settings from the ini file, sets the alarm handling up with them and, if alarms
 * are on, puts the alarm list on F7. The exception list is turned from KKS codes into channel
 * numbers here, which is why the channel list has to be read beforehand.
 */
#include "startup/alarm_start.h"

#include <algorithm>
#include <string>

#include "logging/error_file.h"
#include "pictures/alarm_list_view.h"
#include "pictures/picture_overlay.h"
#include "platform/display/event.h"

namespace kalmo {
namespace {

constexpr const char* kModul = "KALALARM";
constexpr const char* kTrenner = " \t,;";

}  // namespace

AlarmEinstellungen AlarmEinstellungenLesen(const IniDatei& datei) {
  IniAbschnitt s(datei, "Alarme", kModul);
  AlarmEinstellungen e;
  // The key switches alarms off, so its value is inverted: without the key, alarms are on.
  e.an = !s.JaNein("aus", false);
  e.warnungen = s.JaNein("warnungen", false);
  e.ton = s.JaNein("ton", false);
  e.anzeige = s.JaNein("anzeige", false);
  e.flattern = static_cast<int>(s.Zahl("flattern", FLATTERN_VORGABE, 1, FLATTERN_GROESSTE));
  const std::string liste = s.Text("ausnahmen", "");
  int unbekannt = 0;
  // Separators in a row count as one, so "A_1, B2" gives the codes "A 1" and "B2".
  for (size_t a = liste.find_first_not_of(kTrenner); a != std::string::npos;) {
    const size_t b = liste.find_first_of(kTrenner, a);
    // A blank in a code is written as an underscore, as in the channel list.
    std::string kks = liste.substr(a, b == std::string::npos ? b : b - a);
    std::replace(kks.begin(), kks.end(), '_', ' ');
    const int k = KanalZumKks(kks);
    if (k < 0) {
      // An unknown code is skipped and counted; the others still take effect.
      ++unbekannt;
    } else {
      e.ausnahmen.push_back(k);
    }
    a = b == std::string::npos ? b : liste.find_first_not_of(kTrenner, b);
  }
  // The codes themselves stay out of the log, as every value of the file.
  if (unbekannt > 0) {
    const IniEintrag* z = datei.Finden("Alarme", "ausnahmen");
    printz(kModul, __LINE__, "%s, Zeile %d: [Alarme] ausnahmen: %d KKS-Code(s) unbekannt\n",
           datei.Name().c_str(), z ? z->zeile : 0, unbekannt);
  }
  s.UnbekannteMelden();
  return e;
}

void AlarmeStarten() {
  const AlarmEinstellungen e = AlarmEinstellungenLesen(KalmoIni());
  // Called with alarms off as well, so that the handling learns of it.
  Alarme().Einrichten(e);
  if (e.an) UeberlagerungAnmelden(T_F7, &AlarmlisteAnsicht());
}

}  // namespace kalmo
