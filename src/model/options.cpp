/*
 * Defines the option globals; before the command line is read, TEST_MAUS is the only bit set.
 */
#include "model/options.h"

namespace kalmo {

uint16_t Flag = 0;
uint16_t Test = TEST_MAUS;

char ZeichensatzFile[ZEICHENSATZ_LAENGE];
char Zeichensatz[ZEICHENSATZ_LAENGE];
char Treiber[ZEICHENSATZ_LAENGE];
uint16_t StartBild = 50;
std::string OptionenText;

}  // namespace kalmo
