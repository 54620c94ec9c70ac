// The fatal exit's message as one line for standard error, so that a shell, a
// script or a service manager sees why the run ended.
#pragma once
#include <string>

namespace kalmo {

// The error file's message of the kind with its lines joined by blanks, and
// the writing module and line: "Es ist ein File- Fehler aufgetreten
// >DefKKS.kal< [KALMOMA:123]". Empty for the normal end and for kinds that
// have no message.
std::string FatalZeile(const char* modul, int zeile, int art, const char* text);

// Writes that line to standard error when there is one.
void FatalZeileMelden(const char* modul, int zeile, int art, const char* text);

}  // namespace kalmo
