// The two option words and the other choices of the command line (font,
// driver, start picture), set at start-up and read everywhere.
#pragma once
#include <cstdint>
#include <string>

namespace kalmo {

extern uint16_t Flag;
extern uint16_t Test;

inline constexpr int ZEICHENSATZ_LAENGE = 80;

extern char ZeichensatzFile[ZEICHENSATZ_LAENGE];
extern char Zeichensatz[ZEICHENSATZ_LAENGE];
extern char Treiber[ZEICHENSATZ_LAENGE];
extern uint16_t StartBild;
// The recognised switches and words, logged once.
extern std::string OptionenText;

// Flag bits.
inline constexpr uint16_t FLAG_ZAHL_ZU_LANG = 0x0001;    // over-long value already reported
inline constexpr uint16_t FLAG_MAUSTREIBER = 0x0002;     // a mouse driver is present
inline constexpr uint16_t FLAG_D = 0x0004;               // -d: keys 0..9 step the simulation
inline constexpr uint16_t FLAG_S = 0x0008;               // -s: status changes into the error file
inline constexpr uint16_t FLAG_B = 0x0010;               // -b: picture switches into the error file
inline constexpr uint16_t FLAG_F = 0x0020;               // -f: colour state into the error file
inline constexpr uint16_t FLAG_SIM = 0x0080;             // -sim: values read from file/program
inline constexpr uint16_t FLAG_T = 0x0100;               // -t: assign the picture keys at start
inline constexpr uint16_t FLAG_ZEICHEN = 0x0400;         // ZEICHEN= was given
inline constexpr uint16_t FLAG_FONT_NICHT_8X8 = 0x0800;  // configured font is not 8X8.FNT
inline constexpr uint16_t FLAG_E = 0x1000;               // -e: acquisition data into the error file
inline constexpr uint16_t FLAG_A = 0x2000;               // -a: all values count as changed
inline constexpr uint16_t FLAG_ALLE_GEZEICHNET = 0x4000;  // state: all values are drawn
inline constexpr uint16_t FLAG_X = 0x8000;                // -x: status words come from the program

// Test bits.
inline constexpr uint16_t TEST_T1 = 0x0001;      // difference times of every cycle
inline constexpr uint16_t TEST_T2 = 0x0002;      // cycles of every channel
inline constexpr uint16_t TEST_T3 = 0x0004;      // status check after the evaluation
inline constexpr uint16_t TEST_T4 = 0x0008;      // graphics errors into the error file
inline constexpr uint16_t TEST_T5 = 0x0010;      // free memory figures
inline constexpr uint16_t TEST_T6 = 0x0020;      // no abort on cycle-time overrun
inline constexpr uint16_t TEST_T7 = 0x0040;      // cycle adapts to the difference time
inline constexpr uint16_t TEST_T8 = 0x0080;      // pictures are not loaded
inline constexpr uint16_t TEST_ABLAUF = 0x0100;  // sequence control is on
inline constexpr uint16_t TEST_T9 = 0x0200;      // sequence-control information
inline constexpr uint16_t TEST_MAUS = 0x0400;    // the mouse is used in graphics mode
inline constexpr uint16_t TEST_T8_1 = 0x0800;    // converted pictures may be saved
inline constexpr uint16_t TEST_T8_2 = 0x1000;    // graphics mode is never switched on

}  // namespace kalmo
