// DOS file names on a Linux file system: one resolver used by every open.
#pragma once
#include <cstdio>
#include <string>

namespace kalmo::platform {

enum class PfadZweck {
  Vorhanden,  // read, append, existence test: components matched without regard to case
  Anlegen,    // create: the last component is used as given
};

// "\" becomes "/", a leading drive letter is dropped, device names map to
// their devices; an empty result means the name cannot be opened.
std::string DosPfad(const char* dos_name, PfadZweck zweck);

// fopen through the resolver; "r", "a" modes look for an existing file.
FILE* DateiOeffnen(const char* dos_name, const char* modus);

// True while the name still leads to the open file f; false once the file
// was deleted or moved (a log rotation) or another file took the name.
bool DateiUnterNamen(FILE* f, const char* dos_name);

// Directory search for a normal file.
bool DateiVorhanden(const char* dos_name);

}  // namespace kalmo::platform
