// The program's arguments (without its own name) as the host gives them, in native bytes: on
// POSIX the bytes of argv as they are; on Windows the wide command line, which holds every
// name the system can, converted to UTF-8 (the narrow argv would have lost what the ANSI code
// page lacks).
#pragma once

#include <string>
#include <vector>

namespace zambro {

std::vector<std::string> command_line_arguments(int argc, char** argv);

}  // namespace zambro
