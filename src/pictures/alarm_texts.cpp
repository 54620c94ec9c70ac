/*
 * Turns the fields of an alarm entry into the texts and the colour that the alarm views draw.
 * Value and colour depend on the channel's Kuerzel record, which must exist for e.kanal; the
 * colour also depends on the picture being shown. Nothing is stored between calls.
 */
#include "pictures/alarm_texts.h"

#include <cstdio>

#include "model/alarm_names.h"
#include "model/output_format.h"
#include "model/status_bits.h"
#include "model/tables.h"
#include "platform/os/clock.h"

namespace kalmo {

std::string AlarmUhrzeit(int64_t ms) {
  // Rounds down before 1970 as well: -500 ms gives second -1, where plain division would give 0.
  const int64_t s = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
  const struct tm t = platform::LokaleZeit(static_cast<time_t>(s));
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

std::string AlarmWertText(const AlarmEintrag& e) {
  const KuerzelSatz& k = *Kuerzel[e.kanal];
  if (k.Typ == TYP_MELDUNG) {
    // A message has no number to show; its text follows from whether the alarm is still present,
    // acknowledged or not.
    const bool da = e.zustand == AlarmZustand::Unquittiert || e.zustand == AlarmZustand::Quittiert;
    return da ? k.EinText : k.AusText;
  }
  // The format comes from the channel list: only a checked one is run.
  const char* format = AusgabeFormatSicher(k.Ausgabe) ? k.Ausgabe : STANDARD_AUSGABE;
  char text[64];
  int n = std::snprintf(text, sizeof text, format, static_cast<double>(e.wert));
  if (n < 0) text[0] = '\0';
  std::string t = text;
  if (k.Einheit[0]) t += std::string(" ") + k.Einheit;
  return t;
}

const char* AlarmPrioritaetText(AlarmPrioritaet p) {
  return AlarmPrioritaetName(p);
}

// The short wording is for narrow columns. Normal leaves the switch and shares the final return.
const char* AlarmZustandText(AlarmZustand z, bool ausgeschrieben) {
  switch (z) {
    case AlarmZustand::Unquittiert:
      return "unquittiert";
    case AlarmZustand::Quittiert:
      return "quittiert";
    case AlarmZustand::GegangenUnquittiert:
      return ausgeschrieben ? "gegangen, unquittiert" : "gegangen,unquitt.";
    case AlarmZustand::Normal:
      break;
  }
  return "normal";
}

int AlarmBandFarbe(const AlarmEintrag& e, uint16_t bild) {
  uint8_t oig = STANDARD_FARBE_OIG, opg = STANDARD_FARBE_OPG, upg = STANDARD_FARBE_UPG,
          uig = STANDARD_FARBE_UIG;
  if (bild < MAX_FILES && Koo[bild]) {
    const KooSatz& koo = *Koo[bild];
    for (int j = 0; j < MAX_YX_KOO; ++j) {
      // Fields at position 0,0 are passed over; the first other field with this channel decides.
      // Without one the standard colours stay.
      if (koo.Kanal[j] != e.kanal || (koo.x[j] == 0 && koo.y[j] == 0)) continue;
      oig = koo.FarbeOIG[j];
      opg = koo.FarbeOPG[j];
      upg = koo.FarbeUPG[j];
      uig = koo.FarbeUIG[j];
      break;
    }
  }
  const KuerzelSatz& k = *Kuerzel[e.kanal];
  // A message that is on has the colour of the upper warning band, as on the picture.
  if (k.Typ == TYP_MELDUNG) return opg;
  // High priority takes the outer pair, all others the warning pair: a high alarm below its limit
  // gets uig, any other one below gets upg.
  if (e.prioritaet == AlarmPrioritaet::Hoch) return e.unten ? uig : oig;
  return e.unten ? upg : opg;
}

}  // namespace kalmo
