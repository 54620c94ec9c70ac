// The sequence control: a script that switches pictures on a timer.
#pragma once
#include <cstdint>
#include <cstdio>

namespace kalmo {

// The script file, open from the first call to the end of the program.
extern FILE* FileAblauf;

// Runs at most one script line; the picture to switch to, or -1.
int AblaufSteuerung();

// Closes the script (at the end of the program); the next call starts anew.
void AblaufBeenden();
// Registers the script's close with the fatal exit.
void AblaufEndeAnmelden();

// One line of at most size-1 characters (the line end included); 0 at the end of the file.
int getline(char* puffer, int groesse, FILE* f);
// The characters between every "(" and the next ")" of the line, joined and read as a
// decimal number modulo 2^16.
int16_t getwert(const char* zeile);

}  // namespace kalmo
