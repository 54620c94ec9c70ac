// The settings of the configuration file, read by every subsystem: the
// cycle and menu times, the serial line and the names of the installation's
// files. The configuration file's reader and writer fill them.
#pragma once
#include <cstdint>

namespace kalmo {

inline constexpr int CNF_NAME_LAENGE = 80;  // field size of every name setting
inline constexpr int CNF_NAME_MAX = 75;     // characters read from the file

extern uint16_t kalmo_delay;
extern uint16_t menue_delay;
extern uint16_t mess_aus_delay;
extern uint16_t baudrate;
extern uint16_t paritaet;
extern uint16_t stopbits;
extern uint16_t datenbits;
extern uint16_t port;

extern char zeichensatzfile[CNF_NAME_LAENGE];
extern char gtr_treiber[CNF_NAME_LAENGE];
extern char fehler_file[CNF_NAME_LAENGE];
extern char prot_file[CNF_NAME_LAENGE];
extern char archiv1_file[CNF_NAME_LAENGE];
extern char archiv2_file[CNF_NAME_LAENGE];
extern char archiv3_file[CNF_NAME_LAENGE];
extern char bilder_def_listen_file[CNF_NAME_LAENGE];
extern char kks_def_listen_file[CNF_NAME_LAENGE];
extern char koo_def_listen_file[CNF_NAME_LAENGE];
extern char sim_file[CNF_NAME_LAENGE];
extern char sim_out_file[CNF_NAME_LAENGE];
extern char ablauf_file[CNF_NAME_LAENGE];
extern char zustands_file[CNF_NAME_LAENGE];

extern const char* const cnf_file;            // "Kalmo.cnf"
extern char p_cnf_file[CNF_NAME_LAENGE * 3];  // the name in use (from the command line)

}  // namespace kalmo
