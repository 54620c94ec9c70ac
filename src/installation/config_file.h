// The positional configuration file: its reader, its writer and the echo of
// the settings it holds.
#pragma once

#include "model/settings.h"

namespace kalmo {

// Puts every setting back to its built-in default.
void CnfVoreinstellungen();
// Reads p_cnf_file, or creates it with the defaults when it cannot be read.
void CnfLesenOderAnlegen();
// Echoes the settings into the error file.
void AusgabeCNF();

}  // namespace kalmo
