// The values file: one record "channel status value" per channel, read by the
// values-file source every cycle and by the external-program source after the
// program has written it.
#pragma once

namespace kalmo {

// What differs between the two sources that read the values file.
struct WerteFileArt {
  const char* modul;           // module name of the log lines and the fatal exits
  bool alle_werte_loeschen;    // Wert of all channels 0.0 before the first record
                               // (else each channel's just before its own record)
  const char* kanal_ungleich;  // text of the mismatch log line and fatal exit
};

// Reads the values file into Werte: at most MAX_KANAELE records, each read
// like "%d %d %f" (decimal numbers only); a field that cannot be read stays
// 0. Under -x the status read becomes the channel's status word, under -sim
// every record is echoed. A file that cannot be opened is a fatal exit of
// kind 3 with its name, a record whose channel is not its position one of
// kind 1.
void WerteFileEinlesen(const char* file_name, const WerteFileArt& art);

// The values-file source: reads the file; channels after the last record keep
// their values. Result 1.
int WerteAusFileLaden(const char* file_name);

}  // namespace kalmo
