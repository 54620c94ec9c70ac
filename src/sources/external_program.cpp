/*
 * Runs the acquisition program for one cycle and turns the way it ended into one of three
 * outcomes: the values file is read, the cycle passes without new values, or the run ends through
 * ppexit. The program is given the file name as its argument and answers with its exit code; the
 * values themselves reach Werte in WerteFileEinlesen. A pending end request is dealt with before
 * the result is judged.
 */
#include "sources/external_program.h"

#include <string>
#include <vector>

#include "logging/error_file.h"
#include "logging/fatal_exit.h"
#include "model/options.h"
#include "platform/os/child_process.h"
#include "platform/os/dos_path.h"
#include "platform/os/signals.h"
#include "sources/values_file.h"

namespace kalmo {
namespace {

constexpr const char* kModul = "KALSIM";

// The true has every channel cleared before the first record, so a channel the program leaves out
// reads 0.0 and not the value of the cycle before.
const WerteFileArt kProgrammQuelle{
    kModul, true, "Externes Erfassungsprogramm: Kanal ungleich eingelesener Kanal !"};

}  // namespace

int WerteAusProgLaden(const char* programm, const char* file_name) {
  if (!platform::DateiVorhanden(programm)) ppexit(kModul, __LINE__, PPEXIT_FILE, programm);
  if (Flag & FLAG_SIM)
    printz(kModul, __LINE__, "sim_file:%s, sim_out_file:%s\n", programm, file_name);

  platform::KindErgebnis e = platform::ProgrammAusfuehren(programm, {programm, file_name});
  // An end request that came while the program ran ends the run in order,
  // whatever the program's result.
  if (platform::EndeAngefordert()) platform::EndePruefen();
  // A program killed by a signal is logged with that signal and takes the
  // reaction of the "any other" row.
  if (e.art == platform::KindErgebnis::Art::Signal) {
    printz(kModul, __LINE__, "Fehler beim Aufruf vom externen Erfassungsprog. ! (Signal=%d)\n",
           e.code);
    ppexit(kModul, __LINE__, PPEXIT_ALLGEMEIN,
           "Fehlercode != 0 während des externen Erfassungsprogs. !");
  }
  // A failed start is given the code -1 here, so that it takes a row of its own in the switch.
  int code = e.art == platform::KindErgebnis::Art::NichtGestartet ? SIM_NICHT_GESTARTET : e.code;
  switch (code) {
    case SIM_DATEN_KORREKT:
      if (Flag & FLAG_SIM) {
        printz(kModul, __LINE__,
               "Das externe Erfassungsprogramm hat die Daten korrekt erzeugt !\n");
      }
      [[fallthrough]];
    case SIM_OK:
      // A file that cannot be opened or a mismatched record ends the run inside this call, so the
      // 1 is not returned then.
      WerteFileEinlesen(file_name, kProgrammQuelle);
      return 1;
    case SIM_SCHREIBFEHLER:
      printz(kModul, __LINE__,
             "Beim Schreiben der Daten des externen Erfassungsprogramms trat ein Fehler auf "
             "!\n");
      return -1;
    case SIM_STARTFEHLER:
      printz(kModul, __LINE__,
             "File-Fehler beim Startversuch des externen Erfassungsprogramms !\n");
      return -1;
    case SIM_NICHT_GESTARTET:
      printz(kModul, __LINE__, "Externes Erfassungsprogramm konnte nicht gestartet werden !\n");
      return -1;
    default:
      break;
  }
  printz(kModul, __LINE__, "Fehler beim Aufruf vom externen Erfassungsprog. ! (FCode=%d)\n", code);
  ppexit(kModul, __LINE__, PPEXIT_ALLGEMEIN,
         "Fehlercode != 0 während des externen Erfassungsprogs. !");
}

}  // namespace kalmo
