/*
 * Copies the arguments without argv[0]: an argc of 3 gives two strings.
 */
#include "host/command_line_arguments.h"

namespace zambro {

std::vector<std::string> command_line_arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace zambro
