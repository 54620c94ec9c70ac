#include "cycle/archive.h"

namespace kalmo {

FILE* ArchivFile1 = nullptr;
FILE* ArchivFile2 = nullptr;
FILE* ArchivFile3 = nullptr;

}  // namespace kalmo
