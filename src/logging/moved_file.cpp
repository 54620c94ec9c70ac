/*
 * Closes a long-open file whose name has gone.
 */
#include "logging/moved_file.h"

#include "logging/error_file.h"
#include "platform/os/dos_path.h"

namespace kalmo {

bool DateiWeg(FILE** f, const char* name, const char* modul) {
  // A file already closed gives false, so no reopening is prompted.
  if (!*f || platform::DateiUnterNamen(*f, name)) return false;
  std::fclose(*f);
  *f = nullptr;
  printz(modul, __LINE__, "Der File '%s' ist nicht mehr vorhanden, er wird neu angelegt !\n", name);
  return true;
}

}  // namespace kalmo
