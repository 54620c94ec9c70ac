/*
 * Provides the one copy of each setting. Without initialisers these globals start as zero, so
 * until they are filled the numbers are 0 and the names are empty texts.
 */
#include "model/settings.h"

namespace kalmo {

uint16_t kalmo_delay;
uint16_t menue_delay;
uint16_t mess_aus_delay;
uint16_t baudrate;
uint16_t paritaet;
uint16_t stopbits;
uint16_t datenbits;
uint16_t port;

char zeichensatzfile[CNF_NAME_LAENGE];
char gtr_treiber[CNF_NAME_LAENGE];
char fehler_file[CNF_NAME_LAENGE];
char prot_file[CNF_NAME_LAENGE];
char archiv1_file[CNF_NAME_LAENGE];
char archiv2_file[CNF_NAME_LAENGE];
char archiv3_file[CNF_NAME_LAENGE];
char bilder_def_listen_file[CNF_NAME_LAENGE];
char kks_def_listen_file[CNF_NAME_LAENGE];
char koo_def_listen_file[CNF_NAME_LAENGE];
char sim_file[CNF_NAME_LAENGE];
char sim_out_file[CNF_NAME_LAENGE];
char ablauf_file[CNF_NAME_LAENGE];
char zustands_file[CNF_NAME_LAENGE];

const char* const cnf_file = "Kalmo.cnf";
// Empty means that no name was given; NameNebenKonfiguration in ini_settings.cpp then takes
// cnf_file.
char p_cnf_file[CNF_NAME_LAENGE * 3];

}  // namespace kalmo
