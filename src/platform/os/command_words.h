// A command line split into its words as a shell splits it, without a shell:
// blanks separate words; single quotes keep everything up to the next one;
// double quotes keep everything but \ before $ ` " \ and a line end; a
// backslash outside quotes keeps the next character. Nothing is expanded.
#pragma once
#include <string>
#include <vector>

namespace kalmo::platform {

// False for an unterminated quote or a trailing backslash.
bool KommandoZerlegen(const std::string& zeile, std::vector<std::string>* worte);

}  // namespace kalmo::platform
