// The Siemens Piezograph recorder on COM1: one request per cycle, the reply
// collected through the serial driver, parsed into channels 1 to 31.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kalmo {

inline constexpr int PIEZO_PORT = 1;
inline constexpr int PIEZO_PUFFER = 1048;       // gelesen and buf_in
inline constexpr int PIEZO_AUS_PUFFER = 512;    // buf_out
inline constexpr int PIEZO_MAX_ANTWORT = 1047;  // reply bytes kept
inline constexpr int PIEZO_SAETZE = 32;         // records parsed per reply
inline constexpr int PIEZO_KANAELE = 31;        // records 1 to 31 go to channels 1 to 31
// Asks of check_port_hw per Lesen while the port reports line errors. A line
// held in break damages a byte at every character time; after this many
// asks the reply of the cycle stays empty and the next cycle tries again.
inline constexpr int PIEZO_LESE_VERSUCHE = 16;

// Allocated by DatenVomPiezoInit, released by DatenVomPiezoReset.
extern char* gelesen;
extern uint8_t* buf_out;
extern uint8_t* buf_in;

// The outcome of one reply: wert[k] is the value of record k (1 to 32,
// 0.0 when the reply did not hold it; wert[0] is unused), and the log lines
// in the order the checks wrote them.
struct PiezoAntwort {
  float wert[PIEZO_SAETZE + 1] = {};
  std::vector<std::string> meldungen;
};

// Parses a reply (it ends at its first zero byte or at its length): minus
// signs not followed by a digit read as 0, the head up to the fourth '#' is
// skipped, then up to 32 records "#<channel> <value><unit>\n".
PiezoAntwort PiezoAntwortAuswerten(std::string_view antwort);

void DatenVomPiezoInit();
void InitCom(int port);
void DatenVomPiezo();
void Lesen(int port);
void DatenVomPiezoReset();

// True while any of the source's buffers is allocated (set up, or failed
// half-way through setting up).
bool PiezoEingerichtet();
// Registers the release of the recorder's port with the fatal exit.
void PiezoEndeAnmelden();

}  // namespace kalmo
